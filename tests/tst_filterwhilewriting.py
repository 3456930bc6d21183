#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two kalam programs filtering while a third writes to the same file.

The third program's title grid is typed into from the X keyboard (xdotool):
one title after another gets a new marker and is written as the grid moves
down. Meanwhile the other two filter their titles by the markers over the
accessibility bus, again and again. Every result they show (the titles in
the grid and the count beside the filter box) is the file's content at some
moment while that filter ran: the state before the write in flight or after
it, never a mixture, never an older one.

Usage: tst_filterwhilewriting.py PROGRAM DATABASE [WRITES]
Exit code 0 when every check holds, 1 when one fails, 77 (skipped) when a
needed tool is missing. Every process it starts is ended by its id.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from kalam_bus import FILTER, GRID, Failure, check, on_desktop, wait_for  # noqa: E402

ROWS = 6                          # the writer goes through the first six titles
TERMS = ["qq", "zz", "q", "z"]   # each filter differs from the one before, so it runs


def matching(titles, term):
    return [title for title in titles if term in title]


def filter_while_writing(desktop, program, writes):
    """Two programs filter while a third writes titles; every result is the file at a moment."""
    def titles_in_file():
        return [row[0] for row in desktop.sql("SELECT kholase FROM kolliyat ORDER BY rowid")]
    states = [titles_in_file()]
    readers = [desktop.kalam(program, "reader-1"), desktop.kalam(program, "reader-2")]
    writer = desktop.kalam(program, "writer")
    # The keyboard goes to the writer's title grid: Tab leads there from the filter box.
    writer.focus(FILTER)
    writer.keys("key", "Tab")
    wait_for(lambda: writer.has_focus(GRID), "the grid's focus", 10, desktop.pump)
    counts = [reader.count_label() for reader in readers]

    confirmed = 0      # the last of the writer's states seen in the file
    results = 0
    turn = 0

    def observe(written):
        """The state the file holds now, among those the writer has gone through."""
        now = titles_in_file()
        for index in range(written, confirmed - 1, -1):
            if states[index] == now:
                return index
        raise Failure("the file holds titles that are none of the writer's states: %s" % now)

    for write in range(1, writes + 1):
        row = (write - 1) % ROWS
        marker = ("qq" if (write - 1) // ROWS % 2 == 0 else "zz") + str(write)
        titles = list(states[-1])
        titles[row] = marker
        states.append(titles)
        if row == 0 and write > 1:
            writer.keys("key", "Home")
        # Typing into the grid opens the title's editor; Down writes it and moves on.
        writer.keys("type", "--delay", "10", marker)
        writer.keys("key", "Down")

        # The readers go on filtering while the write is made, and after it.
        deadline = time.monotonic() + 20
        rounds = 0
        while confirmed < write or rounds < 3:
            rounds += 1
            for reader, count in zip(readers, counts):
                term = TERMS[turn % len(TERMS)]
                turn += 1
                first_possible = confirmed
                reader.set_text(FILTER, term)  # the filter runs before the call returns
                shown = reader.grid_titles()
                count.clear_cache()
                shown_count = count.get_name()
                confirmed = observe(write)
                possible = [matching(states[index], term) for index in range(first_possible, write + 1)]
                if shown not in possible or shown_count != str(len(shown)):
                    raise Failure("filter %r showed %s (count %s), but the file held %s"
                                  % (term, shown, shown_count, possible))
                results += 1
            if time.monotonic() > deadline:
                raise Failure("the writer's title %s was not written within 20 seconds" % marker)
        check(writer.error_boxes() == [] and all(r.error_boxes() == [] for r in readers),
              "write %d (%s) seen; every result so far was the file's content while it ran" % (write, marker))
    check(titles_in_file() == states[-1], "the file holds every title the writer wrote")
    print("RESULT writes %d" % writes)
    print("RESULT filter_results_checked %d" % results)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, sample = (os.path.abspath(argument) for argument in sys.argv[1:3])
    writes = int(sys.argv[3]) if len(sys.argv) > 3 else 36
    return on_desktop(sample, lambda desktop: filter_while_writing(desktop, program, writes), seconds=150)


if __name__ == "__main__":
    sys.exit(main())
