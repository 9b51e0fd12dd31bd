"""Checks the VBA module's Declare statements against the C headers.

    vba_declares.py                  checks windows/dogpop.bas
    vba_declares.py --declare DLL    prints the Declare lines of DLL's routines

The headers are the one place the routines are declared: exports/dogpop.h
for dogpop.dll, analysis/include/dogpop_spreadsheet.h for the spreadsheet
entry points of dogpop_analysis.dll. For each Office a workbook may open in
(64-bit and 32-bit Office 2010 or later, whose VBA7 needs PtrSafe, and
older Office, which does not know it), the module's conditional compilation
is followed and the Declare statements naming each DLL that remain must be
exactly its header's routines: the same names, Function ... As TYPE for a
routine returning a value and Sub for void, the same number of arguments
with the header's names, each passed as VBA must pass its C type (below).
And each constant of the module named DOGPOP_... has the headers' value.
Exit status 0 when they match; else one line for each mismatch.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Each DLL: its header, and the macros that mark an exported routine and
# its calling convention there.
DLLS = {
    "dogpop.dll": ("exports/dogpop.h", "DOGPOP_API", "DOGPOP_CALL"),
    "dogpop_analysis.dll": ("analysis/include/dogpop_spreadsheet.h", "DOGPOP_ANALYSIS_API",
                            "DOGPOP_SHEET_CALL"),
}
# The Offices a module must serve, as VBA's compilation constants.
OFFICES = {
    "64-bit Office 2010 or later": {"VBA7": True, "WIN64": True, "WIN32": True, "MAC": False},
    "32-bit Office 2010 or later": {"VBA7": True, "WIN64": False, "WIN32": True, "MAC": False},
    "Office 2007 or older": {"VBA7": False, "WIN64": False, "WIN32": True, "MAC": False},
}
# How VBA passes each C type: a pointer to a number goes by address (ByRef),
# a number by value; a text (UTF-16, StrPtr) or a handle as a pointer-sized
# integer by value, which is LongPtr from VBA7 on and Long before it (32-bit
# only). VBA's Integer is 2 bytes, its Long 4.
POINTER = "LongPtr"
PASSED_AS = {
    "const int*": ("ByRef", "Long"), "int*": ("ByRef", "Long"),
    "const double*": ("ByRef", "Double"), "double*": ("ByRef", "Double"),
    "int32_t": ("ByVal", "Long"), "double": ("ByVal", "Double"),
    "const uint16_t*": ("ByVal", POINTER), "uint16_t*": ("ByVal", POINTER),
    "dogpop_sheet*": ("ByVal", POINTER), "const dogpop_sheet*": ("ByVal", POINTER),
}
RETURNED_AS = {"double": "Double", "int32_t": "Long", "dogpop_sheet*": POINTER, "void": None}


def vba_type(vba, vba7):
    return "Long" if vba == POINTER and not vba7 else vba


def base_type(c_type):
    """'const int*' -> 'int', as messages name it."""
    return c_type.replace("const ", "").rstrip("*")


def header_routines(text, api="DOGPOP_API", call="DOGPOP_CALL"):
    """{name: (return type, [(C type, argument name), ...])} of a header."""
    routines = {}
    for m in re.finditer(r"%s\s+(\w+\s*\*?)\s*%s\s+(\w+)\s*\(([^)]*)\)\s*;" % (api, call), text):
        returns, name, arguments_text = re.sub(r"\s+", "", m.group(1)), m.group(2), m.group(3)
        if returns not in RETURNED_AS:
            raise ValueError("%s: returns %r, which VBA has no type for" % (name, returns))
        arguments = []
        if arguments_text.strip() != "void":
            for argument in arguments_text.split(","):
                a = re.fullmatch(r"\s*((?:const\s+)?\w+)\s*(\*?)\s*(\w+)\s*", argument)
                c_type = a and "%s%s" % (re.sub(r"\s+", " ", a.group(1)), a.group(2))
                if not a or c_type not in PASSED_AS:
                    raise ValueError("%s: argument %r has no VBA type" % (name, argument.strip()))
                arguments.append((c_type, a.group(3)))
        routines[name] = (returns, arguments)
    return routines


def declare_lines(dll, routines, vba7, width=100):
    """The Declare statements of DLL's routines as the module writes them,
    wrapped with " _" to WIDTH columns."""
    lines = []
    for name, (returns, arguments) in routines.items():
        kind = "Sub" if returns == "void" else "Function"
        words = ["Public Declare"] + (["PtrSafe"] if vba7 else []) + [kind, name, 'Lib "%s"' % dll]
        parts = ["%s %s As %s" % (PASSED_AS[c][0], n, vba_type(PASSED_AS[c][1], vba7))
                 for c, n in arguments]
        tail = ")" + (" As %s" % vba_type(RETURNED_AS[returns], vba7) if kind == "Function" else "")
        line, out = " ".join(words) + " (", []
        for i, part in enumerate(parts):
            piece = part + ("," if i + 1 < len(parts) else "")
            if len(line) + len(piece) + 3 > width:
                out.append(line.rstrip() + " _")
                line = "    "
            line += piece + " "
        line = line.rstrip() + tail
        if len(line) > width:
            head, end = line.rsplit(" As ", 1) if kind == "Function" else (line, None)
            out.append(head + " _")
            line = "    As " + end
        lines.append("\n".join(out + [line]))
    return lines


def logical_lines(text):
    """The module's statements: continuation lines (ending " _") joined, and
    comments dropped, each with the number of its first line."""
    joined, first = "", None
    for number, line in enumerate(text.replace("\r\n", "\n").split("\n"), start=1):
        code, in_string = "", False
        for c in line:
            if c == '"':
                in_string = not in_string
            if c == "'" and not in_string:
                break
            code += c
        if first is None:
            first = number
        if re.search(r"\s_\s*$", code):
            joined += re.sub(r"\s_\s*$", " ", code)
            continue
        yield first, (joined + code).strip()
        joined, first = "", None


def condition_value(expression, constants):
    words = re.findall(r"\w+|\S", expression)
    python = []
    for w in words:
        u = w.upper()
        if u in ("AND", "OR", "NOT"):
            python.append(u.lower())
        elif u in constants:
            python.append(str(constants[u]))
        elif w in ("(", ")"):
            python.append(w)
        else:
            raise ValueError("unknown word %r in #If %s" % (w, expression))
    return eval(" ".join(python), {"__builtins__": {}})


def active_statements(text, constants):
    """The statements VBA compiles with these compilation constants."""
    stack = []  # per open #If: [this branch active, a branch was taken]
    for number, line in logical_lines(text):
        m = re.fullmatch(r"#(If|ElseIf)\s+(.*?)\s+Then", line, re.IGNORECASE)
        if m and m.group(1).lower() == "if":
            value = condition_value(m.group(2), constants)
            stack.append([value, value])
            continue
        if m:
            taken = stack[-1][1]
            value = not taken and condition_value(m.group(2), constants)
            stack[-1] = [value, taken or value]
            continue
        if re.fullmatch(r"#Else", line, re.IGNORECASE):
            stack[-1] = [not stack[-1][1], True]
            continue
        if re.fullmatch(r"#End\s+If", line, re.IGNORECASE):
            stack.pop()
            continue
        if all(active for active, _ in stack):
            yield number, line


DECLARE = re.compile(
    r"(?:(?:Public|Private)\s+)?Declare\s+(?P<ptrsafe>PtrSafe\s+)?(?P<kind>Function|Sub)\s+"
    r"(?P<name>\w+)\s+Lib\s+\"(?P<lib>[^\"]*)\"(?:\s+Alias\s+\"(?P<alias>[^\"]*)\")?\s*"
    r"\((?P<args>.*)\)(?:\s+As\s+(?P<returns>\w+))?$",
    re.IGNORECASE)


def check_office(text, dll, routines, office, constants, header_name):
    problems, seen = [], set()
    vba7 = constants["VBA7"]
    for number, line in active_statements(text, constants):
        d = DECLARE.fullmatch(line)
        if not d or d.group("lib").lower() != dll:
            continue
        name, where = d.group("name"), "%s, line %d, %s" % (office, number, d.group("name"))
        if name not in routines:
            problems.append("%s: %s has no routine of that name" % (where, dll))
            continue
        if name in seen:
            problems.append("%s: declared twice" % where)
        seen.add(name)
        if d.group("alias") and d.group("alias") != name:
            problems.append("%s: Alias %r names another routine" % (where, d.group("alias")))
        if vba7 and not d.group("ptrsafe"):
            problems.append("%s: VBA7 needs Declare PtrSafe" % where)
        if not vba7 and d.group("ptrsafe"):
            problems.append("%s: PtrSafe is unknown before VBA7" % where)
        returns, arguments = routines[name]
        if returns != "void":
            wanted = vba_type(RETURNED_AS[returns], vba7)
            if (d.group("kind").lower() != "function"
                    or (d.group("returns") or "").lower() != wanted.lower()):
                problems.append("%s: returns a %s: Function ... As %s"
                                % (where, base_type(returns), wanted))
        if returns == "void" and d.group("kind").lower() != "sub":
            problems.append("%s: returns nothing: Sub" % where)
        vba_arguments = [a.strip() for a in d.group("args").split(",")] if d.group("args").strip() else []
        if len(vba_arguments) != len(arguments):
            problems.append("%s: %d arguments, %s has %d"
                            % (where, len(vba_arguments), header_name, len(arguments)))
            continue
        for i, (vba, (c_type, c_name)) in enumerate(zip(vba_arguments, arguments), start=1):
            a = re.fullmatch(r"(?P<by>ByRef|ByVal)?\s*(?P<name>\w+)\s+As\s+(?P<type>\w+)", vba,
                             re.IGNORECASE)
            if not a:
                problems.append("%s: argument %d %r is not \"ByRef NAME As TYPE\"" % (where, i, vba))
                continue
            by, wanted = PASSED_AS[c_type][0], vba_type(PASSED_AS[c_type][1], vba7)
            if (a.group("by") or "") != by:
                problems.append("%s: argument %d %s must be %s (%s)"
                                % (where, i, a.group("name"), by,
                                   "passed by address" if by == "ByRef" else "passed by value"))
            if a.group("name") != c_name:
                problems.append("%s: argument %d is %s in %s, %s here"
                                % (where, i, c_name, header_name, a.group("name")))
            if a.group("type") != wanted:
                problems.append("%s: argument %d %s is %s in %s: As %s, not As %s"
                                % (where, i, c_name, base_type(c_type), header_name, wanted,
                                   a.group("type")))
    for name in sorted(set(routines) - seen):
        problems.append("%s: %s is not declared" % (office, name))
    return problems


def header_constants(texts):
    """{NAME: value} of the whole-number constants of C headers: enumerators
    (counted on from the last given value, as C counts them) and #defines
    of a number or of a sum of constants already known."""
    values = {}
    for text in texts:
        text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
        for body in re.findall(r"\benum\s+\w*\s*\{([^}]*)\}", text):
            value = -1
            for entry in body.split(","):
                m = re.fullmatch(r"\s*(\w+)\s*(?:=\s*(-?\d+))?\s*", entry)
                if m:
                    value = int(m.group(2)) if m.group(2) else value + 1
                    values[m.group(1)] = value
        for name, expression in re.findall(r"#define\s+(\w+)\s+\(?([\w\s+]+?)\)?\s*$", text, re.M):
            terms = [t.strip() for t in expression.split("+")]
            if all(re.fullmatch(r"\d+", t) or t in values for t in terms):
                values[name] = sum(int(t) if t.isdigit() else values[t] for t in terms)
    return values


def check_constants(module_text, header_texts):
    """The module's constants named DOGPOP_... must have the headers' values."""
    values = header_constants(header_texts)
    problems = []
    for number, line in logical_lines(module_text):
        m = re.fullmatch(r"(?:Public\s+|Private\s+)?Const\s+(DOGPOP_\w+)\s+As\s+Long\s*=\s*(-?\d+)",
                         line, re.IGNORECASE)
        if not m:
            continue
        name, value = m.group(1), int(m.group(2))
        if name not in values:
            problems.append("line %d: %s is no constant of the headers" % (number, name))
        elif values[name] != value:
            problems.append("line %d: %s is %d in the headers, %d here"
                            % (number, name, values[name], value))
    return problems


def read_headers():
    """{dll: header text}, from the source tree."""
    headers = {}
    for dll, (path, _, _) in DLLS.items():
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            headers[dll] = f.read()
    return headers


def constant_headers():
    """The texts of the headers the module's constants come from: the
    spreadsheet entry points' and the analysis interface it includes."""
    texts = []
    for path in ("analysis/include/dogpop_analysis.h", "analysis/include/dogpop_spreadsheet.h"):
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            texts.append(f.read())
    return texts


