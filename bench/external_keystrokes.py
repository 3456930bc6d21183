#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times keystrokes in the kalam window from outside, as a screen reader's user has them.

A private X server (Xvfb, Persian keyboard layout), a private D-Bus session bus and the
accessibility bus of at-spi2-core, with a listener that, like a screen reader, registers for
the events a screen reader follows, reads each event's source and keeps what it read; the
program runs on xcb with its accessibility bridge on, and xdotool types into it. The program
(kalam-timed) prints the time of every frame it draws, so a keystroke is timed from just
before xdotool runs until both the first frame drawn after the program handled it (the frame
that shows the new count) and the listener's reading of the count's new name have come.
The harness's own cost is timed in the same run: a key the program ignores (Shift), then
one read of the count over the bus.

Prints the median of the runs as RESULT keystroke_external_<kind>_<size> <ms> ms
(kinds letter, word, none, cancel, and harness).

    external_keystrokes.py --program build/bench/kalam-timed --folder DIR --size N [--runs 5]

DIR holds kalam.mdb. OSTRAVEL_DISPLAY=N takes X display :N instead of a free one.
Every process this script starts is ended by its id at the end.
"""
import argparse
import ctypes
import os
import queue
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The keystrokes the in-process benchmark times too: the text typed before (not timed)
# and the key that is timed.
KEYSTROKES = [("letter", "", "ا"), ("word", "روز", "ه"), ("none", "روزه", "ژ")]
WAIT_SECONDS = 600  # a start-up or a filter at a million records is slow, not stuck
NAME_SECONDS = 10
VERBOSE = False  # a count drawn but never announced is a fault, not slowness

# The count's description, which says what it counts; its name is the count.
COUNT_DESCRIPTION = "تعداد رکورد هاي يافت شده"

# The filter box's text when the window opens.
PLACEHOLDER = "جستجو...."

# What a screen reader (Orca) listens to on the accessibility bus.
SCREEN_READER_EVENTS = [
    "focus:", "window:activate", "window:deactivate", "object:children-changed", "object:text-changed",
    "object:text-caret-moved", "object:text-selection-changed", "object:state-changed",
    "object:property-change", "object:active-descendant-changed", "object:selection-changed",
    "object:value-changed", "object:visible-data-changed",
]


def listen(application):
    """Runs as a separate process: a listener that, like a screen reader, asks every
    event's source for its name and role, keeping what it learnt (libatspi's cache).
    Prints "NAME <ns> <name>" when a label's new name has been read, and answers each
    line "READ" on its input with "READ <ns> <name>": the count's name read afresh."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    def on_event(event):
        try:
            name = event.source.get_name()
            role = event.source.get_role_name()
        except Exception:  # the source may be gone already
            return
        if os.environ.get("EXTERNAL_VERBOSE"):
            print("EVENT %s %s %s" % (event.type, role, name), file=sys.stderr, flush=True)
        if role == "label" and event.type.startswith("object:property-change:accessible-name"):
            print("NAME %d %s" % (time.monotonic_ns(), name or "-"), flush=True)

    count_label = []

    def find_count_label():
        desktop = Atspi.get_desktop(0)
        pending = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
        pending = [app for app in pending if app is not None and app.get_name() == application]
        while pending:
            node = pending.pop()
            role = node.get_role_name()
            if role == "label" and node.get_description() == COUNT_DESCRIPTION:
                return node
            if role != "table":
                pending.extend(c for c in (node.get_child_at_index(i) for i in range(node.get_child_count()))
                               if c is not None)
        return None

    def on_input(stream, condition):
        line = stream.readline()
        if not line:
            Atspi.event_quit()
            return False
        if line.strip() == "READ":
            if not count_label:
                count_label.append(find_count_label())
            if count_label[0] is None:
                print("READ 0 -", flush=True)
            else:
                count_label[0].clear_cache()
                name = count_label[0].get_name()
                print("READ %d %s" % (time.monotonic_ns(), name or "-"), flush=True)
        return True

    listener = Atspi.EventListener.new(on_event)
    for kind in SCREEN_READER_EVENTS:
        listener.register(kind)
    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("LISTENING", flush=True)
    Atspi.event_main()


class Listener:
    """The listener's output, read on a thread: names read and answers to READ."""

    def __init__(self, process):
        self.process = process
        self.names = queue.Queue()
        self.reads = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == "NAME":
                self.names.put((int(parts[1]), parts[2].strip()))
            elif len(parts) == 3 and parts[0] == "READ":
                self.reads.put((int(parts[1]), parts[2].strip()))

    def drop_names(self):
        while not self.names.empty():
            self.names.get_nowait()

    def name_read(self, name, after):
        """When the listener read the label's new name `name`, at `after` ns or later."""
        deadline = time.monotonic() + NAME_SECONDS
        while True:
            try:
                at, read = self.names.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise RuntimeError("no label was seen to take the name %s" % name)
            if at >= after and read == name:
                return at
            if VERBOSE:
                print("listener: name %s at %d" % (read, at), file=sys.stderr)

    def read(self):
        """The time a fresh read of the count over the bus returned."""
        self.process.stdin.write("READ\n")
        self.process.stdin.flush()
        at, read = self.reads.get(timeout=30)
        if at == 0:
            raise RuntimeError("the count is not on the accessibility bus")
        return at


