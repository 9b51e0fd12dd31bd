"""The analysis layer's C interface (dogpop_analysis.h) through ctypes.

The structs below mirror the header field for field; the layer's ABI
version is checked on loading, so a library whose structs changed is
refused instead of misread.
"""

import ctypes

from dogpop import _library

ABI_VERSION = 14  # DOGPOP_ANALYSIS_ABI_VERSION of the header these structs mirror

PARAMETER_COUNT = 6
DERIVED_COUNT = 5
MAX_SURVEYS = 5
# The largest seed, DOGPOP_MAX_SEED: 2^53 in every front end.
MAX_SEED = 2 ** 53
TEXT_SIZE = 512
MAX_PROBLEMS = 16
MAX_WARNINGS = 16
MAX_CURVE_POINTS = 96
CURVE_COUNT = 3

# enum dogpop_problem_subject, dogpop_role, dogpop_on_bound, dogpop_verdict
SUBJECT_ZONE, SUBJECT_SETTINGS = 0, 1
ESTIMATED, FIXED, NOT_IDENTIFIED, PER_SURVEY = 0, 1, 2, 3
INSIDE, ON_LOWER, ON_UPPER = 0, 1, 2
BELOW_TARGET, ABOVE_TARGET, CANNOT_TELL = 0, 1, 2
# enum dogpop_model
MODEL_BASE, MODEL_SURVEY_DETECTION, MODEL_AUTO = 0, 1, 2
# enum dogpop_end_state
END_NOT_SEARCHED, END_FOUND, END_AT_BOUND, END_NOT_FOUND = 0, 1, 2, 3
# enum dogpop_interval_kind
NO_INTERVALS, PROFILE_INTERVALS, CALIBRATED_INTERVALS = 0, 1, 2
INTERVAL_KINDS = {NO_INTERVALS: None, PROFILE_INTERVALS: "profile",
                  CALIBRATED_INTERVALS: "calibrated"}

_int, _double, _char = ctypes.c_int, ctypes.c_double, ctypes.c_char
_text = _char * TEXT_SIZE


class Quantity(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("label", ctypes.c_char_p),
                ("unit", ctypes.c_char_p), ("decimals", _int)]


class Zone(ctypes.Structure):
    _fields_ = [(name, _int) for name in (
        "marked_confined", "marked_unconfined",
        "smc", "smucv", "smucuv", "sumc", "sumucv", "sumucuv", "surveys")] + [
        ("k", _int * MAX_SURVEYS), ("m", _int * MAX_SURVEYS)]


class ParameterSetting(ctypes.Structure):
    _fields_ = [(name, _int) for name in (
        "has_fixed", "has_start", "has_lower", "has_upper", "has_scale")] + [
        (name, _double) for name in ("fixed", "start", "lower", "upper", "scale")]


class Settings(ctypes.Structure):
    _fields_ = [("parameter", ParameterSetting * PARAMETER_COUNT),
                ("intervals", _int), ("curves", _int), ("trace", _int),
                ("coverage_target", _double),
                ("seed", ctypes.c_uint64), ("stop", ctypes.POINTER(_int)), ("level", _double),
                ("replicates", _int),
                ("mark_retention", _double), ("marked_sighting_ratio", _double),
                ("sensitivity", _int), ("model", _int)]


class Problem(ctypes.Structure):
    _fields_ = [("subject", _int), ("parameter", _int), ("survey", _int),
                ("field", _char * 64), ("message", _text)]


class Problems(ctypes.Structure):
    _fields_ = [("count", _int), ("problem", Problem * MAX_PROBLEMS)]


class ParameterPlan(ctypes.Structure):
    _fields_ = [("role", _int), ("start", _double), ("lower", _double), ("upper", _double),
                ("scale", _double), ("why_not_identified", _text)]


class Plan(ctypes.Structure):
    _fields_ = [("parameter", ParameterPlan * PARAMETER_COUNT)]


class Interval(ctypes.Structure):
    _fields_ = [("found", _int), ("lower", _double), ("upper", _double),
                ("lower_at_bound", _int), ("upper_at_bound", _int),
                ("lower_mc_se", _double), ("upper_mc_se", _double),
                ("lower_end", _int), ("upper_end", _int)]


class ParameterResult(ctypes.Structure):
    _fields_ = [("role", _int), ("value", _double), ("has_se", _int), ("se", _double),
                ("interval", Interval), ("on_bound", _int),
                ("lower_bound", _double), ("upper_bound", _double), ("note", _text)]


