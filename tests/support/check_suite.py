"""Counts the checks of a test script and prints the closing line CTest's readers look for."""


class Suite:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def expect(self, name, condition, detail=""):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {name}\n{detail}")

    def finish(self):
        """Prints "N passed, N failed" and returns the exit status."""
        print(f"{self.passed} passed, {self.failed} failed")
        return 1 if self.failed else 0
