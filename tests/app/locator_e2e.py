#!/usr/bin/env python3
"""rot-check finding the installation on Linux, against Wine prefixes that wineboot makes and
keys that `wine reg add` writes there, under a temporary HOME: --list, and no FOLDER with none,
one and several installations. One prefix is made per run; every other prefix is a copy of it.
Exits 77 (skipped) when Wine is not installed.

usage: locator_e2e.py ROT_CHECK MAKE_DEMO
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402

SKIPPED = 77
COMMAND_KEY = r"HKCR\h5c_auto_file\shell\open\command"
USER_COMMAND_KEY = r"HKCU\Software\Classes\h5c_auto_file\shell\open\command"
APP_PATHS_KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\H5_Game.exe"
STEAM_APP = "Heroes of Might and Magic V - Tribes of the East"


class Wine:
    """Wine commands against one prefix at a time, away from the test's output pipes: a
    wineserver that inherited them would hold CTest up until it exits."""

    def __init__(self, scratch):
        self.env = dict(os.environ, WINEDEBUG="-all", HOME=scratch,
                        WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d")

    def run(self, prefix, *args, arch=None):
        env = dict(self.env, WINEPREFIX=prefix)
        if arch:
            env["WINEARCH"] = arch
        done = subprocess.run(list(args), env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=300)
        return done.returncode, done.stdout.decode("cp866", "replace")

    def boot(self, prefix, arch=None):
        status, _ = self.run(prefix, "wineboot", "-i", arch=arch)
        self.stop(prefix)
        return status == 0 and os.path.isfile(os.path.join(prefix, "system.reg"))

    def reg(self, prefix, *args):
        return self.run(prefix, "wine", "reg", *args)

    def stop(self, prefix):
        """Waits until the prefix's server has written the registry files and gone."""
        self.run(prefix, "wineserver", "-w")


class Home:
    def __init__(self, root, rot_check, make_demo):
        self.root = root
        self.path = os.path.join(root, "home")
        os.makedirs(self.path)
        self.rot_check = rot_check
        self.make_demo = make_demo
        self.wine_prefix = None

    def at(self, relative):
        return os.path.join(self.path, relative)

    def game(self, folder):
        done = subprocess.run([self.make_demo, "--layout", "clean", folder], capture_output=True)
        if done.returncode != 0:
            raise RuntimeError(f"make-demo failed: {done.stderr.decode()}")
        return folder

    def run(self, *args):
        env = {k: v for k, v in os.environ.items() if k != "WINEPREFIX"}
        env["HOME"] = self.path
        if self.wine_prefix:
            env["WINEPREFIX"] = self.wine_prefix
        done = subprocess.run([self.rot_check] + list(args), env=env, capture_output=True,
                              timeout=120)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def listing(self):
        status, out, err = self.run("--list")
        return status, [tuple(line.split("\t")) for line in out.splitlines()], err


def windows(path):
    """A path of this system as Wine's z: drive shows it."""
    return "Z:" + path.replace("/", "\\")


def reg_file(prefix, name):
    with open(os.path.join(prefix, name), encoding="ascii", errors="replace") as f:
        return f.read()


