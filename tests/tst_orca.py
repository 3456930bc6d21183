#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca, the screen reader, says of the kalam window.

Starts the real program on a copy of the sample database in a private X
server with a private D-Bus session, the accessibility bus and a
speech-dispatcher of its own that speaks into a null sound device; then Orca,
whose debug log goes to a terminal so that each line arrives as it is
written. Each step of STEPS types its keys with xdotool and then checks the
lines Orca spoke ("SPEECH OUTPUT: ...") for what must be said and for what
must not.

Usage: tst_orca.py PROGRAM DATABASE
The X display is OSTRAVEL_DISPLAY when set, else a free one. Every process it
starts is ended by its id; every wait has a deadline. Exit code 0 when every
step holds, 1 when one fails, 77 (skipped) when Orca or another tool is missing.
"""

import os
import pty
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

from tst_atspi import Failure, check, Session as BusSession, program_output

SKIP = 77
RUN_SECONDS = 240
TOOLS = ["Xvfb", "dbus-daemon", "xdotool", "xprop", "orca", "speech-dispatcher"]
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SPEECHD_CONFIG = "/etc/speech-dispatcher"
WINDOW_TITLE = "Talvenor ماه رمضان"

FILTER_NAME = "جستجو"
GRID_NAME = "عنوان پرسش ها"
QUESTION_NAME = "پرسش"
ANSWER_NAME = "پاسخ"
COUNT_CAPTION = "تعداد رکورد هاي يافت شده"


class Speech:
    """The lines Orca speaks, read from its debug log as they come."""

    # "SPEECH OUTPUT: 'text' {voice}" or "SPEECH OUTPUT: 'text'"; the text may hold quotes.
    PATTERN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\s*\{.*\})?\s*$")

    def __init__(self, fd):
        self.lines = []
        self.raw = []
        self.lock = threading.Lock()
        self.fd = fd
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *whole, pending = pending.split(b"\n")
            for line in whole:
                with self.lock:
                    self.raw.append(line.decode("utf-8", "replace"))
                found = self.PATTERN.search(line.decode("utf-8", "replace"))
                if found:
                    with self.lock:
                        self.lines.append(found.group(1))

    def mark(self):
        with self.lock:
            return len(self.lines)

    def since(self, mark):
        with self.lock:
            return self.lines[mark:]


class Session(BusSession):
    """Private X server (started as the accessibility test starts it), buses,
    speech, the program and Orca."""

    def __init__(self, database):
        self.folder = tempfile.mkdtemp(prefix="ostravel-orca-")
        self.database = os.path.join(self.folder, "kalam.mdb")
        shutil.copy(database, self.database)
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        # Without a sound card speech-dispatcher's sound output blocks and Orca
        # falls silent after its first words: speak into nothing.
        with open(os.path.join(home, ".asoundrc"), "w") as asound:
            asound.write("pcm.!default { type null }\n")
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory",
                        XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local"),
                        LC_ALL="C.UTF-8", LANGUAGE="", NO_AT_BRIDGE="0")
        for inherited in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                          "SPEECHD_ADDRESS", "PULSE_SERVER"):
            self.env.pop(inherited, None)
        self.processes = []

    def log(self, name):
        return open(os.path.join(self.folder, name), "w")

    def start_buses(self):
        socket = os.path.join(self.folder, "session-bus")
        self.start(["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket
        self.wait_for(lambda: os.path.exists(socket), "the session bus")
        self.start([BUS_LAUNCHER, "--launch-immediately"], stdout=self.log("a11y-bus.log"),
                   stderr=subprocess.STDOUT)

        def answered():
            return subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=2000",
                                   "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                  env=self.env, capture_output=True, timeout=5).returncode == 0
        self.wait_for(answered, "the accessibility bus", 20)

    # Debian's speech-dispatcher speaks through PulseAudio, which is not here:
    # its own configuration, through ALSA (into the null device above).
    def start_speech(self):
        socket = os.path.join(self.folder, "speechd.sock")
        config = os.path.join(self.folder, "speech-dispatcher")
        shutil.copytree(SPEECHD_CONFIG, config)
        with open(os.path.join(config, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "alsa"\n')
        self.start(["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
                    "unix_socket", "--socket-path", socket, "--log-dir", self.folder, "--config-dir", config],
                   stdout=self.log("speechd.log"), stderr=subprocess.STDOUT)
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.wait_for(lambda: os.path.exists(socket), "speech-dispatcher", 20)

    def start_program(self, program):
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "support", "orca-lsan.supp")
        self.program = self.start([program], dict(program_output.ENVIRONMENT, QT_QPA_PLATFORM="xcb",
                                                  QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                  LSAN_OPTIONS="suppressions=%s:print_suppressions=0" % suppressions),
                                  cwd=self.folder, stdout=self.log("program.log"), stderr=subprocess.STDOUT)

        def window():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % WINDOW_TITLE],
                                   env=self.env, capture_output=True, text=True, timeout=5)
            return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None
        self.window = self.wait_for(window, "the kalam window", 20)
        # No window manager here gives it the keyboard.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env, check=True, timeout=10)

    # Orca opens its debug file by name; a terminal makes Python write it line by line.
    def start_orca(self):
        master, slave = pty.openpty()
        self.start(["orca", "--replace", "--debug-file=/dev/stdout"], stdout=slave, stderr=self.log("orca.log"),
                   stdin=subprocess.DEVNULL)
        os.close(slave)
        return Speech(master)

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "150"] + list(keys), env=self.env,
                       check=True, timeout=20)

    def wait_for(self, predicate, what, seconds=10.0):
        deadline = time.monotonic() + seconds
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.1)


def squeezed(text):
    return re.sub(r"\s+", "", text)


class AnswerLines:
    """Checks that the lines read of the answer are its display lines in turn:
    each one read continues the text where the one before ended."""

    def __init__(self, answer):
        self.answer = squeezed(answer)
        self.read = ""

    def next_line(self, spoken):
        """reads the next line of the answer"""
        for line in spoken:
            line = squeezed(line)
            if len(line) > 10 and self.answer.startswith(self.read + line):
                self.read += line
                return True
        return False


def said_once(text):
    def check(spoken):
        return sum(text in line for line in spoken) == 1
    check.__doc__ = "says it once"
    return check


def steps(database):
    """What a listener does and hears, step by step: what, the keys typed,
    what Orca must say, what it must never say, and one more check of the
    lines spoken (or None)."""
    with sqlite3.connect(database) as db:
        def titles(where=""):
            return [row[0] for row in db.execute("SELECT kholase FROM kolliyat %s ORDER BY rowid" % where)]
        answer = db.execute("SELECT pasokh FROM kolliyat ORDER BY rowid LIMIT 1").fetchone()[0]
    spaced = titles("WHERE kholase LIKE '% %'")
    count = "%s: %d" % (COUNT_CAPTION, len(spaced))
    lines = AnswerLines(answer)
    return [
        ("the window opens with the focus in the filter box", [], [FILTER_NAME], [], None),
        # The first key replaces the selected placeholder: the titles holding a blank.
        ("a blank typed into the filter box", ["space"], [count], [GRID_NAME], said_once(count)),
        ("the next question, by its keys", ["alt+Next"], [spaced[1]], [GRID_NAME], None),
        ("the first question", ["alt+Home"], [spaced[0]], [GRID_NAME], None),
        ("Tab into the title grid: its name, then the current row", ["Tab"], [GRID_NAME, spaced[0]], [], None),
        ("Ctrl+Tab out of the grid, into the question", ["ctrl+Tab"], [QUESTION_NAME], [], None),
        ("the filter cancelled by its keys, from the question: nothing read out of place", ["ctrl+shift+BackSpace"],
         [], [GRID_NAME, COUNT_CAPTION], None),
        ("Tab into the answer: its first line", ["Tab"], [ANSWER_NAME], [], lines.next_line),
        ("Down in the answer: its second line", ["Down"], [], [], lines.next_line),
        ("Down again: its third line", ["Down"], [], [], lines.next_line),
    ]


def run(program, database):
    session = Session(database)

    def overtime(signum, frame):
        raise Failure("the whole run took longer than %d seconds" % RUN_SECONDS)
    signal.signal(signal.SIGALRM, overtime)
    signal.alarm(RUN_SECONDS)
    try:
        session.start_display()
        session.start_buses()
        session.start_speech()
        speech = session.start_orca()
        session.wait_for(lambda: any("Screen reader on" in line for line in speech.since(0)), "Orca to start", 30)
        session.start_program(program)
        for what, keys, said, never, reads in steps(session.database):
            mark = speech.mark()
            if keys:
                session.keys(*keys)

            def heard():
                spoken = " | ".join(speech.since(mark))
                return all(text in spoken for text in said) and (said or spoken)
            try:
                session.wait_for(heard, "Orca to say %s" % said, 20)
            except Failure:
                pass  # told below, with what was said instead
            time.sleep(1.0)  # whatever else this step makes Orca say
            spoken = speech.since(mark)
            joined = " | ".join(spoken)
            print("said  %s: %s" % (what, joined), flush=True)
            check(all(text in joined for text in said), "%s: says %s" % (what, ", ".join(said) or "something"))
            check(not any(text in joined for text in never), "%s: never says %s" % (what, ", ".join(never) or "-"))
            if reads:
                check(reads(spoken), "%s: %s" % (what, reads.__doc__))

        # Closed as a user closes it, with its key; then what it printed is read.
        session.keys("ctrl+q")
        code = session.program.wait(20)
        # Qt's bridge says so when the screen reader is slow to answer a key
        # event it was offered (its answer then comes after the key went to
        # the window as usual): Orca's timing, not a fault of the program.
        late_answers = ("QSpiApplication::keyEventError", "QSpiApplication::notifyKeyboardListenerCallback")
        found = program_output.describe("the program", os.path.join(session.folder, "program.log"),
                                        tolerated=late_answers)
        check(code == 0, "Ctrl+Q ends the program with exit code 0" + ("" if code == 0 else " (%s)\n%s" % (code, found)))
        check(not found, "the program printed no sanitizer report and no Qt warning" + ("\n" + found if found else ""))
        return 0
    except Failure as failure:
        print("FAIL  " + str(failure), flush=True)
        return 1
    finally:
        signal.alarm(0)
        session.end()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not os.path.exists(BUS_LAUNCHER):
        missing.append(BUS_LAUNCHER)
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIP
    return run(os.path.abspath(sys.argv[1]), sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