def find_application(name):
    """Runs as a separate process: exit code 0 once an application of that name is on
    the accessibility bus, 1 if none appears within 30 s."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        if any(desktop.get_child_at_index(i).get_name() == name for i in range(desktop.get_child_count())):
            return 0
        time.sleep(0.1)
    return 1


class Frames:
    """The program's output, read on a thread: control places and drawn frames."""

    def __init__(self, stream, verbose):
        self.verbose = verbose
        self.controls = {}
        self.frames = queue.Queue()
        self.last = None
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for raw in stream:
            parts = raw.decode("utf-8", "replace").split()
            if self.verbose:
                print("program:", " ".join(parts), file=sys.stderr)
            if len(parts) == 4 and parts[0] == "CONTROL":
                self.controls[parts[1]] = (int(parts[2]), int(parts[3]))
            elif len(parts) == 5 and parts[0] == "FRAME":
                self.frames.put((int(parts[1]), int(parts[2]), int(parts[3]), parts[4]))
        self.frames.put(None)

    def wait(self, changes=0, cancels=0, after=0):
        """The first frame drawn after `after` (ns) once the program had handled at least
        `changes` changes of the filter text and `cancels` cancels."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            try:
                frame = self.frames.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise RuntimeError("no frame drawn within %d s" % WAIT_SECONDS)
            if frame is None:
                raise RuntimeError("the program ended")
            self.last = frame
            if frame[0] >= after and frame[1] >= changes and frame[2] >= cancels:
                return frame

    def quiet(self, seconds=0.3):
        """Returns once no frame has been drawn for `seconds`."""
        while True:
            try:
                frame = self.frames.get(timeout=seconds)
            except queue.Empty:
                return
            if frame is None:
                raise RuntimeError("the program ended")
            self.last = frame


class Session:
    """Xvfb, a session bus and the accessibility bus, all private to this run."""

    def __init__(self):
        # The buses fork daemons of their own: they stay this script's descendants, to be
        # ended by their ids and reaped here.
        PR_SET_CHILD_SUBREAPER = 36
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.folder = tempfile.mkdtemp(prefix="ostravel-external-")
        self.processes = []  # Popen objects, ended in reverse order
        runtime = os.path.join(self.folder, "run")
        os.mkdir(runtime, 0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY")}
        self.env.update(XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="0")

    def start(self):
        read_end, write_end = os.pipe()
        # OSTRAVEL_DISPLAY (":57" or "57") names the display to take, as for the tests;
        # otherwise the server takes a free one and says which.
        chosen = os.environ.get("OSTRAVEL_DISPLAY", "").strip().lstrip(":")
        if chosen and not chosen.isdigit():
            raise RuntimeError("OSTRAVEL_DISPLAY is not a display number: %s" % os.environ["OSTRAVEL_DISPLAY"])
        xvfb = subprocess.Popen(["Xvfb"] + ([":" + chosen] if chosen else []) +
                                ["-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start" + (" on display :" + chosen if chosen else ""))
        self.env["DISPLAY"] = ":" + number
        # A Persian keyboard: xdotool then finds every letter on a key and changes no key
        # map. (Without -noreset the server would reset it when setxkbmap disconnects.)
        subprocess.run(["setxkbmap", "ir"], env=self.env, check=True)

        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=self.env, check=True, capture_output=True, text=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        # Asking for the accessibility bus starts it; a program started before it
        # answers may never appear on it.
        a11y = self._retry(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"]).strip()
        self._retry(["dbus-send", "--bus=" + a11y, "--print-reply", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"])

    def start_listener(self, program):
        listener = subprocess.Popen([sys.executable, __file__, "--listen", os.path.basename(program)], env=self.env,
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.processes.append(listener)
        if listener.stdout.readline().strip() != "LISTENING":
            raise RuntimeError("the accessibility listener did not start")
        return Listener(listener)

    def _retry(self, command):
        deadline = time.monotonic() + 30
        while True:
            done = subprocess.run(command, env=self.env, capture_output=True, text=True)
            if done.returncode == 0:
                return done.stdout
            if time.monotonic() > deadline:
                raise RuntimeError("%s: %s" % (" ".join(command), done.stderr.strip()))
            time.sleep(0.1)

    def run_program(self, program, folder):
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        process = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def require_on_bus(self, program):
        """The figures mean nothing unless the program's accessibility bridge is on the bus."""
        name = os.path.basename(program)
        if subprocess.run([sys.executable, __file__, "--find-application", name], env=self.env).returncode:
            raise RuntimeError("%s is not on the accessibility bus" % name)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        # The session bus, the accessibility bus it started and the registry.
        for pid in descendants(os.getpid()):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                if os.waitpid(-1, os.WNOHANG) == (0, 0):
                    time.sleep(0.05)
            except ChildProcessError:
                break
        shutil.rmtree(self.folder, ignore_errors=True)


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, pending = [], [pid]
    while pending:
        for child in children.get(pending.pop(), []):
            found.append(child)
            pending.append(child)
    return found


