#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader reads of the kalam program over the accessibility bus.

Starts the real program on a copy of the sample database in a private X
server (Xvfb) with a private D-Bus session and the AT-SPI bus, then reads its
controls as Orca would: role, name, description, text, states and actions,
and the titles of its windows as the X server holds them. It presses buttons
through the bus and types with XTest (xdotool), so that the title, the count,
the grid and the boxes are read as they change.

Usage: tst_atspi.py PROGRAM DATABASE
Every process it starts is ended by its id; every wait has a deadline.
Exit code 0 when every check holds, 1 when one fails, 77 (skipped) when a
needed tool is missing.
"""

import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import program_output  # noqa: E402

SKIP = 77
TOOLS = ["Xvfb", "dbus-daemon", "dbus-send", "xdotool", "xprop"]

WINDOW_TITLE = "Talvenor ماه رمضان"


class Failure(Exception):
    pass


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        raise Failure(what)


def report(what):
    print("read  " + what, flush=True)


def wait_for(predicate, what, seconds=10.0, pump=None):
    deadline = time.monotonic() + seconds
    while True:
        if pump:
            pump()
        value = predicate()
        if value is not None and value is not False:  # a node without children counts as false
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


class Session:
    """A private X server, session bus and accessibility bus, and the program."""

    def __init__(self, database):
        self.folder = tempfile.mkdtemp(prefix="ostravel-atspi-")
        self.database = os.path.join(self.folder, "kalam.mdb")
        shutil.copy(database, self.database)
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory", LC_ALL="C.UTF-8")
        for inherited in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(inherited, None)
        self.processes = []
        self.program = None

    # Each process leads a process group of its own, so that whatever it
    # starts (the bus starts the accessibility bus and its registry) ends with it.
    def start(self, args, extra_env=None, **options):
        process = subprocess.Popen(args, env=dict(self.env, **(extra_env or {})), start_new_session=True, **options)
        self.processes.append(process)
        return process

    # Other X servers may run on this machine, seen through sockets in the
    # abstract namespace even where /tmp is private: take a display number
    # that none of them holds, and make sure the server really owns it.
    # OSTRAVEL_DISPLAY=N chooses the number instead.
    def start_display(self):
        chosen = os.environ.get("OSTRAVEL_DISPLAY", "").lstrip(":")
        for attempt in range(1 if chosen else 10):
            number = int(chosen) if chosen else random.randrange(100, 900)
            if "/tmp/.X11-unix/X%d" % number in open("/proc/net/unix").read():
                if chosen:
                    raise Failure("display :%d, chosen by OSTRAVEL_DISPLAY, is taken" % number)
                continue
            log = open(os.path.join(self.folder, "xvfb-%d.log" % number), "w")
            # -noreset: the server would otherwise reset when the readiness
            # check below disconnects, and refuse the program in the meantime.
            server = self.start(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                stdout=log, stderr=log)
            self.env["DISPLAY"] = ":%d" % number
            deadline = time.monotonic() + 10
            while server.poll() is None and time.monotonic() < deadline:
                if subprocess.run(["xprop", "-root", "-len", "0"], env=self.env, capture_output=True,
                                  timeout=5).returncode == 0:
                    return
                time.sleep(0.1)
            if server.poll() is None:
                os.killpg(server.pid, signal.SIGKILL)
            server.wait(5)
        raise Failure("no X server could be started")

    def start_buses(self):
        socket = os.path.join(self.folder, "session-bus")
        self.start(["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket
        # Asking for its address starts the accessibility bus; a program
        # started before it answers may never appear on it.
        def answered():
            asked = subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=2000",
                                    "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                   env=self.env, capture_output=True, timeout=5)
            return asked.returncode == 0
        wait_for(answered, "the accessibility bus", 20)

    def start_program(self, program):
        log = open(os.path.join(self.folder, "program.log"), "w")
        self.program = self.start([program], dict(program_output.ENVIRONMENT, QT_QPA_PLATFORM="xcb",
                                                  QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                  cwd=self.folder, stdout=log, stderr=log)

    def run(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=10)

    def end(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)
        shutil.rmtree(self.folder, ignore_errors=True)


class WindowTree:
    """What a screen reader walks: a program's top-level windows (self.app) and
    the nodes of its main window (self.window)."""

    def top_level(self, name):
        self.app.clear_cache()
        for i in range(self.app.get_child_count()):
            child = self.app.get_child_at_index(i)
            if child is not None and child.get_name() == name:
                return child
        return None

    def showing(self, node):
        return node.get_state_set().contains(self.Atspi.StateType.SHOWING)

    def nodes(self, root=None):
        """Every node below root (the main window when none), tables without their cells."""
        root = root or self.window
        found = []

        def walk(node):
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is None:
                    continue
                found.append(child)
                if child.get_role_name() != "table":
                    walk(child)
        walk(root)
        return found

    def place(self, node):
        """Extents in the main window, as the layout gives places."""
        origin = self.window.get_extents(self.Atspi.CoordType.SCREEN)
        box = node.get_extents(self.Atspi.CoordType.SCREEN)
        return (box.x - origin.x, box.y - origin.y, box.width, box.height)


class Reader(WindowTree):
    """Reads the program over the accessibility bus, as a screen reader does."""

    def __init__(self, session, Atspi, GLib):
        self.session = session
        self.Atspi = Atspi
        self.context = GLib.MainContext.default()
        self.events = []
        self.listener = Atspi.EventListener.new(lambda event: self.events.append(
            (event.type, event.source.get_name() if event.source else None, event.any_data)))
        self.listener.register("object:property-change:accessible-name")
        desktop = Atspi.get_desktop(0)

        def application():
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_name() == "kalam":
                    return app
            return None
        self.app = wait_for(application, "the program on the accessibility bus", 20, self.pump)
        self.window = wait_for(lambda: self.top_level(WINDOW_TITLE), "the main window", 10, self.pump)

    def pump(self):
        while self.context.iteration(False):
            pass

    def at(self, place, role=None):
        """The showing node at a layout place."""
        for node in self.nodes():
            if self.showing(node) and (role is None or node.get_role_name() == role) and self.place(node) == place:
                return node
        raise Failure("nothing showing at %s %s" % (role or "", place))

    def named(self, role, name, root=None):
        for node in self.nodes(root):
            if node.get_role_name() == role and node.get_name() == name and self.showing(node):
                return node
        raise Failure("no showing %s named %r" % (role, name))

    def text(self, node):
        return node.get_text(0, node.get_character_count())

    def actions(self, node):
        return [node.get_action_name(i) for i in range(node.get_n_actions())]

    def press(self, node):
        names = self.actions(node)
        node.do_action(names.index("Press"))
        self.pump()

    def describe(self, node):
        parts = ["%s %r" % (node.get_role_name(), node.get_name())]
        if node.get_description():
            parts.append("description %r" % node.get_description())
        if "Text" in node.get_interfaces():
            parts.append("text %r" % self.text(node)[:40])
        actions = self.actions(node) if "Action" in node.get_interfaces() else []
        if actions:
            parts.append("actions %s" % actions)
        return ", ".join(parts)


def x_titles(session):
    """The titles of the program's visible windows, as the X server holds them."""
    found = session.run(["xdotool", "search", "--onlyvisible", "--pid", str(session.program.pid)])
    titles = []
    for window in found.stdout.split():
        prop = session.run(["xprop", "-id", window, "_NET_WM_NAME"]).stdout
        titles.append(prop.split(" = ", 1)[1].strip().strip('"') if " = " in prop else "")
    return sorted(titles)


