"""End-to-end checks of the installed program on a real X server.

    /usr/bin/python3 kelvarin_e2e.py --kelvarin STAGE/bin/kelvarin --artifacts DIR GROUP

runs one group of checks (see checks.py) on a private desktop: Xvfb, openbox, a session
bus and the accessibility bus. It keeps the group's screenshots and logs in DIR/GROUP
when a check fails and says where; after a clean run it removes them.
"""

import argparse
import os
import shutil
import sys
import time
import traceback

from session import INNER_MARK, Desktop, run_supervised, wait_until

RUN_SECONDS = 240


class Run:
    """What a check gets: a way to start the program, and screenshots kept in one folder."""

    def __init__(self, desktop, binary, folder):
        self.desktop, self.binary, self.folder = desktop, binary, folder
        self.programs = []
        self.shots = 0

    def start(self, arguments=(), log_name="kelvarin.log"):
        from program import Kelvarin
        program = Kelvarin(self.desktop, self.binary, arguments, log_name)
        self.programs.append(program)
        return program

    def shot(self, name):
        from xwindows import Screenshot
        self.shots += 1
        return Screenshot(os.path.join(self.folder, f"{self.shots:02d}-{name}.png"))

    def end_programs(self):
        for program in self.programs:
            program.kill()
        self.programs.clear()


def run_check(run, check):
    started = time.monotonic()
    try:
        check(run)
        outcome = "PASS"
    except Exception as error:
        outcome = "FAIL"
        detail = error if isinstance(error, AssertionError) else traceback.format_exc()
        try:
            run.shot(f"failed-{check.__name__}")
        except Exception as shot_error:
            detail = f"{detail} (no screenshot: {shot_error})"
    finally:
        run.end_programs()
    line = f"{outcome} {check.__name__} ({time.monotonic() - started:.1f} s)"
    print(line if outcome == "PASS" else f"{line}: {detail}", flush=True)
    return outcome == "PASS"


def run_group(binary, folder, group):
    from checks import GROUPS
    import atspi_tree
    import session_checks  # noqa: F401 (its groups join GROUPS)

    with Desktop(folder) as desktop:
        wait_until(atspi_tree.start_registry, 20, "the accessibility registry")
        run = Run(desktop, binary, folder)
        return [run_check(run, check) for check in GROUPS[group]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kelvarin", required=True, help="the installed kelvarin binary")
    parser.add_argument("--artifacts", required=True, help="where failures keep screenshots")
    parser.add_argument("group")
    options = parser.parse_args()

    if INNER_MARK not in os.environ:
        sys.exit(run_supervised([os.path.abspath(__file__), *sys.argv[1:]], RUN_SECONDS))

    folder = os.path.join(os.path.abspath(options.artifacts), options.group)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    try:
        results = run_group(os.path.abspath(options.kelvarin), folder, options.group)
    except Exception:
        traceback.print_exc(file=sys.stdout)
        results = [False]
    if all(results):
        shutil.rmtree(folder)
        print(f"e2e {options.group}: all {len(results)} checks pass")
        return 0
    print(f"e2e {options.group}: {results.count(False)} of {len(results)} checks fail; "
          f"screenshots and logs kept in {folder}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
