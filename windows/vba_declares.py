"""Checks the VBA module's Declare statements against exports/dogpop.h.

    vba_declares.py exports/dogpop.h windows/dogpop.bas

For each Office a workbook may open in (64-bit and 32-bit Office 2010 or
later, whose VBA7 needs PtrSafe, and older Office, which does not know it),
the module's conditional compilation is followed and the Declare statements
naming dogpop.dll that remain must be exactly the header's routines: the
same names, Function for a routine returning double (As Double) and Sub for
void, the same number of arguments with the header's names, each ByRef
(every argument of the DLL goes by address), Long for int and Double for
double. Exit status 0 when they match; else one line for each mismatch.
"""
import re
import sys

DLL = "dogpop.dll"
# The Offices a module must serve, as VBA's compilation constants.
OFFICES = {
    "64-bit Office 2010 or later": {"VBA7": True, "WIN64": True, "WIN32": True, "MAC": False},
    "32-bit Office 2010 or later": {"VBA7": True, "WIN64": False, "WIN32": True, "MAC": False},
    "Office 2007 or older": {"VBA7": False, "WIN64": False, "WIN32": True, "MAC": False},
}
VBA_TYPE = {"int": "Long", "double": "Double"}


def header_routines(text):
    """{name: (return type, [(C type, argument name), ...])} from dogpop.h."""
    routines = {}
    for m in re.finditer(r"DOGPOP_API\s+(double|void)\s+DOGPOP_CALL\s+(\w+)\s*\(([^)]*)\)\s*;",
                         text):
        arguments = []
        for argument in m.group(3).split(","):
            a = re.fullmatch(r"\s*(?:const\s+)?(int|double)\s*\*\s*(\w+)\s*", argument)
            if not a:
                raise ValueError("%s: argument %r is not a pointer to int or double"
                                 % (m.group(2), argument.strip()))
            arguments.append((a.group(1), a.group(2)))
        routines[m.group(2)] = (m.group(1), arguments)
    return routines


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


def check_office(text, routines, office, constants):
    problems, seen = [], set()
    for number, line in active_statements(text, constants):
        d = DECLARE.fullmatch(line)
        if not d or d.group("lib").lower() != DLL:
            continue
        name, where = d.group("name"), "%s, line %d, %s" % (office, number, d.group("name"))
        if name not in routines:
            problems.append("%s: dogpop.dll has no routine of that name" % where)
            continue
        if name in seen:
            problems.append("%s: declared twice" % where)
        seen.add(name)
        if d.group("alias") and d.group("alias") != name:
            problems.append("%s: Alias %r names another routine" % (where, d.group("alias")))
        if constants["VBA7"] and not d.group("ptrsafe"):
            problems.append("%s: VBA7 needs Declare PtrSafe" % where)
        if not constants["VBA7"] and d.group("ptrsafe"):
            problems.append("%s: PtrSafe is unknown before VBA7" % where)
        returns, arguments = routines[name]
        if returns == "double" and (d.group("kind").lower() != "function"
                                    or (d.group("returns") or "").lower() != "double"):
            problems.append("%s: returns a double: Function ... As Double" % where)
        if returns == "void" and d.group("kind").lower() != "sub":
            problems.append("%s: returns nothing: Sub" % where)
        vba_arguments = [a.strip() for a in d.group("args").split(",")] if d.group("args").strip() else []
        if len(vba_arguments) != len(arguments):
            problems.append("%s: %d arguments, dogpop.h has %d"
                            % (where, len(vba_arguments), len(arguments)))
            continue
        for i, (vba, (c_type, c_name)) in enumerate(zip(vba_arguments, arguments), start=1):
            a = re.fullmatch(r"(?P<by>ByRef|ByVal)?\s*(?P<name>\w+)\s+As\s+(?P<type>\w+)", vba,
                             re.IGNORECASE)
            if not a:
                problems.append("%s: argument %d %r is not \"ByRef NAME As TYPE\"" % (where, i, vba))
                continue
            if (a.group("by") or "") != "ByRef":
                problems.append("%s: argument %d %s must be ByRef (passed by address)"
                                % (where, i, a.group("name")))
            if a.group("name") != c_name:
                problems.append("%s: argument %d is %s in dogpop.h, %s here"
                                % (where, i, c_name, a.group("name")))
            if a.group("type") != VBA_TYPE[c_type]:
                problems.append("%s: argument %d %s is %s in dogpop.h: As %s, not As %s"
                                % (where, i, c_name, c_type, VBA_TYPE[c_type], a.group("type")))
    for name in sorted(set(routines) - seen):
        problems.append("%s: %s is not declared" % (office, name))
    return problems


def check_module(header_text, module_text):
    routines = header_routines(header_text)
    if not routines:
        return ["no routine found in the header"]
    problems = []
    for office, constants in OFFICES.items():
        problems += check_office(module_text, routines, office, constants)
    return problems


def main():
    header_path, module_path = sys.argv[1:3]
    with open(header_path, encoding="utf-8") as f:
        header = f.read()
    with open(module_path, encoding="ascii") as f:
        module = f.read()
    problems = check_module(header, module)
    for p in problems:
        print(p)
    if not problems:
        print("%s declares the %d routines of %s for every Office"
              % (module_path, len(header_routines(header)), header_path))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