class DerivedResult(ctypes.Structure):
    _fields_ = [("has_value", _int), ("value", _double), ("interval", Interval),
                ("note", _text)]


class Curve(ctypes.Structure):
    _fields_ = [("count", _int), ("value", _double * MAX_CURVE_POINTS),
                ("drop", _double * MAX_CURVE_POINTS)]


class StreetFit(ctypes.Structure):
    _fields_ = [("unmarked", _int), ("marked", _int),
                ("unmarked_expected", _double), ("unmarked_sd", _double),
                ("marked_expected", _double), ("marked_sd", _double),
                ("pseen", _double), ("pseen_on_bound", _int)]


class GoodnessOfFit(ctypes.Structure):
    _fields_ = [("tested", _int), ("statistic", _double), ("df", _int), ("p_value", _double),
                ("method", _char * 64), ("text", _text)]


class Warning(ctypes.Structure):
    _fields_ = [("kind", _int), ("parameter", _int), ("derived", _int), ("end", _int),
                ("value", _double), ("drop", _double), ("target", _double),
                ("count", _int), ("starts", _int), ("statistic", _double),
                ("error", _double)]


SENSITIVITY_ROWS = 9


class SensitivityRow(ctypes.Structure):
    _fields_ = [("mark_retention", _double), ("marked_sighting_ratio", _double),
                ("converged", _int), ("total_dogs", DerivedResult),
                ("coverage_all_dogs", DerivedResult), ("coverage_verdict", _int), ("text", _text)]


class Result(ctypes.Structure):
    _fields_ = [
        ("fitted", _int), ("converged", _int), ("ifail", _int), ("status", _text),
        ("warning_count", _int), ("warning", _text * MAX_WARNINGS),
        ("log_likelihood", _double), ("aic", _double),
        ("estimated", _int), ("model", _int),
        ("has_aic_base", _int), ("has_aic_survey_detection", _int),
        ("aic_base", _double), ("aic_survey_detection", _double),
        ("model_text", ctypes.c_char * TEXT_SIZE),
        ("evaluations", _int), ("interval_evaluations", _int),
        ("curve_evaluations", _int),
        ("interval_kind", _int),
        ("parameter", ParameterResult * PARAMETER_COUNT),
        ("derived", DerivedResult * DERIVED_COUNT),
        ("has_covariance", _int),
        ("covariance", (_double * PARAMETER_COUNT) * PARAMETER_COUNT),
        ("curve", Curve * CURVE_COUNT),
        ("street_count", _int), ("street", StreetFit * MAX_SURVEYS),
        ("coverage_target", _double), ("coverage_verdict", _int),
        ("plain_warning_count", _int), ("plain_warning", _text * MAX_WARNINGS),
        ("level", _double), ("profile_drop", _double),
        ("goodness_of_fit", GoodnessOfFit),
        ("seed", ctypes.c_uint64), ("replicates", _int),
        ("has_street_bound", _int), ("total_dogs_at_least", _double),
        ("coverage_all_dogs_at_most", _double),
        ("mark_retention", _double), ("marked_sighting_ratio", _double),
        ("warning_detail", Warning * MAX_WARNINGS),
        ("sensitivity_count", _int), ("sensitivity", SensitivityRow * SENSITIVITY_ROWS)]


# The plan run (dogpop_run_plan): enum dogpop_roaming, the design's limits.
ROAMING_ANEW, ROAMING_SAME = 0, 1
MAX_PLAN_SHARES = 100
MAX_PLAN_WARNINGS = 2
PLAN_QUANTITY_COUNT = 4


class Population(ctypes.Structure):
    _fields_ = [("tdog", _int), ("sdog", _int)] + [
        (name, _double) for name in ("marked_percent", "cum", "cm", "uov", "pseen", "pseen_spread")]


class PlanDesign(ctypes.Structure):
    _fields_ = [("population", Population),
                ("street_survey_count", _int), ("street_surveys", _int * MAX_SURVEYS),
                ("compound_share_count", _int),
                ("compound_survey_percent", _double * MAX_PLAN_SHARES),
                ("replicates", _int), ("seed", ctypes.c_uint64), ("roaming", _int),
                ("intervals", _int), ("model", _int),
                ("has_dogs_per_compound", _int), ("dogs_per_compound", _double),
                ("has_target_width", _int), ("target_width_percent", _double),
                ("has_costs", _int), ("street_survey_cost", _double),
                ("compound_survey_percent_cost", _double)]


