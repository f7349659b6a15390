#!/usr/bin/env python3
"""rot-check --set-aside and --restore end to end, on installations that make-demo writes: the
check passes after the set-aside, the restore gives back names, bytes and modification times
(Cyrillic and CJK names among them), a file put back by the player is never overwritten,
--dry-run writes nothing, a process killed while it moves files is mended by --restore, a
hand-made journal moves nothing outside the installation, and a set without its journal is
restored from its folders.

usage: set_aside_e2e.py ROT_CHECK MAKE_DEMO [--wine WINE_RUN] [--group NAME | --list-groups]
"""
import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from check_suite import Suite, add_group_options, chosen_groups  # noqa: E402
from rot_check_e2e import Programs  # noqa: E402

STORE = "RoT-set-aside"
SUCCESS_LINE = " Проверка на соотв. требованиям RoT успешно завершена."
RECHECK_HEADING = "Проверка после перемещения:"


def tree(root):
    """{relative path: (bytes, modification time in ns)} of every file but the store's."""
    files = {}
    for folder, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if os.path.relpath(os.path.join(folder, d), root) != STORE]
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = (f.read(), os.stat(path).st_mtime_ns)
        for name in dirs:
            files[os.path.relpath(os.path.join(folder, name), root) + "/"] = None
    return files


def demo_with_names(p, root):
    p.demo(root, "--layout", "mixed")
    mods = os.path.join(root, "UserMODs")
    for name in ["Мод баланса.h5u", "平衡模组.h5u"]:
        shutil.copy2(os.path.join(mods, "BalanceFix.H5U"), os.path.join(mods, name))
    os.utime(os.path.join(mods, "平衡模组.h5u"), ns=(1_000_000_000, 1_234_567_891_000_000_000))


def round_trip(p, base, suite):
    root = os.path.join(base, "round-trip")
    demo_with_names(p, root)
    before = tree(root)
    status, out = p.check("--set-aside", p.path(root))
    moved = [line for line in out.splitlines() if line.startswith("перемещён: ")]
    suite.expect("set-aside exit 0", status == 0, out + p.last_error)
    suite.expect("set-aside moved four", len(moved) == 4, out)
    recheck = out.split(RECHECK_HEADING + "\n")
    suite.expect("second check after its heading", len(recheck) == 2, out)
    suite.expect("second check passes", SUCCESS_LINE in recheck[-1], out)
    suite.expect("says how to undo",
                 out.rstrip().splitlines()[-1].startswith("Отменить: rot-check --restore "), out)
    suite.expect("cyrillic moved", any("Мод баланса.h5u ->" in line for line in moved), out)
    suite.expect("cjk moved", any("平衡模组.h5u ->" in line for line in moved), out)
    after = tree(root)
    suite.expect("official archives stay", "data/data.pak" in after and "data/texts.pak" in after)
    suite.expect("mod files stay", "UserMODs/RoT_MOD.h5u" in after
                 and "Maps/Realm_of_Tirash.h5m" in after)
    journals = glob.glob(os.path.join(root, STORE, "*", "journal.txt"))
    suite.expect("one journal", len(journals) == 1, str(journals))
    with open(journals[0], "rb") as f:
        journal = f.read().decode("utf-8")
    suite.expect("journal relative to the installation",
                 journal.startswith("rot-check set-aside journal 2\n")
                 and "move\tUserMODs/Мод баланса.h5u\n" in journal
                 and "end\t4\n" in journal and root not in journal, journal)
    status, out = p.check("--restore", p.path(root))
    suite.expect("restore exit 0", status == 0, out + p.last_error)
    suite.expect("restore said", out.count("возвращён: ") == 4, out)
    suite.expect("tree back exactly", tree(root) == before,
                 str(set(tree(root)) ^ set(before)))
    suite.expect("store removed", not os.path.exists(os.path.join(root, STORE)))
    status, out = p.check("--restore", p.path(root))
    suite.expect("no set: exit 2, one line, no log", status == 2 and out == ""
                 and p.last_error.count("\n") == 1 and "возвращать нечего" in p.last_error,
                 out + p.last_error)
    suite.expect("no set: nothing written", not os.path.exists(os.path.join(root, STORE)))
    os.makedirs(os.path.join(root, STORE))
    open(os.path.join(root, STORE, "lock"), "w").close()
    status, out = p.check("--restore", p.path(root))
    suite.expect("only a lock: exit 2, store gone", status == 2
                 and not os.path.exists(os.path.join(root, STORE)), out + p.last_error)


