"""Counts the checks of a test script and prints the closing line CTest's readers look for."""

import os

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
        status."""
        skipped = f", {self.skipped} skipped" if self.skipped else ""
        print(f"{self.passed} passed, {self.failed} failed{skipped}")
        return 1 if self.failed else 0
