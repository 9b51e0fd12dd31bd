"""The VBA module declares the DLLs' routines as their headers do
(exports/dogpop.h, analysis/include/dogpop_spreadsheet.h), for every
Office; and the check finds each way the two can drift apart.

    python3 -m unittest vba_declares_test   (from windows/, or via CTest)
"""
import os
import unittest

import vba_declares

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def read(path, encoding="utf-8"):
    with open(os.path.join(ROOT, path), encoding=encoding) as f:
        return f.read()


HEADERS = vba_declares.read_headers()
HEADER = HEADERS["dogpop.dll"]
MODULE = read("windows/dogpop.bas", encoding="ascii")

# A change to the module and what the check says of it.
DRIFTS = [
    ("an argument by value",
     ("(ByRef N As Double, ByRef P As Double, _\n    ByRef K As Long) As Double",
      "(ByVal N As Double, ByRef P As Double, _\n    ByRef K As Long) As Double"),
     "LOGBIN: argument 1 N must be ByRef"),
    ("Integer, VBA's 2-byte integer, for a 4-byte int",
     ("ByRef ISURV As Long, ByRef K As Long", "ByRef ISURV As Integer, ByRef K As Long"),
     "LOGLIK: argument 6 ISURV is int in dogpop.h: As Long, not As Integer"),
    ("Single for a double",
     ("ByRef UOV As Double) As Double", "ByRef UOV As Single) As Double"),
     "LOGLIK: argument 17 UOV is double in dogpop.h: As Double, not As Single"),
    ("an argument left out",
     ("ByRef IUSER As Long, ByRef USER As Double, ByRef IFAIL As Long)",
      "ByRef IUSER As Long, ByRef USER As Double)"),
     "N_E04JYF: 12 arguments, dogpop.h has 13"),
    ("two arguments swapped",
     ("(ByRef N As Long, ByRef XC As Double, _\n    ByRef FC As Double,",
      "(ByRef N As Long, ByRef FC As Double, _\n    ByRef XC As Double,"),
     "FUNCT1: argument 2 is XC in dogpop.h, FC here"),
    ("a Sub for a routine that returns a value",
     ("Function LOGMULTI Lib \"dogpop.dll\"", "Sub LOGMULTI Lib \"dogpop.dll\""),
     "LOGMULTI: returns a double: Function ... As Double"),
    ("a routine's name misspelt",
     ("Sub N_E04JYF Lib", "Sub NE04JYF Lib"),
     "N_E04JYF is not declared"),
    ("PtrSafe missing",
     ("Public Declare PtrSafe Sub FUNCT1", "Public Declare Sub FUNCT1"),
     "VBA7 needs Declare PtrSafe"),
    ("PtrSafe in the branch for older Office",
     ("Public Declare Sub FUNCT1", "Public Declare PtrSafe Sub FUNCT1"),
     "FUNCT1: PtrSafe is unknown before VBA7"),
    # The spreadsheet entry points take most arguments by value.
    ("a text as ByVal String, which VBA converts to the Windows code page",
     ("ByVal text As LongPtr, ByVal length", "ByVal text As String, ByVal length"),
     "dogpop_sheet_fit: argument 1 text is uint16_t in dogpop_spreadsheet.h: As LongPtr, "
     "not As String"),
    ("the handle by reference, VBA's default",
     ("(ByVal sheet As LongPtr)\n", "(sheet As LongPtr)\n"),
     "dogpop_sheet_free: argument 1 sheet must be ByVal"),
    ("the value written back by value",
     ("ByRef value As Double", "ByVal value As Double"),
     "dogpop_sheet_value: argument 5 value must be ByRef"),
    ("the handle as a Long in 64-bit Office",
     (") As LongPtr\nPublic Declare PtrSafe Sub dogpop_sheet_free",
      ") As Long\nPublic Declare PtrSafe Sub dogpop_sheet_free"),
     "dogpop_sheet_fit: returns a dogpop_sheet: Function ... As LongPtr"),
    ("LongPtr before VBA7, which does not know it",
     ('Declare Sub dogpop_sheet_free Lib "dogpop_analysis.dll" (ByVal sheet As Long)',
      'Declare Sub dogpop_sheet_free Lib "dogpop_analysis.dll" (ByVal sheet As LongPtr)'),
     "dogpop_sheet_free: argument 1 sheet is dogpop_sheet in dogpop_spreadsheet.h: As Long, "
     "not As LongPtr"),
]