def english_and_dry_run(p, base, suite):
    root = os.path.join(base, "dry")
    demo_with_names(p, root)
    before = tree(root)
    status, out = p.check("--set-aside", "--dry-run", "--lang", "en", p.path(root))
    suite.expect("dry run exit 1", status == 1, out + p.last_error)
    suite.expect("dry run says", out.count("would move: ") == 4, out)
    suite.expect("dry run writes nothing", tree(root) == before
                 and not os.path.exists(os.path.join(root, STORE)))
    status, out = p.check("--set-aside", "-n", p.path(root))
    suite.expect("dry run in Russian", out.count("будет перемещён: ") == 4, out)
    clean = os.path.join(base, "clean")
    p.demo(clean, "--layout", "clean")
    status, out = p.check("--set-aside", "--lang", "en", p.path(clean))
    suite.expect("nothing to set aside", "nothing to set aside" in out and status == 0, out)
    suite.expect("nothing: no store", not os.path.exists(os.path.join(clean, STORE)))
    status, out = p.check("--set-aside", p.path(clean))
    suite.expect("nothing in Russian", "убирать нечего" in out, out)
    status, _ = p.check("--set-aside", "--restore", p.path(clean))
    suite.expect("both options: usage", status == 2)


def put_back(p, base, suite):
    root = os.path.join(base, "put-back")
    demo_with_names(p, root)
    before = tree(root)
    status, out = p.check("--set-aside", p.path(root))
    suite.expect("put back: set aside", status == 0, out + p.last_error)
    mine = os.path.join(root, "UserMODs", "Мод баланса.h5u")
    with open(mine, "wb") as f:
        f.write(b"the player's own")
    status, out = p.check("--restore", "--lang", "en", p.path(root))
    suite.expect("put back: exit 2", status == 2, out + p.last_error)
    suite.expect("put back: named", "Мод баланса.h5u" in p.last_error, p.last_error)
    with open(mine, "rb") as f:
        suite.expect("put back: not overwritten", f.read() == b"the player's own")
    kept = glob.glob(os.path.join(root, STORE, "*", "UserMODs", "Мод баланса.h5u"))
    suite.expect("put back: set keeps its copy", len(kept) == 1)
    os.remove(mine)
    status, out = p.check("--restore", p.path(root))
    suite.expect("put back: then restored", status == 0 and tree(root) == before,
                 out + p.last_error)


def killed(p, base, suite):
    """Killed at some point after its journal reached the disk: --restore mends it, whatever the
    point."""
    for delay in (0.0, 0.02, 0.2):
        root = os.path.join(base, f"killed-{delay}")
        p.demo(root, "--layout", "small", "--extra-mods", "300")
        before = tree(root)
        command = ([p.wine] if p.wine else []) + [p.rot_check, "--set-aside", p.path(root)]
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.time() + 120
        journal = False
        while time.time() < deadline and process.poll() is None and not journal:
            journal = bool(glob.glob(os.path.join(root, STORE, "*", "journal.txt")))
            time.sleep(0.002)
        time.sleep(delay)
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass  # it finished first: the restore must mend a whole run as well
        process.wait()
        suite.expect(f"killed {delay}: journal written", journal)
        status, out = p.check("--restore", p.path(root))
        suite.expect(f"killed {delay}: restore exit 0", status == 0, p.last_error)
        suite.expect(f"killed {delay}: tree back exactly", tree(root) == before,
                     str(sorted(set(tree(root)) ^ set(before))[:10]))
        suite.expect(f"killed {delay}: store removed",
                     not os.path.exists(os.path.join(root, STORE)))


