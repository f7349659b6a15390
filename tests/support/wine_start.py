"""Wine now and then exits at once, before the program it was given has started: the run fails
having printed nothing at all. The programs under test never fail without saying why, so such a
run under Wine is run once more, and the retry is said on standard error."""
import subprocess
import sys


def run_started(command, wine, **options):
    """subprocess.run, once more when Wine failed silently; wine: whether command runs under it."""
    done = subprocess.run(command, **options)
    captured = options.get("capture_output") or (options.get("stdout") == subprocess.PIPE and
                                                 options.get("stderr") == subprocess.PIPE)
    if wine and captured and done.returncode != 0 and not done.stdout and not done.stderr:
        print(f"RETRY exit {done.returncode} with no output, Wine did not start it: {command}",
              file=sys.stderr, flush=True)
        done = subprocess.run(command, **options)
    return done
