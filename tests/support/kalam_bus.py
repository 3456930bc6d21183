# SPDX-License-Identifier: GPL-3.0-or-later
"""Real kalam programs driven from outside over the accessibility bus.

For the tests that start the built program: one private X server, session bus
and accessibility bus (tst_atspi's Session), and any number of kalam programs
in it, each found on the bus by its process id. Controls are found as a screen
reader finds them: by role, name and place in the window.
"""

import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import warnings

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tst_atspi import SKIP, TOOLS, WINDOW_TITLE, Failure, Session, WindowTree, wait_for  # noqa: E402
import program_output  # noqa: E402

__all__ = ["SKIP", "Failure", "Desktop", "Kalam", "wait_for", "check", "missing_tools", "on_desktop"]

# Places in the main window, as the layout gives them (kalam's, slot kolliyat).
ANSWER = (32, 272, 521, 201)      # Memopakolliyat
TITLE = (288, 113, 217, 28)       # DBTextkolliyat
FILTER = (704, 376, 106, 19)      # Edit1
GRID = (656, 456, 169, 211)       # DBkolliyat
NEXT = "سوال بعدي"                # SpeedButton2
CLOSE = "بستن"                    # the close hotspot
COUNT_DESCRIPTION = "تعداد رکورد هاي يافت شده"


def check(condition, what):
    """Prints what holds; what does not ends the test (its main prints FAIL)."""
    if not condition:
        raise Failure(what)
    print("ok    " + what, flush=True)


def missing_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError):
        missing.append("python3-gi with gir1.2-atspi-2.0")
    return missing


def on_desktop(sample, body, seconds=None):
    """Runs body(desktop) on a private desktop holding a copy of `sample`, as a
    test program's whole run: SKIP without the tools, 1 after a failure (or
    when it takes longer than `seconds`), else 0. Programs the body left
    running are closed as a user closes them; any sanitizer report or Qt
    warning a program printed fails the run."""
    missing = missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIP

    def overtime(signum, frame):
        raise Failure("the whole run took longer than %d seconds" % seconds)
    if seconds:
        signal.signal(signal.SIGALRM, overtime)
        signal.alarm(seconds)
    try:
        with Desktop(sample) as desktop:
            body(desktop)
            desktop.finish()
        return 0
    except Failure as failure:
        print("FAIL  " + str(failure), flush=True)
        return 1
    finally:
        signal.alarm(0)