class PlanQuantitySummary(ctypes.Structure):
    _fields_ = [("truth", _double), ("usable_percent", _double),
                ("has_estimate", _int), ("median_estimate", _double),
                ("has_bias", _int), ("bias_percent", _double),
                ("has_width", _int), ("median_width_percent", _double),
                ("has_width_range", _int), ("median_width_low_percent", _double),
                ("median_width_high_percent", _double),
                ("has_coverage", _int), ("coverage_percent", _double),
                ("coverage_se_percent", _double), ("held_of_usable_percent", _double)]


class DesignSummary(ctypes.Structure):
    _fields_ = [("street_surveys", _int), ("compound_survey_percent", _double),
                ("replicates", _int), ("usable", _int), ("not_identified", _int),
                ("not_converged", _int),
                ("quantity", PlanQuantitySummary * PLAN_QUANTITY_COUNT),
                ("has_cost", _int), ("cost", _double),
                ("has_compounds_to_visit", _int), ("compounds_to_visit", _double),
                ("meets_target", _int), ("borderline", _int),
                ("has_replicates_to_settle", _int), ("replicates_to_settle", ctypes.c_longlong),
                ("label", _char * 128), ("settle", _text), ("coverage_flag", _text),
                ("usable_flag", _text)]


class PlanSummary(ctypes.Structure):
    _fields_ = [("design_count", _int), ("recommended", _int), ("closest", _int),
                ("settled", _int), ("truth", _double * PLAN_QUANTITY_COUNT),
                ("warning_count", _int), ("warning", _text * MAX_PLAN_WARNINGS)]


class RunOptions(ctypes.Structure):
    _fields_ = [("jobs", _int), ("progress", ctypes.c_void_p),
                ("progress_context", ctypes.c_void_p), ("stop", ctypes.POINTER(_int))]


class BlockLayout(ctypes.Structure):
    _fields_ = [(name, _int) for name in (
        "block_size", "first_data_position", "counter_position", "entry_slots",
        "scaled_size", "max_street_surveys", "traced_below", "integer_workspace",
        "real_workspace")]


class ZoneSettings(ctypes.Structure):
    _fields_ = [("has_fixed", _int * PARAMETER_COUNT), ("fixed", _double * PARAMETER_COUNT),
                ("has_mark_retention", _int), ("has_marked_sighting_ratio", _int),
                ("mark_retention", _double), ("marked_sighting_ratio", _double)]


class SurveyZone(ctypes.Structure):
    _fields_ = [("name", ctypes.POINTER(_char)), ("name_size", ctypes.c_size_t),
                ("line", ctypes.c_int64), ("counts", Zone), ("own", ZoneSettings)]


class FileProblem(ctypes.Structure):
    _fields_ = [("line", ctypes.c_int64), ("column", ctypes.c_int64),
                ("message", ctypes.POINTER(_char)), ("message_size", ctypes.c_size_t),
                ("text", ctypes.POINTER(_char)), ("text_size", ctypes.c_size_t)]