def write_keys(wine, prefix, elsewhere, suite):
    """The game's keys as its 32-bit installer leaves them, and what they look like to Wine."""
    command = r'"C:\Games\HoMM5\bin\H5_Game.exe" "%1"'
    wine.reg(prefix, "add", COMMAND_KEY, "/ve", "/t", "REG_SZ", "/d", command, "/f", "/reg:32")
    wine.reg(prefix, "add", APP_PATHS_KEY, "/v", "Path", "/t", "REG_SZ",
             "/d", windows(elsewhere) + r"\bin", "/f", "/reg:32")
    # The Windows build reads the 32-bit view: there the association is, and only there.
    status, out = wine.reg(prefix, "query", COMMAND_KEY, "/ve", "/reg:32")
    suite.expect("wine: the association is in the 32-bit view", status == 0 and command in out,
                 out)
    status, _ = wine.reg(prefix, "query", COMMAND_KEY, "/ve", "/reg:64")
    suite.expect("wine: the association is not in the 64-bit view", status != 0)
    status, out = wine.reg(prefix, "query", APP_PATHS_KEY, "/v", "Path", "/reg:64")
    suite.expect("wine: App Paths is one key for both views", status == 0 and "bin" in out, out)
    wine.stop(prefix)

    system = reg_file(prefix, "system.reg")
    suite.expect("system.reg: a 64-bit prefix", "\n#arch=win64\n" in system)
    suite.expect("system.reg: the association under Classes\\Wow6432Node",
                 "[Software\\\\Classes\\\\Wow6432Node\\\\h5c_auto_file\\\\shell\\\\open\\\\command]"
                 in system)
    suite.expect("system.reg: App Paths of 32-bit programs links to the shared key",
                 "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths]"
                 in system and
                 "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\H5_Game.exe]"
                 in system)


def copy_prefix(template, target):
    """The prefix's registry files and drive links, with an empty drive C: all that the locator
    reads, without the hundreds of megabytes of Windows under drive_c."""
    drive_c = os.path.join(template, "drive_c")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copytree(template, target, symlinks=True,
                    ignore=lambda folder, names: names if folder == drive_c else [])
    return target


def no_installation(home, suite):
    status, lines, _ = home.listing()
    suite.expect("--list with nothing installed", status == 1 and lines == [],
                 f"exit {status} {lines}")
    status, out, err = home.run()
    suite.expect("no FOLDER and nothing installed: exit 2", status == 2 and out == "",
                 f"exit {status}\n{out}{err}")
    for place in ("$WINEPREFIX", "~/.wine", "~/.local/share/Steam/steamapps/libraryfolders.vdf",
                  "~/.var/app/com.valvesoftware.Steam", "~/Games/*",
                  "~/.local/share/bottles/bottles/*"):
        suite.expect(f"no FOLDER and nothing installed: names {place}", place in err, err)


def one_installation(home, template, suite):
    prefix = copy_prefix(template, home.at(".wine"))
    # The registry says C:\Games\HoMM5; Wine finds the folder whatever the case of its names.
    game = home.game(os.path.join(prefix, "drive_c", "games", "homm5"))
    status, lines, err = home.listing()
    suite.expect("--list: one installation in ~/.wine",
                 status == 0 and lines == [(game, "wine-prefix ~/.wine file-association")],
                 f"exit {status} {lines}\n{err}")
    status, out, err = home.run()
    suite.expect("no FOLDER: the one installation is checked",
                 status == 0 and err == f"rot-check: проверяется {game} (найдена: "
                 "wine-prefix ~/.wine file-association)\n" and
                 "успешно завершена" in out, f"exit {status}\n{out}{err}")
    # Mods judged against the installation found give what --game gives.
    mod = os.path.join(home.root, "Mod.h5u")
    with zipfile.ZipFile(mod, "w") as archive:
        archive.writestr("GameMechanics/x.xdb", b"x")
    found = home.run("--mods", mod)
    given = home.run("--mods", "--game", game, mod)
    suite.expect("--mods: the installation found judges as --game does",
                 found[0] == given[0] == 1 and found[1] == given[1] and
                 found[1].startswith("[!!!]  " + mod), f"{found}\n{given}")
    return game


