#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program killed (SIGKILL) at random moments while it writes edits.

Starts the real kalam program on a copy of the sample database, puts a new
answer into the record shown over the accessibility bus and presses Next,
again and again, reading the file with a connection of its own until each edit
is there: an edit seen in the file counts as written. At a random moment the
program is killed, and started again on the same file, many times. After each
kill the file passes PRAGMA integrity_check and holds every edit seen in it
before the kill; the one edit in flight is there whole or not at all; nothing
else in the file changed.

Usage: tst_killwrites.py PROGRAM DATABASE [KILLS [SECONDS]]
Runs until KILLS kills (50) or SECONDS seconds (90) have passed. Every process
it starts is ended by its id. Exit code 0 when every check holds, 1 when one
fails, 77 (skipped) when a needed tool is missing.
"""

import os
import random
import signal
import sqlite3
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from kalam_bus import ANSWER, CLOSE, NEXT, Failure, check, on_desktop, wait_for  # noqa: E402


def answers(database):
    """Every kolliyat record's fields, by id, read as another program would (a
    left-behind journal is rolled back), and the file's own check."""
    with sqlite3.connect(database, timeout=10) as connection:
        integrity = connection.execute("PRAGMA integrity_check").fetchall()
        rows = connection.execute("SELECT id, kholase, porsesh, pasokh, pavaraghi FROM kolliyat").fetchall()
    return integrity, {row[0]: row[1:] for row in rows}


def written_id(database, text):
    with sqlite3.connect(database, timeout=10) as connection:
        found = connection.execute("SELECT id FROM kolliyat WHERE pasokh = ?", (text,)).fetchall()
    return found[0][0] if found else None


def edit_text(life, number):
    # Sizes from a line to several pages, so that a write spans many pages.
    filler = "متن پاسخ " * random.choice([0, 10, 600, 6000])
    return "ویرایش %d.%d %s" % (life, number, filler)


def killer(kalam, journal, during_write, delay):
    """Kills the program after `delay` seconds or, for a kill during a write, as
    soon as its journal appears (with a short random wait), whichever first."""
    deadline = time.monotonic() + delay
    while time.monotonic() < deadline:
        if during_write and os.path.exists(journal):
            time.sleep(random.uniform(0, 0.002))
            break
        time.sleep(0.0002 if during_write else 0.01)
    try:
        os.killpg(kalam.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def one_life(desktop, program, life, written, original):
    """Starts the program and edits until it is killed. Returns the edits seen
    written, whether a journal was left (killed inside a write), and whether
    the edit in flight was found written."""
    kalam = desktop.kalam(program, "kalam-%d" % life)
    journal = desktop.database + "-journal"
    # Every other life the kill waits for a write to begin.
    during_write = life % 2 == 0
    delay = random.uniform(0.05, 1.5) if not during_write else 3.0
    thread = threading.Thread(target=killer, args=(kalam, journal, during_write, delay))
    thread.start()
    seen, in_flight = 0, None
    try:
        number = 0
        while kalam.alive():
            number += 1
            text = edit_text(life, number)
            in_flight = text
            try:
                kalam.set_text(ANSWER, text)
                kalam.press(NEXT)
            except Exception:  # the program died under the call
                break
            deadline = time.monotonic() + 20
            while True:
                record = written_id(desktop.database, text)
                if record is not None:
                    written[record] = text
                    in_flight = None
                    seen += 1
                    break
                if not kalam.alive():
                    break
                if time.monotonic() > deadline:
                    raise Failure("edit %d.%d was not written within 20 seconds" % (life, number))
                time.sleep(0.01)
    finally:
        thread.join()
        kalam.process.wait(10)
    hot_journal = os.path.exists(journal)

    integrity, now = answers(desktop.database)
    problems = []
    if kalam.process.returncode != -signal.SIGKILL:
        problems.append("the program ended with %s, not by the kill" % kalam.process.returncode)
    if integrity != [("ok",)]:
        problems.append("integrity_check: %s" % integrity[:3])
    if sorted(now) != sorted(original):
        problems.append("records added or lost")
    in_flight_written = False
    for record, fields in now.items():
        if fields[:2] + fields[3:] != original[record][:2] + original[record][3:]:
            problems.append("record %d: title, question or footnotes changed" % record)
        if fields[2] == written.get(record, original[record][2]):
            continue
        if in_flight is not None and fields[2] == in_flight and not in_flight_written:
            written[record] = in_flight
            in_flight_written = True
        else:
            problems.append("record %d holds neither the last edit seen in it nor the edit in flight" % record)
    check(not problems, "life %d, killed %s%s: the file is sound and holds every edit seen (%d this time)%s"
          % (life, "as a write began" if during_write else "after %.2f s" % delay,
             ", a journal left" if hot_journal else "", seen,
             "; " + "; ".join(problems) if problems else ""))
    return seen, hot_journal, in_flight_written


def kill_while_writing(desktop, program, kills, seconds):
    """Kills the program again and again while it writes edits; every edit seen written survives."""
    started = time.monotonic()
    _, original = answers(desktop.database)
    written = {}
    lives = edits = inside_writes = landed = 0
    while lives < kills and time.monotonic() - started < seconds:
        lives += 1
        seen, hot_journal, in_flight_written = one_life(desktop, program, lives, written, original)
        edits += seen
        inside_writes += hot_journal
        landed += in_flight_written
    # A kill as a journal is begun can leave it empty, which no reader
    # takes for a hot journal; the program's next write removes it.
    kalam = desktop.kalam(program, "kalam-last")
    text = edit_text(lives + 1, 1)
    kalam.set_text(ANSWER, text)
    kalam.press(NEXT)
    wait_for(lambda: written_id(desktop.database, text), "the last edit", 20)
    kalam.press(CLOSE)
    check(kalam.process.wait(10) == 0, "started once more, the program writes and closes")
    beside = sorted(name for name in os.listdir(desktop.folder) if name.startswith("kalam.mdb"))
    check(beside == ["kalam.mdb"], "no journal is left beside the file: %s" % beside)
    # A life killed early sees no edit, more often on a loaded machine: half
    # as many edits as kills still shows the kills met the writing.
    check(lives >= 5 and edits >= max(5, lives // 2),
          "enough kills and edits to count: %d kills, %d edits" % (lives, edits))
    print("RESULT kills %d" % lives)
    print("RESULT edits_seen_written %d" % edits)
    print("RESULT kills_inside_a_write %d" % inside_writes)
    print("RESULT edits_written_just_before_the_kill %d" % landed)
    print("RESULT edits_lost 0")
    print("RESULT seconds %.0f" % (time.monotonic() - started))


def main():
    if len(sys.argv) not in (3, 4, 5):
        print(__doc__)
        return 2
    program, sample = (os.path.abspath(argument) for argument in sys.argv[1:3])
    kills = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 90
    random.seed(os.getpid())
    return on_desktop(sample, lambda desktop: kill_while_writing(desktop, program, kills, seconds))


if __name__ == "__main__":
    sys.exit(main())
