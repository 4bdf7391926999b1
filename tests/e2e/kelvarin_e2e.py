# SPDX-License-Identifier: MIT
"""End-to-end checks of the installed program on a real display server.

    /usr/bin/python3 kelvarin_e2e.py --kelvarin STAGE/bin/kelvarin --artifacts DIR \\
        [--display x11|wayland|mutter|orca] [--scale N] GROUP

runs one group of checks (see checks.py) on a private desktop with a session bus and the
accessibility bus: Xvfb and openbox for x11 (the default), sway nested on Xvfb for
wayland, at an output scale of N (1 by default), mutter nested on Xvfb for mutter, and
the X11 session with the Orca screen reader for orca. It keeps the group's screenshots and
logs in DIR/GROUP (DIR/wayland.GROUP, DIR/wayland.GROUP.scaleN) when a check fails and
says where; after a clean run there is no such folder.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

from session import INNER_MARK, run_supervised, wait_until

RUN_SECONDS = 240
E2E_DIR = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77  # CTest counts the group as skipped (SKIP_RETURN_CODE)

# Every group runs on every version of its compositor and screen reader from the oldest
# supported on, a version not named here among them. A group that cannot run with what is
# installed says so as a skip, and why. (display, group or None for all of the display's):
# a function that gives the reason where the group cannot run, else None.


def package_major(package):
    """The major version of an installed Debian package (its epoch left out), None if the
    package is not installed."""
    try:
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                 capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    major = re.match(r"(?:\d+:)?(\d+)", version)
    return int(major.group(1)) if major else None


def mutter_cannot_run():
    """The session runs mutter nested on Xvfb, as one X window there, or, where mutter has
    no nested mode any more (mutter 50), headless with its development kit's viewer on
    Xvfb, which shows mutter's screen through PipeWire (mutter_session.py); input comes
    through XTEST to that Xvfb and the screen is read from there."""
    try:
        options = subprocess.run(["mutter", "--help"], capture_output=True, text=True).stdout
    except OSError:
        return "mutter is not installed"
    if "--nested" in options:
        return None
    version = package_major("mutter")
    if "--devkit" not in options:
        return (f"mutter {version} has neither a nested mode (--nested) nor a development "
                "kit (--devkit), on which the session drives it")
    missing = [name for name, path in DEVKIT_NEEDS if not os.path.exists(path)]
    return (f"mutter {version} has no nested mode, and its development kit, on which the "
            f"session then drives it, lacks packages: {', '.join(missing)}") if missing else None


# What mutter's development kit needs besides mutter: (Debian package, file it installs).
DEVKIT_NEEDS = (
    ("mutter-dev-bin", "/usr/libexec/mutter-devkit"),
    ("pipewire-bin", "/usr/bin/pipewire"),
    ("wireplumber", "/usr/bin/wireplumber"),
    ("mutter-common-bin", "/usr/bin/gdctl"),
)


CANNOT_RUN = {
    ("mutter", None): mutter_cannot_run,
}


class Run:
    """What a check gets: a way to start the program, and screenshots kept in one folder."""

    def __init__(self, session, binary, folder):
        self.session, self.binary, self.folder = session, binary, folder
        self.programs = []
        self.shots = 0

    def start(self, arguments=(), log_name="kelvarin.log", traced=False, cpus=None,
              environment=None):
        from program import Kelvarin
        program = Kelvarin(self.session, self.binary, arguments, log_name, traced, cpus,
                           environment)
        self.programs.append(program)
        return program

    def shot(self, name):
        self.shots += 1
        return self.session.screenshot(os.path.join(self.folder, f"{self.shots:02d}-{name}.png"))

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


def open_session(display, folder, scale):
    if display == "orca":
        from orca_session import OrcaSession
        return OrcaSession(folder)
    if display == "kwin":
        from kwin_session import KWinSession
        return KWinSession(folder)
    if display == "mutter":
        from mutter_session import session_for_installed_mutter
        return session_for_installed_mutter(folder)
    if display == "wayland":
        from wayland_session import WaylandSession
        return WaylandSession(folder, scale)
    from x11_session import X11Session
    return X11Session(folder)


def run_group(binary, folder, display, scale, group):
    from checks import GROUPS
    import atspi_tree
    import session_checks  # noqa: F401 (its groups join GROUPS)

    with open_session(display, folder, scale) as session:
        wait_until(atspi_tree.start_registry, 20, "the accessibility registry")
        run = Run(session, binary, folder)
        return [run_check(run, check) for check in GROUPS[group]
                if session.NAME in check.displays]


def group_folder_name(options):
    name = options.group if options.display == "x11" else f"{options.display}.{options.group}"
    return name if options.scale == 1 else f"{name}.scale{options.scale}"


def install_links(binary, links):
    """What the checks read of an install, as links in a prefix of its own (links): the
    program, and beside it in ../share/applications its desktop entry, the one entry of its
    prefix that runs it. The run copies that prefix, not the install's, which for an
    installed package is all of /usr."""
    prefix = os.path.dirname(os.path.dirname(binary))
    program = os.path.join(links, os.path.relpath(binary, prefix))
    os.makedirs(os.path.dirname(program))
    os.symlink(binary, program)
    applications = os.path.join(prefix, "share", "applications")
    entries = []
    for entry in sorted(glob.glob(os.path.join(applications, "*.desktop"))):
        with open(entry, encoding="utf-8", errors="replace") as lines:
            commands = [line.split("=", 1)[1].split() for line in lines
                        if line.startswith("Exec=")]
        if any(command and os.path.basename(command[0]) == os.path.basename(binary)
               for command in commands):
            entries.append(entry)
    os.makedirs(os.path.join(links, "share", "applications"))
    for entry in entries:
        os.symlink(entry, os.path.join(links, "share", "applications", os.path.basename(entry)))
    return {"binary": program, "entries": entries}


def why_it_cannot_run(options):
    """Why the group cannot run with what is installed, or None where it can."""
    for key in ((options.display, options.group), (options.display, None)):
        if key in CANNOT_RUN:
            return CANNOT_RUN[key]()
    return None


def supervise(options):
    """Runs the group as a supervised run of its own, on private copies of the checks and
    the program (a Wayland run is not root), and keeps its folder only when it fails."""
    reason = why_it_cannot_run(options)
    if reason:
        print(f"e2e {group_folder_name(options)}: skipped: {reason}")
        return SKIPPED
    folder = os.path.join(os.path.abspath(options.artifacts), group_folder_name(options))
    shutil.rmtree(folder, ignore_errors=True)
    inner = ["{e2e}/kelvarin_e2e.py", "--kelvarin", "{kelvarin}", "--artifacts", "{artifacts}",
             "--display", options.display, "--scale", str(options.scale), options.group]
    with tempfile.TemporaryDirectory(prefix="kelvarin-e2e-install-") as links:
        stage = install_links(os.path.abspath(options.kelvarin), links)
        inner[2] = os.path.join("{stage}", os.path.relpath(stage["binary"], links))
        files = {"e2e": E2E_DIR, "stage": links, "artifacts": folder}
        status = run_supervised(inner, RUN_SECONDS, unprivileged=options.display == "wayland",
                                files=files)
    if status != 0:
        print(f"e2e {group_folder_name(options)}: screenshots and logs kept in {folder}")
    return status


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kelvarin", required=True, help="the installed kelvarin binary")
    parser.add_argument("--artifacts", required=True, help="where failures keep screenshots")
    parser.add_argument("--display", choices=("x11", "wayland", "mutter", "kwin", "orca"),
                        default="x11")
    parser.add_argument("--scale", type=int, default=1, help="Wayland output scale")
    parser.add_argument("group")
    options = parser.parse_args()

    if INNER_MARK not in os.environ:
        return supervise(options)

    folder = os.path.abspath(options.artifacts)
    try:
        results = run_group(os.path.abspath(options.kelvarin), folder, options.display,
                            options.scale, options.group)
    except Exception:
        traceback.print_exc(file=sys.stdout)
        results = [False]
    name = group_folder_name(options)
    if all(results):
        print(f"e2e {name}: all {len(results)} checks pass")
        return 0
    print(f"e2e {name}: {results.count(False)} of {len(results)} checks fail")
    return 1


if __name__ == "__main__":
    sys.exit(main())
