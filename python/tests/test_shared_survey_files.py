"""The shared survey-file cases (tests/survey_files), read as the command
and the R package read them."""
import warnings
from pathlib import Path

import pytest

import dogpop

FOLDER = Path(__file__).resolve().parents[2] / "tests" / "survey_files"


def _unescaped(text):
    return text.replace("\\\\", "\0").replace("\\n", "\n").replace("\0", "\\")


def _expected(path):
    windows1252, zones, problems, notes = 0, [], [], []
    for line in path.with_suffix(".expected").read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        kind, *fields = line.split("\t")
        if kind == "windows1252":
            windows1252 = int(fields[0])
        elif kind == "zone":
            zones.append((int(fields[0]), _unescaped(fields[1]), fields[2], fields[3]))
        elif kind == "note":
            notes.append(_unescaped(fields[0]))
        else:
            problems.append((int(fields[0]), int(fields[1]), fields[2], _unescaped(fields[3])))
    return windows1252, zones, problems, notes


def _as_expected(line, zone):
    counts = " ".join(str(getattr(zone, name)) for name in dogpop.zone.COUNT_FIELDS)
    street = " ".join(f"{k} {m}" for k, m in zip(zone.k, zone.m))
    return line, zone.name, counts, street


CASES = sorted(FOLDER.glob("*.csv"))


def test_the_folder_holds_the_cases():
    assert len(CASES) >= 10


@pytest.mark.parametrize("path", CASES, ids=[p.stem for p in CASES])
def test_every_shared_case(path):
    windows1252, zones, problems, left_out = _expected(path)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        if problems:
            with pytest.raises(dogpop.SurveyFileError) as raised:
                dogpop.read_survey_file(path)
            assert raised.value.problems == [(line, column, message)
                                             for line, column, _, message in problems]
            assert str(raised.value).splitlines()[0] == (
                f"{path}: {problems[0][2]}: {problems[0][3]}".splitlines()[0])
        else:
            assert [_as_expected(line, z) for line, z in dogpop.read_survey_file(path)] == zones
    notes = [str(w.message) for w in caught]
    assert notes == ([f"{path}: line {windows1252} is not UTF-8: the file is read as "
                      "Windows-1252"] if windows1252 else []) + [f"{path}: {n}" for n in left_out]