class Desktop:
    """The private X server and buses, with a folder holding a copy of the database."""

    def __init__(self, database):
        self.session = Session(database)
        self.folder = self.session.folder
        self.database = self.session.database
        self.Atspi = None
        self.programs = []

    def __enter__(self):
        try:
            self.session.start_display()
            self.session.start_buses()
            os.environ.update({k: self.session.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
            warnings.filterwarnings("ignore", category=DeprecationWarning)
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi, GLib
            Atspi.init()
            self.Atspi, self.GLib = Atspi, GLib
        except BaseException:
            self.session.end()
            raise
        return self

    def __exit__(self, *exc):
        self.session.end()
        return False

    def pump(self):
        context = self.GLib.MainContext.default()
        while context.iteration(False):
            pass

    def kalam(self, program, name="kalam"):
        kalam = Kalam(self, program, name)
        self.programs.append(kalam)
        return kalam

    def finish(self):
        """Closes the programs still running with their close hotspot, then
        reads what every program printed: nothing faulty may be there."""
        for kalam in self.programs:
            if kalam.alive():
                kalam.press(CLOSE)
                try:
                    code = kalam.process.wait(20)
                except subprocess.TimeoutExpired:
                    raise Failure("%s does not end when its close hotspot is pressed" % kalam.label)
                check(code == 0, "%s closes with exit code 0 (%s)" % (kalam.label, code))
        found = [text for text in (program_output.describe(kalam.label, kalam.log) for kalam in self.programs) if text]
        check(not found, "no program printed a sanitizer report or a Qt warning" + "".join("\n" + text for text in found))

    def run(self, args):
        return self.session.run(args)

    def sql(self, statement, *parameters, timeout=10):
        """What the file holds now, read by a connection of the test's own."""
        with sqlite3.connect(self.database, timeout=timeout) as connection:
            return connection.execute(statement, parameters).fetchall()


class Kalam(WindowTree):
    """One running kalam program, found on the accessibility bus by its process id."""

    def __init__(self, desktop, program, name):
        self.desktop = desktop
        self.Atspi = desktop.Atspi
        self.label = name
        self.log = os.path.join(desktop.folder, name + ".log")
        with open(self.log, "w") as log:
            self.process = desktop.session.start([program],
                                                 dict(program_output.ENVIRONMENT, QT_QPA_PLATFORM="xcb",
                                                      QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                                 cwd=desktop.folder, stdout=log, stderr=log)
        self.pid = self.process.pid
        self.app = wait_for(self._application, "%s on the accessibility bus" % name, 30, desktop.pump)
        self.window = wait_for(lambda: self.top_level(WINDOW_TITLE), "the main window of " + name, 20, desktop.pump)
        self._controls = {}

    def _application(self):
        desktop = self.Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:  # an application that left the bus meanwhile
                continue
        return None

    def alive(self):
        return self.process.poll() is None

    def control(self, key):
        """A showing control by its place (a tuple) or, for buttons, its name."""
        if key not in self._controls:
            for node in self.nodes(self.window):
                if not self.showing(node):
                    continue
                if (isinstance(key, tuple) and self.place(node) == key and node.get_role_name() != "filler") or \
                        (isinstance(key, str) and node.get_role_name() == "push button" and node.get_name() == key):
                    self._controls[key] = node
                    break
            else:
                raise Failure("no showing control at %s" % (key,))
        return self._controls[key]

    def count_label(self):
        for node in self.nodes(self.window):
            if node.get_role_name() == "label" and node.get_description() == COUNT_DESCRIPTION:
                return node
        raise Failure("no count label")

    def set_text(self, key, text):
        """Replaces a text control's text through the bus, as a screen reader's editing does."""
        node = self.control(key)
        if not node.set_text_contents(text):
            raise Failure("the text could not be set")

    def text(self, key):
        node = self.control(key)
        return node.get_text(0, node.get_character_count())

    def name(self, key):
        node = self.control(key)
        node.clear_cache()
        return node.get_name()

    def press(self, key, opens_box=False):
        """Presses a button through the bus. A press whose handler shows a modal
        box gets no answer until the box is closed: then it is not waited for."""
        node = self.control(key)
        names = [node.get_action_name(i) for i in range(node.get_n_actions())]
        if not opens_box:
            node.do_action(names.index("Press"))
            return
        self.Atspi.set_timeout(500, 500)
        try:
            node.do_action(names.index("Press"))
        except self.desktop.GLib.Error:
            pass
        finally:
            self.Atspi.set_timeout(800, 15000)  # libatspi's own

    def grid_titles(self, key=GRID):
        grid = self.control(key)
        grid.clear_cache()
        return [grid.get_accessible_at(row, 0).get_name() for row in range(grid.get_n_rows())]

    def box_shown(self):
        """The texts of the error boxes once one is open (for wait_for), else None."""
        return self.error_boxes() or None

    def error_boxes(self):
        """The texts of the error boxes open now."""
        texts = []
        self.app.clear_cache()
        for i in range(self.app.get_child_count()):
            box = self.app.get_child_at_index(i)
            if box is not None and box.get_name() == "Ostravel":
                texts += [n.get_name() for n in self.nodes(box) if n.get_role_name() == "label" and n.get_name()]
        return texts

    def answer_box(self):
        """Presses OK in the error box that is open."""
        box = self.top_level("Ostravel")
        for node in self.nodes(box):
            if node.get_role_name() == "push button" and node.get_name() == "OK":
                node.do_action(0)
                wait_for(lambda: self.top_level("Ostravel") is None, "the error box to close", 10, self.desktop.pump)
                return
        raise Failure("no OK button in the error box")

    def x_window(self):
        found = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid),
                                  "--name", "^" + WINDOW_TITLE + "$"]).stdout.split()
        if not found:
            raise Failure("no X window of process %d" % self.pid)
        return found[0]

    def has_focus(self, key):
        node = self.control(key)
        node.clear_cache()
        return node.get_state_set().contains(self.Atspi.StateType.FOCUSED)

    def focus(self, key):
        """Gives this program's window the X keyboard focus and the control the window's focus."""
        self.desktop.run(["xdotool", "windowfocus", "--sync", self.x_window()])
        self.control(key).grab_focus()
        wait_for(lambda: self.has_focus(key), "the focus", 10, self.desktop.pump)

    def keys(self, *args):
        """Keystrokes from the X keyboard (xdotool) into the window that has the focus."""
        done = self.desktop.run(["xdotool"] + list(args))
        if done.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), done.stderr))
