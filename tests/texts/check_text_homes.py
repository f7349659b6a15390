#!/usr/bin/env python3
"""Every word the program shows lives in a table of texts (a *Texts file): a literal in words
elsewhere is a text that one of the two languages will miss.

Run with the source root; exits 1 and names each literal found outside the tables."""
import re
import sys
from pathlib import Path

PRODUCT_FOLDERS = ["platform", "game", "archive", "checker", "probe", "writer", "actions", "app"]

# Files whose words are not the program's to translate, and why.
NOT_THE_PROGRAMS_WORDS = {
    # The archive layer's and the run-time library's own messages, kept in English as the
    # tools that print them do; the checker's table words them for the log.
    "archive/AbConst.cpp",
    "archive/AbConst.h",
    "archive/AbExcept.cpp",
    "platform/RuntimeErrors.cpp",
    "checker/UDirFileListBuilder.cpp",
    # The first lines of the program's own file formats, read back by the program.
    "writer/SetAsideJournal.h",
    "actions/ReservedNamesFile.h",
}

STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
CYRILLIC = re.compile("[\u0400-\u04ff]")
# Two words or more: what a person reads, not a name, an option or a format.
ENGLISH_WORDS = re.compile(r"[A-Za-z]{2,}[,:;]? [a-z]{2,}")


def code_lines(text):
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        if stripped.startswith(("//", "#include", "static_assert")):
            continue
        yield number, line.split(" //")[0]


def main(root):
    root = Path(root)
    found = []
    for folder in PRODUCT_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".in"):
                continue
            name = path.relative_to(root).as_posix()
            if re.search(r"Texts\.(h|cpp)$", path.name) or name in NOT_THE_PROGRAMS_WORDS:
                continue
            for number, line in code_lines(path.read_text(encoding="utf-8")):
                for literal in STRING.findall(line):
                    if CYRILLIC.search(literal) or ENGLISH_WORDS.search(literal):
                        found.append(f"{name}:{number}: {literal}")
    for path in sorted(root.rglob("*Texts.*")):
        if "build" in path.parts or path.suffix not in (".cpp", ".h"):
            continue
        for number, line in code_lines(path.read_text(encoding="utf-8")):
            if "{}" in "".join(STRING.findall(line)):
                found.append(f"{path.relative_to(root)}:{number}: \"{{}}\" where texts fill %1")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} literal(s) in words outside the tables of texts", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