def type_into(session, reader, control, keys, command="type"):
    """Types with the keyboard into a control that takes the focus."""
    window = session.run(["xdotool", "search", "--onlyvisible", "--pid", str(session.program.pid),
                          "--name", "^" + WINDOW_TITLE + "$"]).stdout.split()
    if window:
        session.run(["xdotool", "windowfocus", "--sync", window[0]])
    control.grab_focus()
    wait_for(lambda: control.get_state_set().contains(reader.Atspi.StateType.FOCUSED), "the focus", 5, reader.pump)
    session.run(["xdotool", command, "--delay", "50", keys] if command == "type" else ["xdotool", command, keys])


def database(session, sql, *parameters):
    with sqlite3.connect(session.database, timeout=5) as connection:
        return connection.execute(sql, parameters).fetchall()


def crlf_as_shown(text):
    return (text or "").replace("\r\n", "\n")


def long_answer():
    """A line, a paragraph of words and one of a single letter, each far longer than a screen."""
    words = ["پاسخ", "در", "این", "مسئله", "روشن", "است", "که", "نماز", "واجب"]
    paragraph = " ".join(words[(i * 7) % len(words)] for i in range(2500))[:9000]
    return "سطر اول\r\n" + paragraph + "\r\n" + "ب" * 9000


def run_checks(session, reader):
    titles = database(session, "SELECT kholase FROM kolliyat ORDER BY rowid")
    first = database(session, "SELECT kholase, porsesh, pasokh, pavaraghi FROM kolliyat ORDER BY rowid LIMIT 1")[0]

    check(x_titles(session) == [WINDOW_TITLE], "the X window's title is exactly %r: %s" % (WINDOW_TITLE, x_titles(session)))
    check(reader.window.get_role_name() == "frame", "the main window is a frame: " + reader.describe(reader.window))

    title = reader.at((288, 113, 217, 28), "label")
    report("title text: " + reader.describe(title))
    check(title.get_name() == first[0], "the title text's name is the current record's title")
    check(title.get_description() == "عنوان", "the title text's description says what it is")

    for place, name, field in (((40, 152, 513, 97), "پرسش", first[1]), ((32, 272, 521, 201), "پاسخ", first[2]),
                               ((40, 496, 513, 97), "منابع", first[3])):
        memo = reader.at(place, "text")
        report("memo: " + reader.describe(memo))
        check(memo.get_name() == name and reader.text(memo) == crlf_as_shown(field),
              "memo %s reads the record's text" % name)

    grid = reader.at((656, 456, 169, 211), "table")
    report("title grid: " + reader.describe(grid))
    check(grid.get_name() == "عنوان پرسش ها", "the title grid is named by its column")
    check(grid.get_n_rows() == len(titles) and grid.get_n_columns() == 1, "the grid has a row per title")
    header = grid.get_column_header(0)
    report("grid column header: " + reader.describe(header))
    check(header.get_name() == "عنوان پرسش ها", "the grid's column header reads its title")
    cell = grid.get_accessible_at(0, 0)
    report("grid first cell: %s, selected %s" % (reader.describe(cell),
                                                 cell.get_state_set().contains(reader.Atspi.StateType.SELECTED)))
    check(cell.get_name() == titles[0][0], "a grid cell reads its title")
    check(cell.get_state_set().contains(reader.Atspi.StateType.SELECTED), "the current record's cell is selected")
    marks = [grid.get_row_header(row).get_name() for row in range(3)]
    report("grid row headers: %s" % marks)
    check(marks == ["رکورد جاری", "", ""], "the indicator column reads the current record in words")

    buttons = {}
    for node in reader.nodes():
        if node.get_role_name() == "push button" and reader.showing(node):
            buttons.setdefault(node.get_name(), []).append(node)
            report("button: " + reader.describe(node))
    expected = ["سوال قبلي", "سوال بعدي", "اولين سوال", "آخرين سوال", "جستجو در متن", "لغو", "تنظيمات",
                "جستجوي پيشرفته", "راهنمای برنامه", "بستن", "کوچک کردن"]
    check(sorted(buttons) == sorted(expected), "every button and hotspot is named: %s" % sorted(buttons))
    check(all("Press" in reader.actions(b) for group in buttons.values() for b in group),
          "every button can be pressed")

    links = [n for n in reader.nodes() if n.get_role_name() == "link"]
    for link in links:
        report("link: " + reader.describe(link))
    check([l.get_name() for l in links] == [".: روزه :.", ".: شب قدر :.", ".: امام علي (ع) :.",
                                            ".: ابتلا و توسل :.", ".: شيطان :.", ".: فلسفه احکام :."],
          "the topic links read their captions")

    caption = reader.named("label", "موضوع")
    report("caption: " + reader.describe(caption))
    box = reader.at((704, 376, 106, 19), "text")
    report("filter box: " + reader.describe(box))
    check(box.get_name() == "جستجو" and reader.text(box) == "جستجو....", "the filter box reads its name and text")

    # The next record: the title's name follows and is announced.
    reader.events.clear()
    reader.press(buttons["سوال بعدي"][0])
    wait_for(lambda: (title.clear_cache(), title.get_name())[1] == titles[1][0], "the next title", 5, reader.pump)
    check(True, "after Next the title text's name is the second title")
    wait_for(lambda: any(e[1] == titles[1][0] for e in reader.events), "the name-change event", 5, reader.pump)
    check(True, "the change of title is announced (object:property-change:accessible-name)")
    check([grid.get_row_header(row).get_name() for row in range(2)] == ["", "رکورد جاری"],
          "the indicator moves to the second row")

    # The second answer has long paragraphs: read as the text has them, with
    # no line ends where the memo only shows them in several blocks.
    second = database(session, "SELECT pasokh FROM kolliyat ORDER BY rowid LIMIT 1 OFFSET 1")[0][0]
    answer = reader.at((32, 272, 521, 201), "text")
    read = wait_for(lambda: (lambda t: t if len(t) > 1000 else None)(reader.text(answer)), "the long answer", 5, reader.pump)
    check(read == crlf_as_shown(second) and read.count("\n") == 2,
          "a long paragraph reads without line ends it does not have: %d line ends" % read.count("\n"))

    # The count: typed into the filter box through the keyboard. Keys of the
    # X keyboard map only: xdotool types other letters by remapping a key for
    # a moment, and a busy program may read the map after it is put back.
    type_into(session, reader, box, "'")
    matches = database(session, "SELECT count(*) FROM kolliyat WHERE instr(kholase, ?) > 0", "'")[0][0]
    count = wait_for(lambda: next((n for n in reader.nodes() if n.get_role_name() == "label"
                                   and (n.clear_cache(), n.get_name())[1] == str(matches)), None),
                     "the count", 5, reader.pump)
    report("count: " + reader.describe(count))
    check(count.get_description() == "تعداد رکورد هاي يافت شده", "the count says what it counts")
    report("count caption: " + reader.describe(reader.named("label", "تعداد رکورد هاي يافت شده")))

    # The delete confirmation, asked from the grid's keyboard: Tab leads
    # from the filter box to the grid.
    type_into(session, reader, box, "Tab", "key")
    wait_for(lambda: grid.get_state_set().contains(reader.Atspi.StateType.FOCUSED), "the grid's focus", 5, reader.pump)
    session.run(["xdotool", "key", "ctrl+Delete"])
    confirm = wait_for(lambda: reader.top_level("Confirm"), "the confirm box", 5, reader.pump)
    report("confirm box: " + reader.describe(confirm))
    for node in reader.nodes(confirm):
        report("  in the confirm box: " + reader.describe(node))
    check(x_titles(session) == sorted(["Confirm", WINDOW_TITLE]), "the confirm box's X title is exactly 'Confirm'")
    check(any(n.get_name() == "Delete record?" for n in reader.nodes(confirm)), "the confirm box reads its question")
    reader.press(reader.named("push button", "Cancel", confirm))
    wait_for(lambda: reader.top_level("Confirm") is None, "the confirm box to close", 5, reader.pump)
    check(database(session, "SELECT count(*) FROM kolliyat")[0][0] == len(titles), "Cancel deleted nothing")

    # An error box: the table goes away under the filter.
    database(session, "ALTER TABLE kolliyat RENAME TO kolliyat_away")
    type_into(session, reader, box, "a")
    error = wait_for(lambda: reader.top_level("Ostravel"), "the error box", 5, reader.pump)
    report("error box: " + reader.describe(error))
    for node in reader.nodes(error):
        report("  in the error box: " + reader.describe(node))
    check(x_titles(session) == sorted(["Ostravel", WINDOW_TITLE]), "the error box's X title is exactly 'Ostravel'")
    check(any(n.get_name() == "Qkolliyat: no such table: kolliyat." for n in reader.nodes(error)),
          "the error box reads its message")
    reader.press(reader.named("push button", "OK", error))
    wait_for(lambda: reader.top_level("Ostravel") is None, "the error box to close", 5, reader.pump)
    database(session, "ALTER TABLE kolliyat_away RENAME TO kolliyat")

    # The search panel and its controls.
    reader.press(buttons["جستجوي پيشرفته"][0])
    panel = wait_for(lambda: next((n for n in reader.nodes() if n.get_name() == "جستجوی پیشرفته"
                                   and reader.showing(n)), None), "the search panel", 5, reader.pump)
    report("search panel: " + reader.describe(panel))
    check(panel.get_role_name() == "panel", "the search panel is a panel, not a window")
    for node in reader.nodes(panel):
        if reader.showing(node):
            states = node.get_state_set()
            report("  in the search panel: %s%s" % (reader.describe(node),
                   ", checked" if states.contains(reader.Atspi.StateType.CHECKED) else ""))
    radios = [n for n in reader.nodes(panel) if n.get_role_name() == "radio button"]
    check([(r.get_name(), r.get_state_set().contains(reader.Atspi.StateType.CHECKED)) for r in radios]
          == [("جستجو در پرسش", True), ("جستجو در پاسخ", False)], "the radio buttons read their choice")
    term = reader.named("text", "عبارت جستجو", panel)
    check(reader.text(term) == "جستجو", "the search term box reads its text")
    check(reader.named("push button", "جستجو", panel) and reader.named("push button", "لغو", panel),
          "the search and cancel buttons are named")
    results = next(n for n in reader.nodes(panel) if n.get_role_name() == "table")
    check(results.get_name() == "عنوان پرسش ها" and results.get_n_rows() == 30, "the result list reads its titles")

    # The close hotspot, pressed through the bus, ends the program.
    reader.press(buttons["بستن"][0])
    check(session.program.wait(10) == 0, "the close hotspot ends the program with exit code 0")
    found = program_output.describe("the program", os.path.join(session.folder, "program.log"))
    check(not found, "the program printed no sanitizer report and no Qt warning" + ("\n" + found if found else ""))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, sample = (os.path.abspath(argument) for argument in sys.argv[1:])
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError):
        missing.append("python3-gi with gir1.2-atspi-2.0")
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIP

    def overtime(signum, frame):
        raise Failure("the whole run took longer than 150 seconds")
    # get_action_name is deprecated in newer libatspi; Debian 12's has no replacement.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    signal.signal(signal.SIGALRM, overtime)
    signal.alarm(150)

    session = Session(sample)
    try:
        session.start_display()
        session.start_buses()
        # The client finds the accessibility bus through the session bus.
        os.environ.update({k: session.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        from gi.repository import Atspi, GLib
        Atspi.init()
        database(session, "UPDATE kolliyat SET pasokh = ? WHERE rowid = "
                          "(SELECT rowid FROM kolliyat ORDER BY rowid LIMIT 1 OFFSET 1)", long_answer())
        session.start_program(program)
        reader = Reader(session, Atspi, GLib)
        run_checks(session, reader)
        return 0
    except Failure as failure:
        print("FAIL  " + str(failure), flush=True)
        for process in session.processes:
            print("      %s: %s" % (" ".join(process.args), "running" if process.poll() is None
                                    else "ended with %s" % process.returncode))
        for name in sorted(os.listdir(session.folder)):
            if name.endswith(".log"):
                print("---- " + name)
                print(open(os.path.join(session.folder, name)).read()[-3000:])
        return 1
    finally:
        signal.alarm(0)
        session.end()


if __name__ == "__main__":
    sys.exit(main())
