# SPDX-License-Identifier: MIT
"""A private desktop for one run of the end-to-end checks.

The supervisor gives the run a fresh XDG_RUNTIME_DIR and its own session bus
(dbus-run-session), runs it in a process session of its own and, once it has ended or
timed out, ends by process id whatever is still left in that session: the display
servers, the window manager, the program and the accessibility services the bus started
on demand. A run that must not be root (the Wayland compositor refuses to) runs as an
unprivileged user, on copies of the checks and the program in its runtime directory, so
that no part of the build tree needs to be open to that user. Inside, Desktop starts Xvfb
on a display number of its own choosing (-displayfd), and the sessions (x11_session.py,
wayland_session.py) what runs on it; every process started is taken down again, even
when a check fails.
"""

import ctypes
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

INNER_MARK = "KELVARIN_E2E_INNER"
POLL_SECONDS = 0.05


class CheckFailed(AssertionError):
    pass


def wait_until(probe, timeout, what):
    """Polls probe until it returns something true, and returns that; fails at the deadline."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except CheckFailed:
            raise
        except Exception as error:  # the thing probed may not exist yet
            last = f"{type(error).__name__}: {error}"
        else:
            if last:
                return last
        if time.monotonic() >= deadline:
            raise CheckFailed(f"waited {timeout} s for {what}; last seen: {last!r}")
        time.sleep(POLL_SECONDS)


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


# --- Supervisor: the run's environment and the sweep afterwards -------------------------

UNPRIVILEGED_USER = 65534  # nobody, for runs that must not be root


def run_supervised(argv, timeout, unprivileged=False, files=None):
    """Runs argv again inside dbus-run-session with a clean environment; returns its status.

    With unprivileged, a root run becomes UNPRIVILEGED_USER. files maps names to paths
    that the run reads (copied into its runtime directory, where argv names them as
    {name}); the folder {artifacts} is where the run keeps what it leaves, and it is
    copied to files["artifacts"] when the run fails."""
    files = files or {}
    become_subreaper()
    # Stopped from outside, the sweep below still runs.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    runtime_dir = tempfile.mkdtemp(prefix="kelvarin-e2e-runtime-")
    user = UNPRIVILEGED_USER if unprivileged and os.geteuid() == 0 else None
    places = private_copies(runtime_dir, files, user)
    argv = [argument.format(**places) for argument in argv]
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                          "AT_SPI_BUS_ADDRESS", "XAUTHORITY", "SESSION_MANAGER", "SWAYSOCK")
           and not key.startswith("QT_")}
    env.update({
        INNER_MARK: "1",
        "XDG_RUNTIME_DIR": runtime_dir,
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    })
    if user is not None:
        env["HOME"] = runtime_dir  # the user's own has no home; caches go here
        os.chown(runtime_dir, user, user)
    # The buses' chatter on standard error is shown only when the run fails.
    errors = tempfile.TemporaryFile(dir=runtime_dir)
    child = subprocess.Popen(["dbus-run-session", "--", sys.executable, *argv], env=env,
                             start_new_session=True, stdin=subprocess.DEVNULL, stderr=errors,
                             **({} if user is None else
                                {"user": user, "group": user, "extra_groups": []}))
    status = None
    try:
        status = child.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        print(f"e2e: the run took longer than {timeout} s and is stopped", flush=True)
        status = 124
    finally:
        end_session_processes(child.pid)
        child.wait()
        reap_orphans()
        if status != 0:
            errors.seek(0)
            sys.stdout.write(errors.read().decode(errors="replace"))
            if "artifacts" in files:
                shutil.copytree(places["artifacts"], files["artifacts"], dirs_exist_ok=True)
        errors.close()
        shutil.rmtree(runtime_dir, ignore_errors=True)
    return status


def private_copies(runtime_dir, files, user):
    """Copies each of files into runtime_dir, owned by user (when not None); returns where."""
    places = {}
    for name, path in files.items():
        place = os.path.join(runtime_dir, name)
        if name == "artifacts":
            os.makedirs(place)
        elif os.path.isdir(path):
            shutil.copytree(path, place, ignore=shutil.ignore_patterns("__pycache__"))
        else:
            os.makedirs(place)
            place = shutil.copy2(path, place)
        if user is not None:
            folder = os.path.join(runtime_dir, name)
            for entry in [folder, *glob.glob(os.path.join(folder, "**"), recursive=True)]:
                os.chown(entry, user, user)
        places[name] = place
    return places


def become_subreaper():
    """Orphans of the run (services the bus started, for one) become this process's
    children rather than init's, so that they are reaped here once ended."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def reap_orphans():
    try:
        while os.waitpid(-1, os.WNOHANG)[0]:
            pass
    except ChildProcessError:
        pass


def session_processes(session_id):
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        # After the command's closing parenthesis: state, ppid, pgrp, session.
        if int(fields[3]) == session_id and fields[0] != b"Z":
            pids.append(int(entry))
    return pids


def end_session_processes(session_id):
    for sig, grace in ((signal.SIGTERM, 2.0), (signal.SIGKILL, 2.0)):
        pids = session_processes(session_id)
        if not pids:
            return
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + grace
        while session_processes(session_id) and time.monotonic() < deadline:
            time.sleep(POLL_SECONDS)


# --- Inside: the X server, the window manager and the processes started ----------------

class Desktop:
    """Xvfb on a display of its own, and every process started: all ended in close().
    A session (x11_session.py, wayland_session.py) starts its own servers in start()."""

    SCREEN = (1280, 1024)  # in logical pixels

    def __init__(self, log_dir):
        self.log_dir = log_dir
        self.processes = []
        self.display = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        self._start_x_server()

    def spawn(self, argv, log_name, **kwargs):
        log = open(os.path.join(self.log_dir, log_name), "wb")
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, **kwargs)
        log.close()
        process.log_path = os.path.join(self.log_dir, log_name)
        self.processes.append(process)
        return process

    def end(self, process, grace=3.0):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=grace)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def close(self):
        for process in reversed(self.processes):
            self.end(process)
        self.processes.clear()

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        width, height = self.screen_in_device_pixels()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
                   "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()  # written once the server takes clients
        expect(number.isdigit(), f"Xvfb gave no display number (see {self.processes[-1].log_path})")
        self.display = f":{number}"
        self.x_server = self.processes[-1]
        os.environ["DISPLAY"] = self.display

    def screen_in_device_pixels(self):
        return self.SCREEN

    def lose_display(self):
        """Kills the server the program's windows are on, as a crash of it would end it."""
        self.display_server().kill()
        self.display_server().wait()

    def display_server(self):
        return self.x_server


def run_tool(argv, check=True):
    """Runs one of the X tools and returns what it printed."""
    result = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=20)
    if check and result.returncode != 0:
        raise CheckFailed(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout
