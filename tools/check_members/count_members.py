#!/usr/bin/env python3
"""Lists the classes declared in the headers under a folder with their public
member count, largest first.

A public member is each declaration in a public section (public:, public slots:,
signals:) as the header spells it: a function (static or not, Q_INVOKABLE, a
signal) or a data member (constants too). A Q_PROPERTY adds nothing of its own:
its getter, setters and signal are counted where they are declared. Not counted:
constructors, destructors, deleted functions, nested types, aliases, friends and
Qt's macros.

Usage: count_members.py [--max N] [--top K] [--show CLASS] <src folder>
With --max, lists only the classes above N and exits 1 when there is one.
"""

import argparse
import pathlib
import re
import sys

CLASS_HEAD = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^{;]*)?\{")
NESTED_TYPE = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(class|struct|enum|union|using|typedef|friend)\b")
QT_MACRO = re.compile(r"\b(?:Q|QML)_[A-Z_]+\s*\((?:[^()]|\([^()]*\))*\)|\b(?:Q_OBJECT|Q_GADGET|QML_ELEMENT|QML_ANONYMOUS|QML_SINGLETON)\b")
LABEL = re.compile(r"(?<![:\w])(public|protected|private|Q_SIGNALS|signals)\s*(?:Q_SLOTS|slots)?\s*:(?!:)")
FUNCTION_BODY = re.compile(r"\)\s*(const)?\s*(noexcept)?\s*(override|final)?\s*(->[^{]*)?(:[^{]*)?\{")
MACRO = re.compile(r"^\s*Q_[A-Z_]+\s*(\(|$)|^\s*QML_[A-Z_]+\s*(\(|$)")


def strip_comments_and_strings(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])'", "''", text)
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("#"))


def matching_brace(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def top_level_statements(body):
    """Splits a class body into its statements at depth 0; a nested body counts as
    part of its statement, and each access label is a statement of its own."""
    body = QT_MACRO.sub(" ", body)
    body = LABEL.sub(lambda m: ";@" + ("public" if m.group(1) in ("public", "Q_SIGNALS", "signals") else m.group(1)) + "@;", body)
    statements = []
    current = ""
    depth = 0
    for ch in body:
        if depth == 0 and ch == ";":
            statements.append(current)
            current = ""
            continue
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0:
                current += ch
                # An inline function's body ends its declaration; a nested type's
                # body is followed by its own ';'.
                if FUNCTION_BODY.search(_flat(current)) and not NESTED_TYPE.match(_head(current)):
                    statements.append(current)
                    current = ""
                continue
        current += ch
    return statements


def _flat(text):
    return re.sub(r"\s+", " ", text)


def _head(text):
    return _flat(text).strip()


def is_counted(statement, class_name):
    s = _head(statement)
    if not s or s == ";":
        return False
    if NESTED_TYPE.match(s) or MACRO.match(s):
        return False
    if re.search(r"=\s*delete\s*;?$", s):
        return False
    # Strip a leading attribute, Q_INVOKABLE and specifiers to find the name.
    name_part = s.split("(")[0] if "(" in s else s
    if re.search(r"(^|[\s~])(explicit\s+)?~?" + re.escape(class_name) + r"\s*$", name_part.replace("explicit", "").strip()) or \
            re.fullmatch(r"(constexpr\s+|explicit\s+|Q_INVOKABLE\s+)*~?" + re.escape(class_name), name_part.strip()):
        return False
    return True


def classes_in(path):
    text = strip_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
    found = []
    for m in CLASS_HEAD.finditer(text):
        # Skip "enum class X {".
        if re.search(r"enum\s+$", text[max(0, m.start() - 6): m.start()]):
            continue
        kind, name = m.group(1), m.group(2)
        open_at = m.end() - 1
        close_at = matching_brace(text, open_at)
        body = text[open_at + 1: close_at]
        access = "public" if kind == "struct" else "private"
        members = []
        for statement in top_level_statements(body):
            label = re.fullmatch(r"\s*@(\w+)@\s*", statement)
            if label:
                access = label.group(1)
                continue
            if access == "public" and is_counted(statement, name):
                members.append(_head(statement))
        found.append((name, members))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max", type=int)
    parser.add_argument("--top", type=int)
    parser.add_argument("--show", metavar="CLASS", help="print the members counted for this class")
    parser.add_argument("src")
    args = parser.parse_args()
    root = pathlib.Path(args.src)
    rows = []
    for header in sorted(root.rglob("*.h")):
        for name, members in classes_in(header):
            if name == args.show:
                print("\n".join(members))
            rows.append((len(members), name, str(header.relative_to(root))))
    rows.sort(key=lambda row: (-row[0], row[1]))
    if args.max is not None:
        rows = [row for row in rows if row[0] > args.max]
    if args.top is not None:
        rows = rows[: args.top]
    for count, name, where in rows:
        print(f"{count:4d}  {name}  {where}")
    if args.max is not None and rows:
        print(f"{len(rows)} classes have more than {args.max} public members", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