class DeclaresMatchHeader(unittest.TestCase):
    def test_module_declares_every_routine_for_every_office(self):
        self.assertEqual(vba_declares.check_module(HEADERS, MODULE), [])

    def test_header_routines_are_read_whole(self):
        routines = vba_declares.header_routines(HEADER)
        self.assertEqual(sorted(routines), ["FUNCT1", "LOGBIN", "LOGLIK", "LOGMULTI", "N_E04JYF"])
        self.assertEqual([len(routines[n][1]) for n in ("LOGMULTI", "LOGLIK", "N_E04JYF")],
                         [3, 17, 13])
        self.assertEqual(routines["FUNCT1"][0], "void")
        sheet = vba_declares.dll_routines("dogpop_analysis.dll", HEADERS["dogpop_analysis.dll"])
        self.assertEqual(len(sheet), 12)
        self.assertEqual(sheet["dogpop_sheet_fit"],
                         ("dogpop_sheet*", [("const uint16_t*", "text"), ("int32_t", "length"),
                                            ("const uint16_t*", "name"), ("int32_t", "name_length"),
                                            ("int32_t", "flags"), ("double", "coverage_target"),
                                            ("double", "level")]))
        self.assertEqual(sheet["dogpop_sheet_interface_version"], ("int32_t", []))

    def test_module_holds_the_declare_lines_the_header_gives(self):
        # The spreadsheet entry points' lines are written from the header, so
        # a changed header is a changed module, in both branches.
        routines = vba_declares.dll_routines("dogpop_analysis.dll", HEADERS["dogpop_analysis.dll"])
        for vba7 in (True, False):
            for statement in vba_declares.declare_lines("dogpop_analysis.dll", routines, vba7):
                self.assertIn(statement, MODULE.replace("\r\n", "\n"))

    def test_each_drift_is_caught(self):
        for what, (old, new), expected in DRIFTS:
            with self.subTest(what):
                # The first occurrence: the branch for Office 2010 and later
                # where the text is in both.
                self.assertIn(old, MODULE)
                problems = vba_declares.check_module(HEADERS, MODULE.replace(old, new, 1))
                self.assertTrue(any(expected in p for p in problems),
                                "%r not among %r" % (expected, problems))

    def test_a_declare_outside_the_version_test_fails_somewhere(self):
        # Outside #If VBA7 one form serves all Offices: PtrSafe breaks Office
        # 2007, its absence breaks 2010 and later.
        start = MODULE.index("#If VBA7 Then")
        end = MODULE.index("#End If", start) + len("#End If")
        old_branch = MODULE[MODULE.index("#Else", start) + len("#Else"):end - len("#End If")]
        problems = vba_declares.check_module(HEADERS, MODULE[:start] + old_branch + MODULE[end:])
        self.assertTrue(any("VBA7 needs Declare PtrSafe" in p for p in problems))

    def test_module_constants_are_the_headers(self):
        headers = vba_declares.constant_headers()
        values = vba_declares.header_constants(headers)
        self.assertEqual(values["DOGPOP_SHEET_QUANTITY_COUNT"], 11)  # 6 parameters, 5 derived
        self.assertEqual(values["DOGPOP_SHEET_UPPER"], 3)
        self.assertEqual(vba_declares.check_constants(MODULE, headers), [])
        for old, new, expected in [
                ("DOGPOP_SHEET_QUANTITY_COUNT As Long = 11", "DOGPOP_SHEET_QUANTITY_COUNT As Long = 10",
                 "DOGPOP_SHEET_QUANTITY_COUNT is 11 in the headers, 10 here"),
                ("DOGPOP_SHEET_WARNINGS As Long = 3", "DOGPOP_SHEET_WARNING As Long = 3",
                 "DOGPOP_SHEET_WARNING is no constant of the headers")]:
            with self.subTest(new):
                self.assertIn(old, MODULE)
                problems = vba_declares.check_constants(MODULE.replace(old, new), headers)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_module_is_plain_ascii_with_its_name(self):
        # The VBA editor reads the file in the Windows code page.
        self.assertTrue(MODULE.startswith('Attribute VB_Name = "dogpop"\n'))


if __name__ == "__main__":
    unittest.main()