def hostile_journal(p, base, suite):
    """A hand-made journal line naming a file outside the installation moves nothing; without
    its journal, the set is restored from its own folders."""
    root = os.path.join(base, "hostile")
    demo_with_names(p, root)
    before = tree(root)
    victim = os.path.join(base, "victim.txt")
    with open(victim, "w") as f:
        f.write("the machine's own file")
    status, out = p.check("--set-aside", p.path(root))
    suite.expect("hostile: set aside", status == 0, out + p.last_error)
    [journal] = glob.glob(os.path.join(root, STORE, "*", "journal.txt"))
    set_aside = tree(root)
    for line in [p.path(victim), "UserMODs/../../victim.txt", "bin/H5_Game.exe"]:
        with open(journal, "w", encoding="utf-8") as f:
            f.write("rot-check set-aside journal 2\nmove\t" + line + "\n")
        status, out = p.check("--restore", "--lang", "en", p.path(root))
        suite.expect(f"hostile {line!r}: refused", status == 2
                     and "refused at line 2" in p.last_error, out + p.last_error)
        suite.expect(f"hostile {line!r}: nothing moved", tree(root) == set_aside
                     and os.path.exists(victim))
    os.remove(journal)
    status, out = p.check("--restore", "--lang", "en", p.path(root))
    suite.expect("no journal: restored from the set's folders", status == 0
                 and "cannot be used" in out and tree(root) == before, out + p.last_error)
    suite.expect("no journal: store removed", not os.path.exists(os.path.join(root, STORE)))


def names_and_earlier_journals(p, base, suite):
    """What is set aside comes back: on Linux a name with a backslash, and a set whose journal
    of the earlier format names the installation as it was called before a rename."""
    root = os.path.join(base, "earlier")
    p.demo(root, "--layout", "mixed")
    mods = os.path.join(root, "UserMODs")
    if not p.wine:
        shutil.copy2(os.path.join(mods, "BalanceFix.H5U"), os.path.join(mods, "Old\\Patch.h5u"))
    before = tree(root)
    status, out = p.check("--set-aside", p.path(root))
    suite.expect("earlier: set aside", status == 0, out + p.last_error)
    [journal] = glob.glob(os.path.join(root, STORE, "*", "journal.txt"))
    set_folder = os.path.dirname(journal)
    if not p.wine:
        suite.expect("backslash: recorded", "move\tUserMODs/Old\\Patch.h5u\n"
                     in open(journal, encoding="utf-8").read())
    old = os.path.join(base, "renamed-since")
    with open(journal, "w", encoding="utf-8") as f:
        for folder in os.listdir(set_folder):
            if os.path.isdir(os.path.join(set_folder, folder)):
                for name in os.listdir(os.path.join(set_folder, folder)):
                    f.write("move\t" + p.path(os.path.join(old, folder, name)) + "\t"
                            + p.path(os.path.join(set_folder, folder, name)) + "\n")
    status, out = p.check("--restore", "--lang", "en", p.path(root))
    suite.expect("earlier of another place: from the set's folders", status == 0
                 and "names another installation or set" in out and tree(root) == before,
                 out + p.last_error)
    suite.expect("earlier of another place: store removed",
                 not os.path.exists(os.path.join(root, STORE)))


def gates_failed(p, base, suite):
    root = os.path.join(base, "gates")
    p.demo(root, "--layout", "mixed")
    os.remove(os.path.join(root, "UserMODs", "RoT_MOD.h5u"))
    status, out = p.check("--set-aside", "--lang", "en", p.path(root))
    suite.expect("gates: stopped before the scan, nothing moved", status == 1
                 and "stopped before it scanned" in out and "nothing to set aside" not in out
                 and not os.path.exists(os.path.join(root, STORE)), out + p.last_error)


