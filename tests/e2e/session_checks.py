# SPDX-License-Identifier: MIT
"""Checks of what the program starts, writes and prints around its window: a session
without a bus, no display at all, and a whole session under strace. Each starts the
installed program itself, with the environment the case needs."""

import os
import pwd
import re
import resource
import shutil
import signal
import subprocess
import tempfile

from checks import BOXES_OF, alt_f4, check, run_command_by_mouse
from program import BUTTONS, START_SECONDS, WINDOW_TITLE, Kelvarin
from session import CheckFailed, expect, run_tool, wait_until

CLOSE_SECONDS = 10
FAILED_START_SECONDS = 30


class StartedProgram(Kelvarin):
    """The installed program, started with an environment of the check's choosing and
    perhaps under a wrapper (strace); the accessibility tree is waited for only where
    the program has a bus to reach it through."""

    def __init__(self, run, log_name, env=None, wrapper=(), accessible=True):
        self.session, self.binary = run.session, run.binary
        self.process = run.session.spawn([*wrapper, run.binary], log_name, env=env)
        run.programs.append(self)
        self.pid = wait_until(self._program_pid, START_SECONDS, "the program's process") \
            if wrapper else self.process.pid
        self.window = wait_until(self._main_window, START_SECONDS,
                                 f"a window titled {WINDOW_TITLE!r}")
        self.app = wait_until(self._registered_app, START_SECONDS,
                              "the program's four buttons on the accessibility bus") \
            if accessible else None

    def _program_pid(self):
        """The wrapper's child, once it runs the program."""
        self._expect_running()
        with open(f"/proc/{self.process.pid}/task/{self.process.pid}/children") as children:
            for pid in children.read().split():
                if os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(self.binary):
                    return int(pid)
        return None

    def run_each_command_seen_through_x(self):
        """Every button clicked once and each of its boxes dismissed with Return, seen
        through X alone."""
        for name in BUTTONS:
            self.wait_until_focused(self.window, "the main window")
            self.click_button(name)
            for _ in BOXES_OF[name]:
                boxes = wait_until(self.box_windows, 10, f"a box of {name}")
                self.dismiss_box(boxes[0])

    def end_by_closing(self):
        status = self.close_and_wait(lambda window: alt_f4(self), CLOSE_SECONDS)
        expect(status == 0,
               f"the program ended with status {status}, having written {self.output()!r}")
        expect(not self.output(), f"the program wrote {self.output()!r}")


def environment_without(*names, **values):
    env = {key: value for key, value in os.environ.items() if key not in names}
    env.update(values)
    return env


def private_folder(run, name):
    folder = tempfile.mkdtemp(prefix=f"kelvarin-{name}-", dir=run.folder)
    os.chmod(folder, 0o700)
    return folder


def runtime_folder():
    """A runtime folder of the program's own, inside the run's (which the supervisor
    removes), where a socket's path stays well inside the length a socket address holds."""
    return tempfile.mkdtemp(prefix="program-", dir=os.environ["XDG_RUNTIME_DIR"])


def processes_with(variable, value):
    """Processes, by id and command line, whose environment holds variable=value."""
    wanted = f"{variable}={value}".encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if wanted not in environ.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                found[int(entry)] = cmdline.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
    return found


def end_strays(run, home):
    """Ends the run's programs, then whatever else still runs with this home and returns
    it: a bus started on the program's behalf leaves the desktop's process session, so
    the desktop would not end it."""
    run.end_programs()
    strays = processes_with("HOME", home)
    for pid in strays:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return strays


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, dirs, files in os.walk(folder) for name in dirs + files)


def expect_system_font_cache_current(run):
    """fontconfig caches a font folder anew under HOME, for any program that reads the
    fonts, where the system's cache of it is out of date. fc-list, fontconfig's own,
    shows whether this machine makes every program write so, which would otherwise be
    laid at the program's door."""
    home = private_folder(run, "fc-list-home")
    subprocess.run(["fc-list"], env=environment_without(HOME=home), stdout=subprocess.DEVNULL,
                   check=True, timeout=60)
    expect(not files_under(home),
           f"the system font cache is out of date: fc-list writes {files_under(home)} under "
           "HOME, as any program that reads the fonts would (`fc-cache -s` as root renews it)")


# --- Without a session bus ------------------------------------------------------------

