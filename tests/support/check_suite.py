"""Counts the checks of a test script and prints the closing line CTest's readers look for."""

import os
import sys

# The exit status CTest is told means "skipped".
SKIPPED = 77

# The variables whose first one set names the language rot-check speaks.
LOCALE_VARIABLES = ("LC_ALL", "LC_MESSAGES", "LANG")


class Suite:
    def __init__(self):
        # The programs run by a script speak the language of no locale (Russian) unless a check
        # names one, whatever the shell that started the tests was set to.
        for name in LOCALE_VARIABLES:
            os.environ.pop(name, None)
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def expect(self, name, condition, detail=""):
        """Counts one check; a failed one prints "FAIL name" and the detail's lines. Returns
        whether it passed, so that a script can stop where later checks would mean nothing."""
        if condition:
            self.passed += 1
            return True
        self.failed += 1
        print(f"FAIL {name}")
        if detail:
            print(detail)
        return False

    def fail(self, name, detail=""):
        """Counts a check that failed without a condition to test, such as a program that did
        not run."""
        self.expect(name, False, detail)

    def skip(self, name, why):
        """Counts a check that could not be tried here: neither passed nor failed."""
        self.skipped += 1
        print(f"SKIP {name}: {why}")

    def finish(self):
        """Prints "N passed, N failed" (and ", N skipped" when some were) and returns the exit
        status: SKIPPED when not one check was counted, as for a group that applies to the other
        system only, so that it shows as skipped and not as passed."""
        if not (self.passed or self.failed or self.skipped):
            print("skipped: no check of this run applies here")
            return SKIPPED
        skipped = f", {self.skipped} skipped" if self.skipped else ""
        print(f"{self.passed} passed, {self.failed} failed{skipped}")
        return 1 if self.failed else 0


def add_group_options(parser):
    """--group NAME runs one group of a script's checks alone; --list-groups names them."""
    parser.add_argument("--group", help="run only this group of checks")
    parser.add_argument("--list-groups", action="store_true",
                        help="print the names of the groups, one a line, and run none")


def chosen_groups(args, groups):
    """The groups (functions, or (name, function) pairs) that args ask for, in order: all, or the
    one --group names. A function's group is its name with "-" for "_". With --list-groups,
    prints the names and gives None; an unknown name ends the script with status 2."""
    named = [group if isinstance(group, tuple) else (group.__name__.replace("_", "-"), group)
             for group in groups]
    if args.list_groups:
        print("\n".join(name for name, _ in named))
        return None
    if args.group is None:
        return [function for _, function in named]
    chosen = [function for name, function in named if name == args.group]
    if not chosen:
        sys.exit(f"no group {args.group!r}; the groups: {', '.join(name for name, _ in named)}")
    return chosen
