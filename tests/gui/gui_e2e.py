#!/usr/bin/env python3
"""RoT.Checker.exe end to end under Wine and an X display: writes generated installations and the
registry key that pre-fills the folder edit, takes the log that rot-check.exe prints for each
installation as the log pane's expected text (and the reasons rot-check.exe --explain gives as
the reason boxes' texts), and lets gui-driver.exe work the window. The small installation's log
is written out in expected_logs.py instead, since rot-check.exe runs the window's own code. Saves
screenshots of the window (after a run among them) into SHOT_DIR and checks the colours they show.

usage: gui_e2e.py WINE_RUN GUI_EXE GUI_DRIVER ROT_CHECK MAKE_DEMO SHOT_DIR
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402
from expected_logs import small_installation_log  # noqa: E402

ASSOCIATION_KEY = r"HKCR\h5c_auto_file"
# The window's line before the closing-list lines of a game whose names could not be collected.
NAMES_NOT_COLLECTED = (" Архивы не проверены: зарезервированные имена не собраны из-за следующих "
                       "файлов/папок:")
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
SCALED_DPI = 120
# The offending archives of the installation whose files the log pane's menu moves.
MENU_OFFENDERS = 40
COMMAND_KEY = ASSOCIATION_KEY + r"\shell\open\command"
# The reason box of a line that names a file: the file inside the installation first, then the
# reason, then what to do about an offending archive.
REASON_BOX = {
    "ru": ("Файл: ", "Что делать: уберите его пунктом «Убрать мешающие архивы…» в меню журнала "
                     "(правая кнопка мыши) или удалите."),
    "en": ("File: ", "What to do: move it aside with \"Move the offending archives aside…\" in "
                     "the log's menu (right-click) or delete it."),
}


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Wine:
    def __init__(self, wine_run):
        self.wine_run = wine_run

    def run(self, *args, check=True):
        done = subprocess.run([self.wine_run, *args], capture_output=True, timeout=300)
        if check and done.returncode not in (0, 1):
            raise RuntimeError(f"{args} failed with {done.returncode}: {done.stderr[-2000:]}")
        return done

    def dpi_setting(self):
        """The prefix's DPI setting as reg prints it, or None when none is set."""
        out = self.run("reg", "query", DESKTOP_KEY, "/v", "LogPixels", check=False).stdout
        found = re.search(r"LogPixels\s+REG_DWORD\s+0x([0-9a-fA-F]+)", out.decode("cp866"))
        return int(found.group(1), 16) if found else None

    def set_dpi(self, dpi):
        if dpi is None:
            self.run("reg", "delete", DESKTOP_KEY, "/v", "LogPixels", "/f", check=False)
        else:
            self.run("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                     str(dpi), "/f")

    def clear_registry(self):
        for view in ("/reg:32", "/reg:64"):
            self.run("reg", "delete", ASSOCIATION_KEY, "/f", view, check=False)


def expected_log(wine, rot_check, folder_text, path):
    """rot-check's lines as the log pane holds them: joined by CR LF, in UTF-8."""
    out = wine.run(rot_check, folder_text).stdout
    lines = out.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    with open(path, "wb") as file:
        file.write(b"\r\n".join(lines))
    return windows_path(path)


def literal_log(folder_text, path):
    """The small installation's log as written out, as the log pane holds it."""
    lines = small_installation_log(lambda *names: folder_text + "".join("\\" + name
                                                                        for name in names))
    with open(path, "wb") as file:
        file.write("\r\n".join(lines).encode("utf-8"))
    return windows_path(path)


def explained_lines(wine, rot_check, folder_text, lang="ru"):
    """rot-check's log lines, each with its reason or None, as UTF-8 bytes."""
    out = wine.run(rot_check, "--lang", lang, "--explain", folder_text).stdout
    lines = []
    for line in out.split(b"\n")[:-1]:
        # Reasons are indented by seven blanks, deeper than any line of the log.
        if line.startswith(b" " * 7) and lines:
            lines[-1][1] = line[7:]
        else:
            lines.append([line, None])
    return lines


def moved_list(wine, rot_check, folder, path):
    """The files rot-check --set-aside would move from folder, one Windows path a line."""
    out = wine.run(rot_check, "--set-aside", "--dry-run", folder).stdout.decode("utf-8")
    moved = [line.split(": ", 1)[1].rsplit(" -> ", 1)[0]
             for line in out.splitlines() if line.startswith("будет перемещён: ")]
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write("\r\n".join(moved))
    return moved


def offending_verdict(lines, folder_text):
    """The index of the first offending verdict among rot-check's lines, and its file inside the
    installation."""
    index = next(i for i, (line, _) in enumerate(lines) if line.startswith(b"[!!!]"))
    return index, lines[index][0][len(b"[!!!]  "):].decode("utf-8")[len(folder_text) + 1:]


def reason_arguments(wine, rot_check, folder_text, root, lang="ru"):
    """--reason arguments: a double-click on the first offending verdict, whose box names its
    file and says what to do, and Enter on the edition line, whose box gives the reason alone."""
    lines = explained_lines(wine, rot_check, folder_text, lang)
    verdict, inside = offending_verdict(lines, folder_text)
    file_line, remedy = REASON_BOX[lang]
    arguments = []
    for mode, index in (("double-click", verdict), ("enter", 0)):
        path = os.path.join(root, f"reason-{lang}-{index}.txt")
        reason = lines[index][1]
        if index == verdict:
            reason = (file_line + inside + "\n\n").encode() + reason + ("\n\n" + remedy).encode()
        with open(path, "wb") as file:
            file.write(reason)
        arguments += ["--reason", mode, str(index), windows_path(path)]
    return arguments


def check_verdict(log_path, verdict):
    """A failing run's verdict for gui-driver: "offending" when the log's closing list names an
    archive judged [!!!], whose box then says where the menu that moves it is."""
    if verdict != "failure":
        return verdict
    with open(log_path[2:].replace("\\", "/"), encoding="utf-8", newline="") as file:
        lines = file.read().split("\r\n")
    offenders = {line[len("[!!!]  "):] for line in lines if line.startswith("[!!!]  ")}
    listed = [line[3:] for line in lines if line.startswith("   ")]
    return "offending" if any(path in offenders for path in listed) else verdict


def read_ppm(data):
    """Width, height and RGB bytes of a binary PPM."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise RuntimeError("not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[at + 1:]


def write_png(path, width, height, rgb):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" +
                   chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                   chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Screen:
    """Screenshots of Wine's virtual desktop, cropped to the window."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        # Pictures of an earlier test run would pass for this one's.
        for name in os.listdir(folder):
            if name.endswith(".png"):
                os.remove(os.path.join(folder, name))

    def shoot(self, name, left, top, width, height):
        desktop = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Wine desktop"],
                                 capture_output=True, text=True, timeout=30).stdout.split()
        if not desktop:
            raise RuntimeError("no Wine desktop window on the display")
        ppm = subprocess.run(["import", "-window", desktop[0], "-depth", "8", "ppm:-"],
                             capture_output=True, check=True, timeout=60).stdout
        screen_width, screen_height, rgb = read_ppm(ppm)
        left, top = max(left, 0), max(top, 0)
        width, height = min(width, screen_width - left), min(height, screen_height - top)
        window = b"".join(rgb[((top + y) * screen_width + left) * 3:
                              ((top + y) * screen_width + left + width) * 3]
                          for y in range(height))
        write_png(os.path.join(self.folder, name + ".png"), width, height, window)
        return Picture(width, height, window)


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])


