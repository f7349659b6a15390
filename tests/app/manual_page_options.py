#!/usr/bin/env python3
"""The manual page's OPTIONS and --help name the same options, each with the same short name:
the help comes from the parser's table, so a page that drifts from it is wrong.

usage: manual_page_options.py ROT_CHECK MANUAL_SOURCE"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402

# An option's line in --help: "  -e, --explain ..." or "      --json ...".
HELP_OPTION = re.compile(r"^  (?:-(\S), |    )--([a-z][a-z-]*)")
# An item of the page's OPTIONS: "*-e*, *--explain*" or "*--lang* _ru_|_en_".
PAGE_OPTION = re.compile(r"(?:\*-(\S)\*, )?\*--([a-z][a-z-]*)\*(?: .*)?")
# The page's "--" ends the options; it is no option of the table.
END_OF_OPTIONS = "*--*"


def help_options(rot_check):
    shown = subprocess.run([rot_check, "--help", "--lang", "en"], capture_output=True, text=True,
                           timeout=60)
    return {(m.group(2), m.group(1)) for m in map(HELP_OPTION.match, shown.stdout.splitlines())
            if m}


def page_options(source):
    with open(source, encoding="utf-8") as page:
        text = page.read()
    section = text.split("\n# OPTIONS\n", 1)[1].split("\n# ", 1)[0]
    lines = section.splitlines()
    # An item is a line whose description follows, indented by a tab.
    items = [line for line, below in zip(lines, lines[1:])
             if below.startswith("\t") and not line.startswith("\t") and line != END_OF_OPTIONS]
    return {(m.group(2), m.group(1)) for m in map(PAGE_OPTION.fullmatch, items) if m}


def main(rot_check, source):
    suite = Suite()
    shown = help_options(rot_check)
    documented = page_options(source)
    if suite.expect("--help lists options", len(shown) > 10, f"found {sorted(shown)}"):
        suite.expect("the manual page's OPTIONS names every option --help lists, with its short "
                     "name", not shown - documented, f"missing {sorted(shown - documented)}")
        suite.expect("--help lists every option the manual page's OPTIONS names",
                     not documented - shown, f"not in --help {sorted(documented - shown)}")
    return suite.finish()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