def dll_routines(dll, header_text):
    _, api, call = DLLS[dll]
    return header_routines(header_text, api, call)


def check_module(headers, module_text):
    """Every mismatch between the module and the headers ({dll: text})."""
    problems = []
    for dll, header_text in headers.items():
        routines = dll_routines(dll, header_text)
        if not routines:
            problems.append("no routine found in the header of %s" % dll)
            continue
        header_name = os.path.basename(DLLS[dll][0])
        for office, constants in OFFICES.items():
            problems += check_office(module_text, dll, routines, office, constants, header_name)
    return problems


def main():
    headers = read_headers()
    if sys.argv[1:2] == ["--declare"]:
        dll = sys.argv[2]
        routines = dll_routines(dll, headers[dll])
        print("#If VBA7 Then")
        print("\n".join(declare_lines(dll, routines, True)))
        print("#Else")
        print("\n".join(declare_lines(dll, routines, False)))
        print("#End If")
        return 0
    module_path = os.path.join(ROOT, "windows", "dogpop.bas")
    with open(module_path, encoding="ascii") as f:
        module = f.read()
    problems = check_module(headers, module) + check_constants(module, constant_headers())
    for p in problems:
        print(p)
    if not problems:
        print("%s declares the routines of %s for every Office"
              % (module_path, ", ".join(sorted(headers))))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