def foreign_locale(wine_run, locale):
    """The command and environment that run a Windows program as wine-run.sh does, but under
    another locale (the script pins the Russian one, which makes the code page 1251)."""
    environment = dict(os.environ)
    with open(wine_run) as script:
        for name, value in re.findall(r': "\$\{(\w+):=([^}]*)\}"', script.read()):
            environment.setdefault(name, value)
    environment["LC_ALL"] = locale
    return ["wine"], environment


def drive(command, driver, arguments, screen, pictures, environment=None):
    """Runs gui-driver, echoing what it prints and taking the screenshots it asks for."""
    process = subprocess.Popen([*command, driver, *arguments], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, env=environment)
    for raw in process.stdout:
        line = raw.decode("utf-8", "replace").rstrip("\r\n")
        print(line, flush=True)
        if line.startswith("SHOT "):
            _, name, left, top, width, height, face = line.split()
            pictures[name] = (screen.shoot(name, int(left), int(top), int(width), int(height)),
                              bytes.fromhex(face))
            process.stdin.write(b"\n")
            process.stdin.flush()
    return process.wait(timeout=300)


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    wine_run, gui_exe, driver, rot_check, make_demo, shot_dir = sys.argv[1:]
    wine = Wine(wine_run)
    screen = Screen(shot_dir)
    suite = Suite()
    with tempfile.TemporaryDirectory(prefix="rot-gui-") as root:
        def demo(name, *options):
            folder = os.path.join(root, name)
            wine.run(make_demo, *options, windows_path(folder))
            return folder

        clean = demo("clean", "--layout", "clean")
        # Names outside both code pages: make-demo takes its folder in the ANSI code page, so the
        # names are given on this side.
        names = os.path.join(root, "Jeux é 英雄", "HoMM5")
        os.makedirs(os.path.dirname(names))
        os.rename(demo("names", "--layout", "small"), names)
        os.rename(os.path.join(names, "data", "Mod.pak"), os.path.join(names, "data", "Мод.pak"))
        shutil.copy(os.path.join(names, "data", "Мод.pak"),
                    os.path.join(names, "UserMODs", "Balance 英雄.h5u"))
        small = demo("small", "--layout", "small")
        gate = demo("addon1", "--profiles", "autoexec.cfg,autoexec_a1.cfg")
        large = demo("large", "--layout", "mixed", "--extra-mods", "400")
        # An official archive cut short: the check cannot vouch for the mods and fails.
        mend = demo("mend", "--layout", "small", "--truncate-official", "texts.pak")
        # A set to bring back, for the instance the window starts elevated.
        held = demo("held", "--layout", "small")
        wine.run(rot_check, "--set-aside", windows_path(held), check=False)
        # RoT's own mod file cut short: the window stops at it, as for a missing one.
        damaged = demo("damaged", "--layout", "clean")
        with open(os.path.join(damaged, "UserMODs", "RoT_MOD.h5u"), "r+b") as mod:
            mod.truncate(100)
        # The folder texts as a user would type or pick them: the first names the bin folder.
        runs = [
            (windows_path(clean) + "\\bin\\", "clean.log", "success"),
            (windows_path(small), "small.log", "failure"),
            (windows_path(gate), "addon1.log", "failure"),
            (windows_path(names), "names.log", "failure"),
            (windows_path(damaged), "damaged.log", "failure"),
            (windows_path(mend), "mend.log", "failure"),
        ]
        arguments = ["--exe", windows_path(gui_exe), "--startup-folder", windows_path(clean),
                     "--shots"]
        logs = []
        for folder_text, log_name, _ in runs:
            path = os.path.join(root, log_name)
            # rot-check.exe runs the window's own code: one log is written out instead.
            logs.append(literal_log(folder_text, path) if log_name == "small.log"
                        else expected_log(wine, rot_check, folder_text, path))
        # The log pane is compared with rot-check's log; that log must hold the exact names.
        with open(os.path.join(root, "names.log"), encoding="utf-8", newline="") as file:
            names_log = file.read().split("\r\n")
        for name in (r"\data\Мод.pak", r"\UserMODs\Balance 英雄.h5u"):
            suite.expect(f"rot-check's log has [!!!] for {name}",
                         "[!!!]  " + windows_path(names) + name in names_log, f"  {names_log}")
        for (folder_text, _, verdict), log in zip(runs, logs):
            arguments += ["--run", folder_text, log, check_verdict(log, verdict)]
        # On the last run's log.
        arguments += reason_arguments(wine, rot_check, runs[-1][0], root)
        large_log = expected_log(wine, rot_check, windows_path(large),
                                 os.path.join(root, "large.log"))
        arguments += ["--close-during-run", windows_path(large), large_log,
                      check_verdict(large_log, "failure")]
        common = arguments[:5]

        # The log pane's menu sets the offending archives of a failing installation aside and
        # brings them back; archives dropped onto the window are judged against the folder's.
        # The game where its installer puts it, with 40 offending archives: their list and its
        # long lines must not push the dialog's buttons off the screen.
        menu = os.path.join(root, "Program Files (x86)", "Ubisoft",
                            "Heroes of Might and Magic V - Повелители Орды")
        os.makedirs(os.path.dirname(menu))
        os.rename(demo("menu", "--layout", "mixed"), menu)
        offending = os.path.join(menu, "UserMODs", "BalanceFix.H5U")
        for number in range(MENU_OFFENDERS - 2):
            shutil.copy(offending, os.path.join(
                menu, "UserMODs", f"Исправление баланса героев и заклинаний, часть {number:02}.h5u"))
        moved = moved_list(wine, rot_check, windows_path(menu), os.path.join(root, "moved.txt"))
        suite.expect(f"rot-check would move the {MENU_OFFENDERS} offending files of the menu's "
                     "installation", len(moved) == MENU_OFFENDERS, f"  {moved}")
        downloads = os.path.join(root, "downloads")
        os.makedirs(downloads)
        dropped = [os.path.join(downloads, "Мод.pak"), os.path.join(downloads, "Clean.h5u")]
        shutil.copy(os.path.join(small, "data", "Mod.pak"), dropped[0])
        with zipfile.ZipFile(dropped[1], "w") as archive:
            archive.writestr("MyMod/x.xdb", "mod")
        # A mod as downloaded: its .pak is judged inside the .zip, on a line of its own.
        dropped.append(os.path.join(downloads, "SuperMod_v2.zip"))
        with zipfile.ZipFile(dropped[2], "w", zipfile.ZIP_DEFLATED) as archive:
            archive.write(dropped[0], "SuperMod/Mod.pak")
        dropped = [windows_path(path) for path in dropped]
        drop_log = os.path.join(root, "drop.log")
        out = wine.run(rot_check, "--mods", "--game", windows_path(clean), *dropped).stdout
        # Each verdict is followed by its reason, indented by seven blanks.
        verdicts = [line for line in out.split(b"\n")[:-1] if not line.startswith(b" " * 7)]
        reasons = [line[7:] for line in out.split(b"\n") if line.startswith(b" " * 7)]
        with open(drop_log, "wb") as file:
            file.write(b"\r\n".join(verdicts))
        # A dropped file lies outside the installation: its box names it whole.
        drop_reason = os.path.join(root, "drop-reason.txt")
        with open(drop_reason, "wb") as file:
            file.write(("Файл: " + dropped[0] + "\n\n").encode() + reasons[0] if reasons else b"")
        # A folder field that names no game: the drop says to pick the game's folder.
        nowhere = os.path.join(root, "nowhere")
        os.makedirs(nowhere)
        nowhere_log = os.path.join(root, "drop-nowhere.log")
        with open(nowhere_log, "w", encoding="utf-8", newline="") as file:
            file.write(" Архивы не проверены: в поле папки указана не папка игры.")
        suite.expect("rot-check judges the dropped files [!!!], then [ OK], then the download "
                     "and the archive inside it",
                     [line.decode("utf-8") for line in verdicts] ==
                     ["[!!!]  " + dropped[0], "[ OK]  " + dropped[1], "[!!!]  " + dropped[2],
                      "[!!!]  " + dropped[2] + " \u25b8 SuperMod/Mod.pak"] and len(reasons) == 4,
                     out.decode("utf-8"))
        # A game whose official archive is damaged vouches for no mod: the log says why, as the
        # check's closing list does, and judges nothing.
        with open(os.path.join(root, "mend.log"), encoding="utf-8", newline="") as file:
            damaged = [line for line in file.read().split("\r\n")
                       if line.startswith("   " + windows_path(mend) + "\\data\\texts.pak")]
        suite.expect("rot-check's log names the damaged official archive", len(damaged) == 1,
                     f"  {damaged}")
        damaged_log = os.path.join(root, "drop-damaged.log")
        with open(damaged_log, "w", encoding="utf-8", newline="") as file:
            file.write("\r\n".join([NAMES_NOT_COLLECTED] + damaged))
        menu_round = ["--menu", windows_path(clean), windows_path(menu),
                      windows_path(os.path.join(root, "moved.txt"))]
        menu_arguments = common + ["--name", "menu"] + menu_round + [
            "--drop", windows_path(mend), windows_path(damaged_log), *dropped,
            "--drop", windows_path(nowhere), windows_path(nowhere_log), *dropped,
            "--drop", windows_path(clean), windows_path(drop_log), *dropped,
            "--reason", "double-click", "0", windows_path(drop_reason)]

        statuses = {}
        pictures = {}
        wine.clear_registry()
        try:
            wine.run("reg", "add", COMMAND_KEY, "/ve", "/t", "REG_SZ", "/d",
                     '"' + windows_path(clean) + r'\bin\H5_Game.exe" "%1"', "/f", "/reg:32")
            statuses["main"] = drive([wine_run], driver, arguments + [
                "--dpi", "96", "--code-page", "1251", "--dialog", "--resize"], screen, pictures)
            statuses["menu"] = drive([wine_run], driver, menu_arguments, screen, pictures)
            # The instance the window starts elevated shows its result in the same dialog.
            statuses["elevated"] = drive([wine_run], driver, common[:2] + [
                "--shots", "--elevated-restore", windows_path(clean),
                "--elevated-restore-set", windows_path(held)], screen, pictures)
            # Russian texts read the same on a system with another code page.
            command, environment = foreign_locale(wine_run, "C.UTF-8")
            # That system's language is English: the window is told to speak Russian.
            statuses["cp1252"] = drive(command, driver, common + [
                "--name", "cp1252", "--code-page", "1252", "--exe-arg", "--lang", "--exe-arg",
                "ru", "--run", runs[2][0], logs[2], runs[2][2], "--run", runs[3][0], logs[3],
                check_verdict(logs[3], runs[3][2])], screen, pictures, environment)
            # An English system: the window speaks English, its log and reasons as rot-check's
            # in English; the pointer on a line names its file.
            english_log = os.path.join(root, "small-en.log")
            with open(english_log, "wb") as file:
                file.write("\r\n".join(small_installation_log(
                    lambda *names: windows_path(small) + "".join("\\" + name for name in names),
                    "en")).encode("utf-8"))
            verdict, inside = offending_verdict(
                explained_lines(wine, rot_check, windows_path(small), "en"), windows_path(small))
            command, environment = foreign_locale(wine_run, "en_US.UTF-8")
            statuses["english"] = drive(command, driver, common + [
                "--name", "english", "--language", "en", "--code-page", "1252",
                "--run", windows_path(small), windows_path(english_log), "offending",
                *reason_arguments(wine, rot_check, windows_path(small), root, "en"),
                "--hint", str(verdict), inside], screen, pictures, environment)
            # --lang in either case outweighs the system's language; a value it does not take
            # is refused.
            statuses["lang"] = drive([wine_run], driver, common[:2] + [
                "--startup-folder", windows_path(clean), "--name", "lang-en", "--language", "en",
                "--exe-arg", "--lang", "--exe-arg", "EN"], screen, pictures)
            statuses["bad-lang"] = drive([wine_run], driver, common[:2] + [
                "--name", "bad-lang", "--bad-language", "de"], screen, pictures)
            # Every program reads the DPI setting when it starts; the window scales itself by it,
            # and so do its dialogs.
            dpi = wine.dpi_setting()
            try:
                wine.set_dpi(SCALED_DPI)
                statuses["dpi"] = drive([wine_run], driver, common + [
                    "--name", f"dpi-{SCALED_DPI}", "--dpi", str(SCALED_DPI)] + menu_round, screen,
                    pictures)
            finally:
                wine.set_dpi(dpi)
        finally:
            wine.clear_registry()

    for name, status in statuses.items():
        suite.expect(f"gui-driver ({name}) passes", status == 0, f"  exit status {status}")
    after = pictures.get("run-1-after")
    if suite.expect("a screenshot after a run", after is not None):
        picture, button_face = after[0], tuple(after[1])
        # Inside the log pane, below the log's last line, and on the window's face by the label:
        # both have the system's button-face colour.
        pane = picture.pixel(picture.width - 60, picture.height - 80)
        face = picture.pixel(picture.width - 200, 40)
        suite.expect("log pane and window face in the button face colour",
                     pane == button_face and face == button_face,
                     f"  log pane {pane}, window face {face}, button face {button_face}")
    print(f"screenshots in {shot_dir}")
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
