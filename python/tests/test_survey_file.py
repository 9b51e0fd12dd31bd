"""Survey files read strictly: every problem of a file named with its line."""
import pytest
from conftest import SURVEY_FILE

import dogpop

HEADER = "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2"
ROW = "A,10,20,4,5,3,10,12,8,25,5,30,7"


@pytest.mark.parametrize("text, problem", [
    ("", "zone.csv:1: the file is empty"),
    (HEADER + "\n", "zone.csv:2: no zones"),
    (HEADER + ",dogs\n" + ROW + "\n", 'zone.csv:1: unknown column "dogs"'),
    (HEADER.replace(",smc,", ",") + "\nA,10,20,5,3,10,12,8,25,5,30,7\n",
     'zone.csv:1: missing column "smc"'),
    (HEADER + ",SMC\n" + ROW + ",4\n", 'zone.csv:1: column "smc" appears twice'),
    (HEADER + ",k3\n" + ROW + ",1\n", 'zone.csv:1: column "k3" or "m3" without the other'),
    (HEADER + "\n" + ROW.replace(",4,", ",4.5,") + "\n", 'zone.csv:2: smc is "4.5", not a whole'),
    (HEADER + "\n" + ROW.replace(",4,", ",,") + "\n", "zone.csv:2: smc is empty"),
    (HEADER + "\n" + ROW[:-2] + "\n", "zone.csv:2: k2 without m2"),
    (HEADER + "\n" + ROW.replace("25,5,", ",,") + "\n",
     "zone.csv:2: survey 2 is filled in but survey 1 is empty"),
    (HEADER + "\n" + ROW + ",9\n", "zone.csv:2: value beyond the last column"),
    (HEADER + "\n" + ROW + "\n\n" + ROW + "\n", 'zone.csv:4: duplicate zone "A" (first on line 2)'),
    (HEADER + "\n" + ROW.replace("A,", " ,") + "\n", "zone.csv:2: zone name is empty"),
    (HEADER + "\n" + ROW.replace(",10,", ",99999999999,", 1) + "\n",
     "zone.csv:2: marked_confined is 99999999999, too large for a count"),
    (HEADER + '\n"A\nB"' + ROW[1:] + "\n" + ROW.replace(",5,", ",x,", 1) + "\n",
     'zone.csv:4: smucv is "x", not a whole number'),  # a name across lines is read
    # The analysis layer's checks, with the zone's line.
    (HEADER + "\n" + ROW + "\n" + ROW.replace("A,", "B,").replace(",7", ",70") + "\n",
     "zone.csv:3: m2: m2 = 70 marked dogs counted on the street but only 20"),
    (HEADER + "\n" + ROW.replace(",3,", ",-3,") + "\n", "zone.csv:2: smucuv: smucuv is negative"),
])
def test_bad_files(tmp_path, text, problem):
    path = tmp_path / "zone.csv"
    path.write_text(text)
    with pytest.raises(dogpop.SurveyFileError) as raised:
        dogpop.fit_file(path)
    assert problem in str(raised.value)
    assert str(raised.value).startswith(str(tmp_path))


def test_settings_the_zones_refuse_are_named_with_each_zones_line():
    with pytest.raises(dogpop.SurveyFileError) as raised:
        dogpop.fit_file(SURVEY_FILE, fixed={"tdog": 200})
    lines = [line for line, _ in raised.value.problems]
    assert lines == [2, 4] and "fixed tdog: TDOG fixed at 200 is below" in str(raised.value)


def test_a_spreadsheets_export_reads_as_the_plain_file(tmp_path):
    plain = SURVEY_FILE.read_text(encoding="utf-8")
    exported = tmp_path / "exported.csv"
    header, rest = plain.split("\n", 1)
    # A byte-order mark, upper-case names, ';' between fields, CRLF line ends.
    exported.write_bytes(b"\xef\xbb\xbf" + (header.upper() + "\n" + rest)
                         .replace(",", ";").replace("\n", "\r\n").encode("utf-8"))
    assert dogpop.read_survey_file(exported) == dogpop.read_survey_file(SURVEY_FILE)


def test_jobs_must_be_a_positive_number():
    with pytest.raises(ValueError, match="jobs: 0"):
        dogpop.fit_file(SURVEY_FILE, jobs=0)
    with pytest.raises(TypeError):
        dogpop.fit_file(SURVEY_FILE, jobs=2.0)
