# SPDX-License-Identifier: MIT
"""The screen-reader session: the X11 session (Xvfb with openbox) with the Orca screen
reader listening on the session's accessibility bus, speaking through speech-dispatcher
and espeak-ng into a sound server with a null sink (without a sound server
speech-dispatcher stops answering and Orca freezes). What Orca says is read from its
debug output, written to a terminal that the session holds: Python writes a file that is
a terminal line by line, where it would keep a plain file's lines in blocks until Orca
ends, so every utterance can be read as it is spoken."""

import os
import pty
import re
import threading

from session import expect, wait_until
from x11_session import X11Session

# "12:34:56.789012 - SPEECH OUTPUT: 'Average push button.'{'established': False}"
UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*)' ?\{")
# Orca echoes the keys pressed ("tab ", "space"): lower-case key names (Orca 43 adds a
# blank).
KEY_ECHO = re.compile(r"^[a-z_]+( [a-z_]+)* ?$")
READY_UTTERANCE = "Screen reader on"


def as_heard(utterance):
    """The utterance as its listener hears it, the same from Debian 12's Orca 43 and Debian
    13's Orca 48: without a closing full stop, which is a pause (Orca 43 closes every
    utterance with one, 48 only some), and with a push button's role said "push button"
    (48 says "button"), as atspi_tree.role names it."""
    utterance = re.sub(r"\.?\s*$", "", utterance)
    return re.sub(r"(?<! push) button$", " push button", utterance)


class OrcaSession(X11Session):
    NAME = "orca"
    # A session bus for the programs started, in place of the session's (see
    # late_accessibility_bus.py); None for the session's own.
    program_bus = None

    def program_environment(self, traced=False):
        env = super().program_environment(traced)
        if self.program_bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.program_bus
        return env

    def start(self):
        super().start()
        runtime_dir = os.environ["XDG_RUNTIME_DIR"]
        # The sound server and the screen reader keep their settings here, not in the
        # home of whoever runs the suite.
        home = os.path.join(runtime_dir, "reader-home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.spawn(["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--load=module-null-sink",
                    "--load=module-native-protocol-unix"], "pulseaudio.log", env=env)
        wait_until(lambda: os.path.exists(os.path.join(runtime_dir, "pulse", "native")), 20,
                   "the sound server's socket")
        # In the foreground (--run-single), where speech-dispatcher started on demand would
        # make a process session of its own and outlive the run.
        speech_socket = os.path.join(runtime_dir, "speech-dispatcher", "speechd.sock")
        os.makedirs(os.path.dirname(speech_socket), exist_ok=True)
        self.spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                    "--communication-method", "unix_socket", "--socket-path", speech_socket],
                   "speech-dispatcher.log", env=env)
        wait_until(lambda: os.path.exists(speech_socket), 20, "speech-dispatcher's socket")
        env["PATH"] = os.pathsep.join([blind_process_search(runtime_dir), env["PATH"]])
        self.reader = Reader(self, env)
        wait_until(lambda: READY_UTTERANCE in self.reader.heard(), 30,
                   f"Orca to say {READY_UTTERANCE!r}")

    def heard(self, since=0):
        """What Orca has said since the mark, without its echo of the keys pressed."""
        return self.reader.heard(since)

    def mark(self):
        """A mark for heard(): what is said from now on."""
        return self.reader.count()

    def wait_to_hear(self, utterances, since, what):
        """Waits until Orca has said utterances, in this order (other things between them),
        since the mark; returns all it said since. An utterance may be a tuple of the ways
        of saying one thing, any of which will do."""
        def said_in_order(heard):
            position = 0
            for utterance in utterances:
                found = [heard.index(way, position) for way in ways_of_saying(utterance)
                         if way in heard[position:]]
                if not found:
                    return False
                position = min(found) + 1
            return True
        return self._wait_until_said(said_in_order, f"{utterances}", since, what)

    def wait_to_hear_together(self, utterances, since, what):
        """Waits until Orca has said utterances one right after the other since the mark, with
        nothing between them; returns all it said since. An utterance may be a tuple of the
        ways of saying one thing, as for wait_to_hear."""
        ways = [ways_of_saying(utterance) for utterance in utterances]

        def said_together(heard):
            return any(all(said in way for said, way in zip(heard[i:], ways))
                       for i in range(len(heard) - len(ways) + 1))
        return self._wait_until_said(said_together, f"{utterances} together", since, what)

    def _wait_until_said(self, said, told, since, what):
        """What Orca has said since the mark, once said(it) holds; a failed check that tells
        what it did say, where it does not in time."""
        def heard_so():
            heard = self.heard(since)
            return heard if said(heard) else None
        try:
            return wait_until(heard_so, 10, what)
        except AssertionError:
            expect(False, f"Orca did not say {told} ({what}); it said {self.heard(since)}")


def ways_of_saying(utterance):
    """The ways of saying one thing: a tuple of them, or the utterance alone."""
    return utterance if isinstance(utterance, tuple) else (utterance,)


def blind_process_search(runtime_dir):
    """A folder whose pgrep finds nothing. Orca looks for other Orcas of the same user with
    pgrep, machine-wide: it refuses to start beside one, and --replace kills them all, the
    screen reader of the desktop the suite runs on and those of other runs of this group
    among them. The session's Orca is the only one on its buses, so it need not look."""
    folder = os.path.join(runtime_dir, "reader-bin")
    os.makedirs(folder, exist_ok=True)
    search = os.path.join(folder, "pgrep")
    with open(search, "w", encoding="utf-8") as script:
        script.write("#!/bin/sh\nexit 1\n")  # pgrep's status for "no process matched"
    os.chmod(search, 0o755)
    return folder


class Reader:
    """Orca, writing its debug output to a terminal that a thread reads line by line."""

    def __init__(self, session, env):
        controller, terminal = pty.openpty()
        self._lines = []
        self._lock = threading.Lock()
        self._log = open(os.path.join(session.log_dir, "orca-debug.log"), "w", encoding="utf-8")
        self.process = session.spawn(
            ["orca", "--debug-file", os.ttyname(terminal)], "orca.log", env=env)
        self._terminal = terminal  # kept open: a terminal with no side open cannot be written
        threading.Thread(target=self._read, args=(controller,), daemon=True).start()

    def _read(self, controller):
        pending = b""
        while True:
            try:
                chunk = os.read(controller, 65536)
            except OSError:  # the reader has ended and the terminal closed
                break
            if not chunk:
                break
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self._lock:
                for line in lines:
                    text = line.decode("utf-8", errors="replace").rstrip("\r")
                    self._log.write(text + "\n")
                    if (spoken := UTTERANCE.search(text)) and not KEY_ECHO.match(spoken.group(1)):
                        self._lines.append(as_heard(spoken.group(1)))
                self._log.flush()  # all of it kept, however the session ends
        os.close(controller)

    def count(self):
        with self._lock:
            return len(self._lines)

    def heard(self, since=0):
        with self._lock:
            return self._lines[since:]
