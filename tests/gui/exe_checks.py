#!/usr/bin/env python3
"""RoT.Checker.exe as a file: a GUI program that imports only Windows' own libraries, with the
manifest (common controls 6, asInvoker, system DPI awareness), an icon, and the version block
(fixed version 1.0.0.0 and exactly the expected strings) that Windows reads from it.

usage: exe_checks.py OBJDUMP EXE WINE_RUN EXE_RESOURCES
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402

# What Windows itself provides; the C and C++ runtimes must be linked in.
SYSTEM_DLLS = {"advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll",
               "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
               "user32.dll", "uxtheme.dll", "version.dll"}
STRINGS = {
    "FileVersion": "1.0.0.0",
    "ProductVersion": "1.0.0.0",
    "FileDescription": "RoT Checker",
    "InternalName": "RoT Checker",
    "ProductName": "RoT Checker",
    "OriginalFilename": "RoT.Checker.exe",
}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"


def check_imports(suite, objdump, exe):
    headers = subprocess.run([objdump, "-p", exe], capture_output=True, text=True,
                             check=True).stdout
    dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    suite.expect("imports only system libraries", dlls and dlls <= SYSTEM_DLLS,
                 f"imports {sorted(dlls)}")
    suite.expect("the window's libraries are imported",
                 {"comctl32.dll", "shell32.dll", "user32.dll"} <= dlls, f"imports {sorted(dlls)}")
    subsystem = re.search(r"^Subsystem\s+(\S+)", headers, re.MULTILINE)
    suite.expect("GUI subsystem", subsystem and int(subsystem.group(1), 16) == 2,
                 subsystem.group(0) if subsystem else "no Subsystem line")


def check_manifest(suite, text):
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        suite.expect("manifest parses", False, f"{error}\n{text}")
        return
    controls = [identity.attrib for identity in
                root.iter(ASM_V1 + "assemblyIdentity")
                if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    suite.expect("manifest asks for common controls 6",
                 len(controls) == 1 and controls[0].get("version") == "6.0.0.0" and
                 controls[0].get("publicKeyToken") == "6595b64144ccf1df" and
                 controls[0].get("processorArchitecture") == "*", f"{controls}")
    levels = [level.get("level") for level in root.iter(ASM_V3 + "requestedExecutionLevel")]
    suite.expect("manifest runs as invoker", levels == ["asInvoker"], f"{levels}")
    aware = [element.text for element in root.iter(SETTINGS_2005 + "dpiAware")]
    suite.expect("manifest declares system DPI awareness", aware == ["true"], f"{aware}")


def check_resources(suite, wine_run, exe_resources, exe):
    windows_exe = "Z:" + exe.replace("/", "\\")
    done = subprocess.run([wine_run, exe_resources, windows_exe], capture_output=True,
                          timeout=60)
    # The tool writes through the C runtime's text mode: LF became CR LF.
    out = done.stdout.decode("cp1251").replace("\r\n", "\n")
    head, _, manifest = out.partition("Manifest\n")
    items = [line.split("\t") for line in head.splitlines()]
    fixed = {item[0]: item[1] for item in items if len(item) == 2}
    strings = {item[1]: item[2] for item in items if item[0] == "String"}
    suite.expect("version resource read", done.returncode == 0, f"exit {done.returncode}\n{out}")
    suite.expect("fixed file version 1.0.0.0", fixed.get("FixedFileVersion") == "1.0.0.0",
                 f"{fixed}")
    suite.expect("fixed product version 1.0.0.0",
                 fixed.get("FixedProductVersion") == "1.0.0.0", f"{fixed}")
    suite.expect("version strings exactly as listed", strings == STRINGS, f"{strings}")
    suite.expect("an icon", fixed.get("IconGroups", "0") != "0", f"{fixed}")
    check_manifest(suite, manifest)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    objdump, exe, wine_run, exe_resources = sys.argv[1:]
    suite = Suite()
    check_imports(suite, objdump, exe)
    check_resources(suite, wine_run, exe_resources, exe)
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
