"""plan(design): the analysis layer's plan run gives the command's answer,
design by design and number by number, for any number of jobs; a design
the command refuses is refused with the field named."""
import json
import subprocess

import pytest
from conftest import command

import dogpop

DESIGN = {
    "population": {"TDOG": 600, "SDOG": 100, "marked_percent": 60, "CUM": 40, "CM": 30,
                   "UOV": 60, "PSEEN": 50, "dogs_per_compound": 3},
    "design": {"street_surveys": [1, 3], "compound_survey_percent": [10, 40]},
    "simulation": {"replicates": 30, "seed": 1},
    "target": {"total_dogs_width_percent": 30},
    "cost": {"street_survey": 12, "compound_survey_percent": 8},
}


def _toml(design):
    def value(v):
        return json.dumps(v)
    return "".join(f"[{table}]\n" + "".join(f"{k} = {value(v)}\n" for k, v in keys.items())
                   for table, keys in design.items())


@pytest.mark.parametrize("changes", [{}, {"simulation": {"replicates": 20, "seed": 5,
                                                         "roaming": "same"}},
                                     {"target": {"total_dogs_width_percent": 5}}],
                         ids=["example", "roaming the same", "no design meets the target"])
def test_the_plan_is_the_commands_design_by_design(tmp_path, changes):
    design = {**DESIGN, **changes}
    path = tmp_path / "design.toml"
    path.write_text(_toml(design))
    done = subprocess.run([command(), "plan", str(path), "--json"], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    want = json.loads(done.stdout)
    got = dogpop.plan(design, progress=False)
    assert len(got.designs) == len(want["designs"])
    for d, w in zip(got.designs, want["designs"]):
        assert (d.street_surveys, d.compound_survey_percent) == (w["street_surveys"],
                                                                 w["compound_survey_percent"])
        assert (d.cost, d.compounds_to_visit, d.meets_target, d.borderline, d.usable,
                {"not_converged": d.not_converged, "not_identified": d.not_identified},
                d.settle, d.coverage_flag, d.usable_flag) == \
            (w["cost"], w["compounds_to_visit"], w["meets_target"], w["borderline"],
             w["usable"], w["unusable"], w["settle"], w["coverage_flag"],
             w["usable_flag"])
        for name, q in d.quantities.items():
            assert {k: v for k, v in q.__dict__.items() if k in w["quantities"][name]} == \
                w["quantities"][name], (d.label, name)
    for kind in ("recommended", "closest", "settled"):
        mine = getattr(got, kind)
        assert (None if mine is None else {"street_surveys": mine.street_surveys,
                                           "compound_survey_percent":
                                           mine.compound_survey_percent}) == want[kind]
    assert list(got.precision_warnings) == want["precision_warnings"]
    assert dogpop.plan(design, jobs=1, progress=False).to_records() == got.to_records()


@pytest.mark.parametrize("change, error, match", [
    ({"simulation": {"replicates": 0}}, ValueError, "replicates"),
    ({"population": {**DESIGN["population"], "CUM": 140}}, ValueError, "CUM"),
    ({"design": {"street_surveys": [1, 9], "compound_survey_percent": [10]}}, ValueError,
     "street_surveys"),
    ({"simulation": {"roaming": "sometimes"}}, ValueError, "roaming"),
    ({"simulation": {"seed": 2**60}}, ValueError, "seed"),
    ({"survey": {}}, ValueError, "unknown table"),
    ({"cost": {"per_dog": 3}}, ValueError, "unknown key"),
    ({"population": {"TDOG": 600}}, ValueError, "lacks SDOG"),
    ({"population": {**DESIGN["population"], "TDOG": "600"}}, TypeError, "TDOG"),
], ids=["no replicates", "share above 100", "too many street surveys", "unknown roaming",
        "seed above 2^53", "unknown table", "unknown key", "population incomplete",
        "text for a count"])
def test_a_design_the_command_refuses_is_refused_naming_its_field(change, error, match):
    with pytest.raises(error, match=match):
        dogpop.plan({**DESIGN, **change}, progress=False)


def test_a_zone_still_gets_the_plan_of_its_fit(zone):
    assert dogpop.plan(zone)["TDOG"].role == "estimated"