@check("nobus")
def without_a_session_bus_nothing_is_started_or_written(run):
    expect_system_font_cache_current(run)
    home = private_folder(run, "home")
    runtime_dir = runtime_folder()
    env = environment_without("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                              HOME=home, XDG_RUNTIME_DIR=runtime_dir)
    try:
        program = StartedProgram(run, "nobus.log", env=env, accessible=False)
        program.run_each_command_seen_through_x()
        program.end_by_closing()
    finally:
        strays = end_strays(run, home)
    expect(not strays, f"still running after the program ended: {strays}")
    expect(not files_under(home), f"written under HOME: {files_under(home)}")
    expect(not files_under(runtime_dir), f"written under XDG_RUNTIME_DIR: {files_under(runtime_dir)}")


@check("nobus")
def the_standard_bus_socket_is_used_where_it_exists(run):
    expect_system_font_cache_current(run)
    home = private_folder(run, "home")
    runtime_dir = runtime_folder()
    address = f"unix:path={runtime_dir}/bus"
    run.session.spawn(["dbus-daemon", "--session", "--nofork", f"--address={address}"],
                      "socket-bus.log")
    wait_until(lambda: os.path.exists(f"{runtime_dir}/bus"), 10, "the bus at XDG_RUNTIME_DIR/bus")
    env = environment_without("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                              HOME=home, XDG_RUNTIME_DIR=runtime_dir)
    try:
        program = StartedProgram(run, "kelvarin.log", env=env, accessible=False)
        wait_until(lambda: program.pid in bus_client_pids(address), 10,
                   "the program among the clients of the bus at XDG_RUNTIME_DIR/bus")
        program.end_by_closing()
    finally:
        strays = end_strays(run, home)
    expect(not strays, f"still running after the program ended: {strays}")
    expect(not files_under(home), f"written under HOME: {files_under(home)}")


@check("nobus")
def a_link_to_a_bus_socket_starts_no_bus(run):
    """$XDG_RUNTIME_DIR/bus a link to a live socket of the user's: the bus library does not
    take it, so the program goes without a bus rather than have one started for it."""
    expect_system_font_cache_current(run)
    home = private_folder(run, "home")
    runtime_dir = runtime_folder()
    run.session.spawn(["dbus-daemon", "--session", "--nofork",
                       f"--address=unix:path={runtime_dir}/real-bus"], "linked-bus.log")
    wait_until(lambda: os.path.exists(f"{runtime_dir}/real-bus"), 10, "the bus's socket")
    os.symlink(f"{runtime_dir}/real-bus", f"{runtime_dir}/bus")
    env = environment_without("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                              HOME=home, XDG_RUNTIME_DIR=runtime_dir)
    try:
        program = StartedProgram(run, "linked-bus-program.log", env=env, accessible=False)
        program.end_by_closing()
    finally:
        strays = end_strays(run, home)
    expect(not strays, f"still running after the program ended: {strays}")
    expect(not files_under(home), f"written under HOME: {files_under(home)}")


def bus_client_pids(address):
    """The process ids of the bus's clients; a client gone between the two calls is left out."""
    def call(method, *arguments):
        return run_tool(["dbus-send", f"--bus={address}", "--print-reply",
                         "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                         f"org.freedesktop.DBus.{method}", *arguments], check=False)
    pids = set()
    for name in re.findall(r'string "(:[^"]+)"', call("ListNames")):
        reply = call("GetConnectionUnixProcessID", f"string:{name}")
        pids.update(int(pid) for pid in re.findall(r"uint32 (\d+)", reply))
    return pids


# --- Without a display ------------------------------------------------------------------

def unused_display():
    """A display number no X server here has taken."""
    for number in range(400, 500):
        if not any(os.path.exists(path) for path in (f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise CheckFailed("no unused display number between 400 and 499")


def broken_plugin_library(run):
    """A folder holding an empty libxcb-icccm.so.4, which the toolkit's X11 platform plugin
    needs: named in LD_LIBRARY_PATH, the plugin is found but fails to load."""
    folder = private_folder(run, "broken-library")
    open(os.path.join(folder, "libxcb-icccm.so.4"), "wb").close()
    return folder


def no_display_cases(run):
    """(what, environment changes, the status expected, the program's line expected or
    None where the toolkit ends the program itself, text the toolkit's diagnosis before
    that line holds or None)."""
    dead = unused_display()
    here = run.session.display
    unset = "kelvarin: cannot open a display: no X11 or Wayland display is available " \
            "(DISPLAY and WAYLAND_DISPLAY are unset)"
    on_x11 = f"kelvarin: cannot open a display: the toolkit could not start on the X11 " \
             f"display \"{{}}\" (DISPLAY), and WAYLAND_DISPLAY is unset"
    aborted = -signal.SIGABRT
    # A count of warnings that the toolkit does not reach before its fatal message: more
    # than the lines it prints before the program's own line. Qt 6.4 warns once without
    # a display, Qt 6.8 twice (it adds a hint about xcb-cursor).
    plain = subprocess.run([run.binary], env=environment_without(
        "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_FATAL_WARNINGS"),
        preexec_fn=no_core_files, stdin=subprocess.DEVNULL, capture_output=True, text=True,
        timeout=FAILED_START_SECONDS).stderr.splitlines()
    unreached = str(plain.index(unset) + 1 if unset in plain else len(plain) + 1)
    return [
        ("no display variable", {}, 1, unset, 'platform plugin "xcb"'),
        ("a display that does not answer", {"DISPLAY": dead}, 1, on_x11.format(dead),
         'platform plugin "xcb"'),
        ("an unknown platform", {"DISPLAY": here, "QT_QPA_PLATFORM": "nosuchplatform"}, 1,
         "kelvarin: cannot open a display: the platform \"nosuchplatform\" named by "
         f"QT_QPA_PLATFORM could not be started (DISPLAY is \"{here}\", WAYLAND_DISPLAY is unset)",
         'platform plugin "nosuchplatform"'),
        ("a platform plugin that fails to load",
         {"DISPLAY": here, "LD_LIBRARY_PATH": broken_plugin_library(run)}, 1, on_x11.format(here),
         'platform plugin "xcb"'),
        ("a platform plugin that fails to load, QT_DEBUG_PLUGINS=1",
         {"DISPLAY": here, "LD_LIBRARY_PATH": broken_plugin_library(run), "QT_DEBUG_PLUGINS": "1"},
         1, on_x11.format(here), "libxcb-icccm.so.4"),
        # Warnings made fatal end the program at the one the toolkit counts to, after
        # saying it, as the toolkit means them to.
        ("no display, QT_FATAL_WARNINGS=1", {"QT_FATAL_WARNINGS": "1"}, aborted, None, "display"),
        ("no display, QT_FATAL_WARNINGS=yes", {"QT_FATAL_WARNINGS": "yes"}, aborted, None,
         "display"),
        (f"no display, QT_FATAL_WARNINGS={unreached}", {"QT_FATAL_WARNINGS": unreached}, 1,
         unset, 'platform plugin "xcb"'),
    ]


def allow_core_files():
    # As large as the run's hard limit allows: only root may raise that.
    hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def no_core_files():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def no_display_faults(what, result, status, line, diagnosis):
    """How the run's end differs from what the case expects: the toolkit's messages as
    it prints them, then the program's line (perhaps followed by the toolkit's list of
    platforms), and never the toolkit's advice to reinstall the program."""
    said = result.stderr.splitlines()
    faults = []
    if result.returncode != status:
        faults.append(f"exit status {result.returncode}, not {status}")
    toolkit = said[:said.index(line)] if line in said else said
    if line is not None and line not in said:
        faults.append(f"no line {line!r}")
    elif line is not None:
        after = said[said.index(line) + 1:]
        if any(not text.startswith("Available platform plugins are:") for text in after):
            faults.append(f"after the program's line: {after}")
    if not any(diagnosis in text for text in toolkit):
        faults.append(f"no toolkit message holding {diagnosis!r} before the program's line")
    if any("Reinstalling" in text for text in said):
        faults.append("the toolkit's advice to reinstall is printed")
    if result.stdout:
        faults.append(f"wrote {result.stdout!r} on standard output")
    return [f"{what}: {fault} (standard error: {said})" for fault in faults]


@check("nodisplay")
def without_a_display_the_toolkits_diagnosis_then_one_line_and_status_1(run):
    faults = []
    for what, changes, status, line, diagnosis in no_display_cases(run):
        scratch = private_folder(run, "scratch")
        env = environment_without("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                  "XDG_SESSION_TYPE", "QT_FATAL_WARNINGS", **changes)
        result = subprocess.run([run.binary], env=env, cwd=scratch,
                                preexec_fn=allow_core_files if status == 1 else no_core_files,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=FAILED_START_SECONDS)
        faults += no_display_faults(what, result, status, line, diagnosis)
        if files_under(scratch):
            faults.append(f"{what}: left {files_under(scratch)} in its working folder")
        shutil.rmtree(scratch)
    expect(not faults, "; ".join(faults))


# --- A whole session, quiet ----------------------------------------------------------------

# System calls that change the file system whenever they succeed, and the flags that make
# an open one that writes or creates.
CHANGING_CALLS = {
    "creat", "mkdir", "mkdirat", "rmdir", "rename", "renameat", "renameat2", "unlink",
    "unlinkat", "link", "linkat", "symlink", "symlinkat", "mknod", "mknodat", "truncate",
    "chmod", "fchmodat", "chown", "lchown", "fchownat", "utime", "utimes", "utimensat",
    "futimesat", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
}
OPEN_CALLS = {"open", "openat", "openat2"}
WRITING_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")
TRACED_CALLS = "%file,bind"
CALL_LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)$")


def file_changes(trace_path):
    """The successful calls in an strace log (-f -z) that write to or create a file."""
    changes = []
    with open(trace_path, encoding="utf-8", errors="replace") as trace:
        for line in trace:
            match = CALL_LINE.match(line)
            if not match:
                continue
            name, arguments = match.group(2), match.group(3)
            if name in CHANGING_CALLS or \
                    (name in OPEN_CALLS and WRITING_FLAGS.search(arguments)) or \
                    (name == "bind" and 'sun_path="' in arguments and 'sun_path=@' not in arguments):
                changes.append(line.strip())
    return changes


def strace_writing_to(trace_path):
    """strace over the program and its children, logging only the calls that succeed."""
    return ["strace", "-f", "-qq", "-z", "-e", f"trace={TRACED_CALLS}", "-o", trace_path]


def traced_environment(*names, **values):
    """The environment for a program under strace. A sanitized build's leak checker cannot
    work under ptrace and would fail the run, so it is left out there; the sanitizer
    build's other checks look for leaks."""
    asan_options = os.environ.get("ASAN_OPTIONS", "")
    return environment_without(*names, **values,
                               ASAN_OPTIONS=f"{asan_options}:detect_leaks=0".lstrip(":"))


@check("quiet")
def a_whole_session_writes_and_prints_nothing(run):
    trace_path = os.path.join(run.folder, "strace.log")
    program = StartedProgram(run, "kelvarin.log", env=traced_environment(),
                             wrapper=strace_writing_to(trace_path))
    for name in BUTTONS:
        program.wait_until_focused(program.window, "the main window")
        run_command_by_mouse(program, name)
    status = program.close_and_wait(lambda window: alt_f4(program), CLOSE_SECONDS)
    expect(status == 0, f"the program (under strace) ended with status {status}")
    changes, output = file_changes(trace_path), program.output()
    expect(not changes and not output,
           f"the session wrote to the file system: {changes}; and printed: {output!r}")


@check("quiet")
def without_a_runtime_folder_only_the_toolkits_own_is_made_and_said(run):
    """What the man page says of a session without XDG_RUNTIME_DIR: Debian 12's toolkit
    looks there at start for the mark of a sandbox, so it makes a folder of its own under
    the temporary folder and says so; Debian 13's looks for the mark elsewhere and does
    neither. Either way nothing else is written or printed."""
    temporary = private_folder(run, "tmp")
    trace_path = os.path.join(run.folder, "strace-no-runtime.log")
    program = StartedProgram(run, "kelvarin-no-runtime.log",
                             env=traced_environment("XDG_RUNTIME_DIR", TMPDIR=temporary),
                             wrapper=strace_writing_to(trace_path))
    run_command_by_mouse(program, "Format")
    status = program.close_and_wait(lambda window: alt_f4(program), CLOSE_SECONDS)
    expect(status == 0, f"the program (under strace) ended with status {status}")
    folder = f"{temporary}/runtime-{pwd.getpwuid(os.geteuid()).pw_name}"
    changes = [re.sub(r"^\d+\s+", "", line) for line in file_changes(trace_path)]
    said = f"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '{folder}'\n"
    made_and_said = ([f'mkdir("{folder}", 0700) = 0'], said)
    expect((changes, program.output()) in (made_and_said, ([], "")),
           f"without XDG_RUNTIME_DIR the changes were {changes} and it printed "
           f"{program.output()!r}: neither {made_and_said} nor nothing at all")