def several_installations(home, template, elsewhere, first_game, suite):
    env_prefix = copy_prefix(template, os.path.join(home.root, "env prefix"))
    env_game = home.game(os.path.join(env_prefix, "drive_c", "Games", "HoMM5"))
    home.wine_prefix = env_prefix
    home.game(elsewhere)

    steam = home.at(".local/share/Steam")
    library = os.path.join(home.root, "Library Two")
    os.makedirs(os.path.join(steam, "steamapps", "common", "Empty Game"))
    # As Steam links its old home to its new one: the same library, searched once.
    os.makedirs(home.at(".steam"))
    os.symlink(steam, home.at(".steam/steam"))
    with open(os.path.join(steam, "steamapps", "libraryfolders.vdf"), "w") as f:
        f.write('"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t\t"label"\t\t""\n'
                '\t\t"contentid"\t\t"5171190424346712044"\n\t\t"totalsize"\t\t"0"\n'
                '\t\t"apps"\n\t\t{\n\t\t\t"228760"\t\t"8400000"\n\t\t}\n\t}\n'
                '\t"1"\n\t{\n\t\t"path"\t\t"%s"\n\t\t"label"\t\t""\n\t\t"apps"\n\t\t{\n'
                '\t\t}\n\t}\n}\n' % (steam, library))
    steam_game = home.game(os.path.join(library, "steamapps", "common", STEAM_APP))
    # A Steam copy may carry the Windows names' other cases.
    os.rename(os.path.join(steam_game, "bin"), os.path.join(steam_game, "Bin"))
    proton = copy_prefix(template, os.path.join(steam, "steamapps", "compatdata", "228760", "pfx"))
    proton_game = home.game(os.path.join(proton, "drive_c", "GAMES", "HoMM5"))
    lutris = copy_prefix(template, home.at("Games/heroes-v"))
    lutris_game = home.game(os.path.join(lutris, "drive_c", "Games", "HoMM5"))
    bottles = copy_prefix(template, home.at(".local/share/bottles/bottles/Heroes"))
    bottles_game = home.game(os.path.join(bottles, "drive_c", "Games", "HoMM5"))

    expected = [
        (env_game, f"wine-prefix {env_prefix} file-association"),
        # Every copy's App Paths names this one folder: it is listed once, first where found.
        (elsewhere, f"wine-prefix {env_prefix} app-paths"),
        (first_game, "wine-prefix ~/.wine file-association"),
        (steam_game, f"steam-library {library}"),
        (proton_game, "proton-prefix ~/.local/share/Steam/steamapps/compatdata/228760/pfx "
                      "file-association"),
        (lutris_game, "lutris-prefix ~/Games/heroes-v file-association"),
        (bottles_game, "bottles-prefix ~/.local/share/bottles/bottles/Heroes file-association"),
    ]
    status, lines, err = home.listing()
    suite.expect("--list: every installation once, in order", status == 0 and lines == expected,
                 f"exit {status}\n" + "\n".join(map(str, lines)) + "\nexpected\n" +
                 "\n".join(map(str, expected)) + "\n" + err)

    status, out, err = home.run()
    suite.expect("no FOLDER with several: the first is checked and the others named",
                 status == 0 and f"проверяется {env_game} (найдена: wine-prefix {env_prefix} "
                 "file-association)" in err and all(game in err for game, _ in expected[1:]) and
                 "rot-check: найдены и другие установки:" in err and
                 "rot-check FOLDER" in err and "--list" in err, f"exit {status}\n{err}")
    status, out, err = home.run("--lang", "en")
    suite.expect("no FOLDER with several, in English: the first is checked and the others named",
                 status == 0 and err.splitlines()[:2] == [
                     f"rot-check: checking {env_game} (found in wine-prefix {env_prefix} "
                     "file-association)", "rot-check: other installations found:"] and
                 err.splitlines()[-1] == "rot-check: to check another one, pass its folder: "
                 "rot-check FOLDER (rot-check --list lists them all)", f"exit {status}\n{err}")

    home.wine_prefix = None
    status, lines, _ = home.listing()
    suite.expect("--list without $WINEPREFIX starts at ~/.wine",
                 status == 0 and lines[0] == (first_game, "wine-prefix ~/.wine file-association")
                 and lines[1] == (elsewhere, "wine-prefix ~/.wine app-paths"),
                 f"{lines}")
    status, _, _ = home.run("--list", first_game)
    suite.expect("--list takes no FOLDER", status == 2)