class Window:
    """The program's window driven through xdotool, with what its filter box holds."""

    def __init__(self, session, frames, listener):
        self.session, self.frames, self.listener = session, frames, listener
        self.changes = self.cancels = 0
        self.box = PLACEHOLDER

    def erase_box(self):
        """Each key erases one character, and each change runs the filter (not timed)."""
        edit = self.frames.controls["Edit1"]
        self.session.xdotool("mousemove", str(edit[0]), str(edit[1]), "click", "1", "key", "End")
        for _ in self.box:
            self.session.xdotool("key", "BackSpace")
        self.changes += len(self.box)
        self.box = ""
        self.frames.wait(changes=self.changes)

    def type(self, text):
        self.session.xdotool("type", "--delay", "20", text)
        self.changes += len(text)
        self.box += text

    def point_at(self, control):
        x, y = self.frames.controls[control]
        self.session.xdotool("mousemove", str(x), str(y))

    def cancel(self):
        self.point_at("SpeedButton5")
        self.session.xdotool("click", "1")
        self.cancels += 1

    def prepare(self, text):
        """The full list, then `text` typed into the empty box (none of it timed)."""
        self.erase_box()
        self.cancel()
        self.frames.wait(cancels=self.cancels)
        if text:
            self.type(text)
            self.frames.wait(changes=self.changes)
        self.frames.quiet()

    def timed(self, action, changes=0, cancels=0):
        """Milliseconds from just before `action` until the first frame drawn once the
        program has handled that many changes and cancels has shown the new count and
        the listener has read it off the bus; the count; the milliseconds to the frame."""
        self.listener.drop_names()
        shown = self.frames.last[3]
        start = time.monotonic_ns()
        action()
        frame = self.frames.wait(changes=changes, cancels=cancels, after=start)
        # An unchanged count is announced by no event: the frame is all there is.
        read = self.listener.name_read(frame[3], start) if frame[3] != shown else frame[0]
        return (max(frame[0], read) - start) / 1e6, frame[3], (frame[0] - start) / 1e6

    def harness(self):
        """Milliseconds for a key the program ignores and one read of the count."""
        self.frames.quiet()
        start = time.monotonic_ns()
        self.session.xdotool("key", "shift")
        keyed = time.monotonic_ns()
        read = self.listener.read()
        if VERBOSE:
            print("harness: key %.1f ms, read %.1f ms" % ((keyed - start) / 1e6, (read - keyed) / 1e6), file=sys.stderr)
        return (read - start) / 1e6


def measure(window, runs):
    samples = {}
    for run in range(runs + 1):  # the first run warms up
        for kind, before, key in KEYSTROKES:
            window.prepare(before)
            typed = window.timed(lambda: window.type(key), changes=window.changes + 1)
            samples.setdefault(kind, []).append(typed)
        window.prepare(KEYSTROKES[0][2])
        window.point_at("SpeedButton5")
        samples.setdefault("cancel", []).append(window.timed(window.cancel, cancels=window.cancels + 1))
        samples.setdefault("harness", []).append((window.harness(), window.frames.last[3], 0))
    for kind, results in samples.items():
        for run, (ms, count, frame) in enumerate(results[1:], 1):
            print("  %-7s run %d: %8.1f ms (frame at %6.1f ms), count %s" % (kind, run, ms, frame, count),
                  file=sys.stderr)
    return {kind: [ms for ms, _, _ in results[1:]] for kind, results in samples.items()}


def main():
    if sys.argv[1:2] == ["--listen"]:
        listen(sys.argv[2])
        return 0
    if sys.argv[1:2] == ["--find-application"]:
        return find_application(sys.argv[2])
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--size", required=True, type=int)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--verbose", action="store_true", help="show every line the program prints")
    options = parser.parse_args()
    global VERBOSE
    VERBOSE = options.verbose

    session = Session()
    try:
        session.start()
        program = os.path.abspath(options.program)
        listener = session.start_listener(program)
        frames = Frames(session.run_program(program, options.folder).stdout, options.verbose)
        frames.wait()
        session.require_on_bus(program)
        frames.quiet()
        samples = measure(Window(session, frames, listener), max(1, options.runs))
    finally:
        session.stop()
    for kind in ("letter", "word", "none", "cancel", "harness"):
        print("RESULT keystroke_external_%s_%d %.2f ms" % (kind, options.size, statistics.median(samples[kind])),
              flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