def lock_held_by_another_process_Linux(p, base, suite):
    """The lock is the system's, on an open file: while another process holds it, a run refuses
    and moves nothing; once it is let go, the run goes ahead."""
    if p.wine:
        return
    root = os.path.join(base, "locked")
    p.demo(root, "--layout", "mixed")
    before = tree(root)
    os.makedirs(os.path.join(root, STORE))
    holder = subprocess.Popen(
        [sys.executable, "-c", "import fcntl, sys; f = open(sys.argv[1], 'a'); "
         "fcntl.flock(f, fcntl.LOCK_EX); print('held', flush=True); sys.stdin.read()",
         os.path.join(root, STORE, "lock")], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        holder.stdout.readline()
        status, out = p.check("--set-aside", p.path(root))
        suite.expect("lock held elsewhere: exit 2, nothing moved",
                     status == 2 and tree(root) == before, out + p.last_error)
    finally:
        holder.stdin.close()
        holder.wait(timeout=30)
    status, out = p.check("--set-aside", p.path(root))
    suite.expect("lock let go: the run goes ahead", status == 0, out + p.last_error)


def unix_links_refused(p, base, suite):
    """A Unix link as the store, as a scanned folder or as the set is refused, and nothing moves
    through it: Wine does not report such a link as a reparse point, so the Windows build must
    tell it by the path the folder it holds really has."""
    root = os.path.join(base, "links")
    elsewhere = os.path.join(base, "links-elsewhere")
    p.demo(root, "--layout", "mixed")
    os.makedirs(elsewhere)
    before = tree(root)
    os.symlink(elsewhere, os.path.join(root, STORE))
    status, out = p.check("--set-aside", p.path(root))
    suite.expect("linked store: refused, nothing moved", status != 0 and tree(root) == before
                 and not os.listdir(elsewhere), out + p.last_error)
    os.remove(os.path.join(root, STORE))

    mods = os.path.join(root, "UserMODs")
    os.rename(mods, os.path.join(elsewhere, "UserMODs"))
    os.symlink(os.path.join(elsewhere, "UserMODs"), mods)
    linked = tree(os.path.join(elsewhere, "UserMODs"))
    status, out = p.check("--set-aside", p.path(root))
    suite.expect("linked UserMODs: refused, nothing moved",
                 status != 0 and tree(os.path.join(elsewhere, "UserMODs")) == linked,
                 out + p.last_error)
    os.remove(mods)
    os.rename(os.path.join(elsewhere, "UserMODs"), mods)
    suite.expect("linked UserMODs: the installation as before", tree(root) == before)

    status, out = p.check("--set-aside", p.path(root))
    suite.expect("links: set aside", status == 0, out + p.last_error)
    sets = glob.glob(os.path.join(root, STORE, "2*"))
    suite.expect("links: one set", len(sets) == 1, str(sets))
    set_aside = tree(root)
    moved_set = os.path.join(elsewhere, "set")
    os.rename(sets[0], moved_set)
    os.symlink(moved_set, sets[0])
    held = tree(moved_set)
    status, out = p.check("--restore", p.path(root))
    suite.expect("linked set: refused, nothing moved", status != 0 and tree(root) == set_aside
                 and tree(moved_set) == held, out + p.last_error)
    os.remove(sets[0])
    os.rename(moved_set, sets[0])
    status, out = p.check("--restore", p.path(root))
    suite.expect("links: then restored", status == 0 and tree(root) == before, out + p.last_error)


def linked_installation_Linux(p, base, suite):
    """A game folder that is a link to another disk is set aside and brought back there: the
    folder the player named is taken where it leads, and pinned from then on."""
    if p.wine:
        return
    real = os.path.join(base, "linked-real")
    link = os.path.join(base, "linked-game")
    p.demo(real, "--layout", "mixed")
    os.symlink(real, link)
    before = tree(real)
    status, out = p.check("--set-aside", link)
    suite.expect("linked installation: set aside", status == 0 and tree(real) != before and
                 glob.glob(os.path.join(real, STORE, "2*")), out + p.last_error)
    status, out = p.check("--restore", link)
    suite.expect("linked installation: restored", status == 0 and tree(real) == before,
                 out + p.last_error)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rot_check")
    parser.add_argument("make_demo")
    parser.add_argument("--wine")
    add_group_options(parser)
    args = parser.parse_args()
    p = Programs(args.rot_check, args.make_demo, args.wine)
    chosen = chosen_groups(args, [round_trip, english_and_dry_run, put_back, killed, hostile_journal,
                                   names_and_earlier_journals, gates_failed,
                                   lock_held_by_another_process_Linux, unix_links_refused,
                                   linked_installation_Linux])
    if chosen is None:
        return 0
    suite = Suite()
    with tempfile.TemporaryDirectory() as base:
        for group in chosen:
            group(p, base, suite)
    return suite.finish()

if __name__ == "__main__":
    sys.exit(main())