def registry_views(home, wine, prefix, suite):
    """What a 32-bit program would not see is not found; a user's own class key hides the
    machine's, as HKEY_CLASSES_ROOT merges them on Windows (Debian's Wine 8 itself reads only the
    machine's). Changes the template prefix itself, whose copies are all made by now."""
    home.game(os.path.join(prefix, "drive_c", "Games", "HoMM5"))
    user_game = home.game(os.path.join(prefix, "drive_c", "User Games", "HoMM5"))
    home.wine_prefix = prefix
    command = r'"C:\User Games\HoMM5\bin\H5_Game.exe"'
    wine.reg(prefix, "add", USER_COMMAND_KEY, "/ve", "/t", "REG_SZ", "/d", command, "/f",
             "/reg:32")
    wine.stop(prefix)
    suite.expect("user.reg: the user's classes have no 32-bit node",
                 "[Software\\\\Classes\\\\h5c_auto_file\\\\shell\\\\open\\\\command]" in
                 reg_file(prefix, "user.reg"))
    _, lines, _ = home.listing()
    suite.expect("the user's association comes before the machine's",
                 lines[:1] == [(user_game, f"wine-prefix {prefix} file-association")], f"{lines}")

    wine.reg(prefix, "delete", r"HKCU\Software\Classes\h5c_auto_file", "/f")
    wine.reg(prefix, "delete", r"HKCR\h5c_auto_file", "/f", "/reg:32")
    wine.reg(prefix, "add", COMMAND_KEY, "/ve", "/t", "REG_SZ", "/d",
             r'"C:\Games\HoMM5\bin\H5_Game.exe"', "/f", "/reg:64")
    wine.reg(prefix, "add", APP_PATHS_KEY, "/v", "Path", "/t", "REG_EXPAND_SZ",
             "/d", r"C:\Games\HoMM5\bin", "/f", "/reg:32")
    wine.stop(prefix)
    _, lines, _ = home.listing()
    suite.expect("a 64-bit association and an expandable App Paths are not read",
                 all(prefix not in source for _, source in lines), f"{lines}")
    home.wine_prefix = None


def thirty_two_bit_prefix(home, wine, suite):
    prefix = os.path.join(home.root, "win32")
    if not wine.boot(prefix, arch="win32"):
        suite.skip("32-bit prefix: the association is read", "this Wine cannot make one")
        return
    game = home.game(os.path.join(prefix, "drive_c", "Games", "HoMM5"))
    wine.reg(prefix, "add", COMMAND_KEY, "/ve", "/t", "REG_SZ", "/d",
             r'"C:\Games\HoMM5\bin\H5_Game.exe" "%1"', "/f")
    wine.stop(prefix)
    home.wine_prefix = prefix
    _, lines, _ = home.listing()
    suite.expect("32-bit prefix: the association is read", (game, f"wine-prefix {prefix} "
                 "file-association") in lines, f"{lines}")
    home.wine_prefix = None


def main():
    rot_check, make_demo = sys.argv[1:3]
    if not shutil.which("wine") or not shutil.which("wineboot"):
        print("skipped: Wine is not installed")
        return SKIPPED
    suite = Suite()
    start = time.monotonic()
    with tempfile.TemporaryDirectory() as root:
        wine = Wine(os.path.join(root, "wine-home"))
        os.makedirs(wine.env["HOME"])
        template = os.path.join(root, "template")
        if not wine.boot(template):
            print("wineboot could not make a prefix")
            return 1
        print(f"wineboot: {time.monotonic() - start:.1f} s")
        home = Home(root, rot_check, make_demo)
        elsewhere = os.path.join(root, "Elsewhere", "HoMM5 Gold")
        write_keys(wine, template, elsewhere, suite)
        no_installation(home, suite)
        first_game = one_installation(home, template, suite)
        several_installations(home, template, elsewhere, first_game, suite)
        print(f"keys written, several installations: {time.monotonic() - start:.1f} s")
        registry_views(home, wine, template, suite)
        thirty_two_bit_prefix(home, wine, suite)
        print(f"all: {time.monotonic() - start:.1f} s")
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