_P = ctypes.POINTER
_SURVEY_FILE = ctypes.c_void_p  # the reader's handle, opaque
# dogpop_zone_function: a fit run's call for each zone, on the run's thread.
ZONE_FUNCTION = ctypes.CFUNCTYPE(_int, ctypes.c_void_p, ctypes.c_size_t, _P(Result), _P(Problems))
# Survey reading flags (DOGPOP_SURVEY_*).
SURVEY_KEEP_TOTAL_ROWS = 1
SURVEY_ZONES_ON_DEMAND = 2
# enum dogpop_run_status
RUN_DONE, RUN_REFUSED, RUN_STOPPED = 0, 1, 2
_SIGNATURES = {
    "dogpop_parameter_quantity": (_P(Quantity), [_int]),
    "dogpop_derived_quantity": (_P(Quantity), [_int]),
    "dogpop_verdict_text": (ctypes.c_char_p, [_int]),
    "dogpop_model_name": (ctypes.c_char_p, [_int]),
    "dogpop_model_by_name": (_int, [ctypes.c_char_p]),
    "dogpop_warning_kind_name": (ctypes.c_char_p, [_int]),
    "dogpop_end_state_name": (ctypes.c_char_p, [_int]),
    "dogpop_is_hidden_character": (_int, [ctypes.c_uint32]),
    "dogpop_parameter_name": (ctypes.c_char_p, [_int]),
    "dogpop_parameter_unit": (ctypes.c_char_p, [_int]),
    "dogpop_derived_name": (ctypes.c_char_p, [_int]),
    "dogpop_parameter_by_name": (_int, [ctypes.c_char_p]),
    "dogpop_result_column_count": (_int, []),
    "dogpop_result_column_name": (ctypes.c_char_p, [_int]),
    "dogpop_default_settings": (None, [_P(Settings)]),
    "dogpop_check_settings": (_int, [_P(Settings), _P(Problems)]),
    "dogpop_check": (_int, [_P(Zone), _P(Settings), _P(Problems)]),
    "dogpop_plan_zone": (_int, [_P(Zone), _P(Settings), _P(Plan), _P(Problems)]),
    "dogpop_analyse_zone": (_int, [_P(Zone), _P(Settings), _P(Result), _P(Problems)]),
    "dogpop_log_likelihood": (_double, [_P(Zone), _double * PARAMETER_COUNT]),
    "dogpop_status_text": (ctypes.c_char_p, [_int]),
    "dogpop_status_converged": (_int, [_int]),
    "dogpop_analysis_abi_version": (_int, []),
    "dogpop_profile_drop": (_double, [_double]),
    "dogpop_normal_quantile": (_double, [_double]),
    "dogpop_chi_square_1_quantile": (_double, [_double]),
    "dogpop_read_survey_file": (_SURVEY_FILE, [ctypes.c_char_p]),
    "dogpop_read_survey_text": (_SURVEY_FILE, [ctypes.c_char_p, ctypes.c_size_t,
                                               ctypes.c_char_p]),
    "dogpop_survey_file_free": (None, [_SURVEY_FILE]),
    "dogpop_survey_zone_count": (ctypes.c_size_t, [_SURVEY_FILE]),
    "dogpop_survey_problem_count": (ctypes.c_size_t, [_SURVEY_FILE]),
    "dogpop_survey_zone_at": (_int, [_SURVEY_FILE, ctypes.c_size_t, _P(SurveyZone)]),
    "dogpop_zone_settings_text": (None, [_P(ZoneSettings), ctypes.c_char_p]),
    "dogpop_survey_problem_at": (_int, [_SURVEY_FILE, ctypes.c_size_t, _P(FileProblem)]),
    "dogpop_survey_encoding_note": (ctypes.c_char_p, [_SURVEY_FILE]),
    "dogpop_read_survey_file_with": (_SURVEY_FILE, [ctypes.c_char_p, ctypes.c_uint]),
    "dogpop_survey_notes": (ctypes.c_char_p, [_SURVEY_FILE]),
    "dogpop_fit_survey_file": (_int, [_SURVEY_FILE, _P(Settings), _P(RunOptions), ZONE_FUNCTION,
                                      ctypes.c_void_p, _P(Problems)]),
    "dogpop_get_block_layout": (None, [_P(BlockLayout)]),
    "dogpop_default_plan_design": (None, [_P(PlanDesign)]),
    "dogpop_check_plan_design": (_int, [_P(PlanDesign), _P(Problems)]),
    "dogpop_run_plan": (ctypes.c_void_p, [_P(PlanDesign), _P(RunOptions), _P(Problems)]),
    "dogpop_plan_run_free": (None, [ctypes.c_void_p]),
    "dogpop_plan_run_summary": (None, [ctypes.c_void_p, _P(PlanSummary)]),
    "dogpop_plan_run_design": (_int, [ctypes.c_void_p, ctypes.c_size_t, _P(DesignSummary)]),
}

_lib = None


def library():
    """The loaded analysis layer (loaded on first use, libdogpop with it)."""
    global _lib
    if _lib is None:
        lib = _library.load_analysis()
        for name, (result, arguments) in _SIGNATURES.items():
            routine = getattr(lib, name)
            routine.restype = result
            routine.argtypes = arguments
        version = lib.dogpop_analysis_abi_version()
        if version != ABI_VERSION:
            raise OSError(f"{lib._name} has analysis ABI version {version}; this package "
                          f"reads version {ABI_VERSION}: install matching versions")
        _lib = lib
    return _lib


def sized_text(pointer, size):
    """A C text given with its size in bytes (it may hold a NUL) as str."""
    return ctypes.string_at(pointer, size).decode("utf-8", errors="replace")


def text(raw):
    """A C text (bytes or a char array) as str."""
    if isinstance(raw, ctypes.Array):
        raw = raw.value
    return raw.decode("utf-8", errors="replace") if raw is not None else None


_layout = None


def block_layout():
    """The layout of the library's blocks, as the library's header states it
    (asked once)."""
    global _layout
    if _layout is None:
        layout = BlockLayout()
        library().dogpop_get_block_layout(ctypes.byref(layout))
        _layout = layout
    return _layout
