#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two kalam programs editing the same record of one file.

Both show the first record; each puts its own answer into it over the
accessibility bus. The first to press Next writes its text; the second is
refused with a clear error, its record stays in editing with its text in the
window, and the file keeps the first program's text. Closing the second one
refuses once with the same error, then ends it; nothing was overwritten.

Usage: tst_twoeditors.py PROGRAM DATABASE
Exit code 0 when every check holds, 1 when one fails, 77 (skipped) when a
needed tool is missing. Every process it starts is ended by its id.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from kalam_bus import ANSWER, CLOSE, NEXT, TITLE, check, on_desktop, wait_for  # noqa: E402

REFUSED = ("Qkolliyat: Cannot save the record: it was changed or deleted by someone else after it was read. "
           "Your text is kept; copy it, then reopen the list to see the record as it is now.")


def edit_one_record(desktop, program):
    """Two programs edit the first record; the later write is refused and its text kept."""
    def answer_in_file():
        return desktop.sql("SELECT pasokh FROM kolliyat WHERE id = 1")[0][0]
    title = desktop.sql("SELECT kholase FROM kolliyat WHERE id = 1")[0][0]
    first = desktop.kalam(program, "first")
    second = desktop.kalam(program, "second")
    check(first.name(TITLE) == title and second.name(TITLE) == title, "both show the first record")

    first_text = "پاسخ برنامهٔ نخست"
    second_text = "پاسخ برنامهٔ دوم، که نباید گم شود"
    first.set_text(ANSWER, first_text)
    second.set_text(ANSWER, second_text)
    first.press(NEXT)
    wait_for(lambda: answer_in_file() == first_text, "the first program's write", 20)
    check(True, "the first to move writes its text")

    second.press(NEXT)
    boxes = wait_for(second.box_shown, "the second program's error box", 20, desktop.pump)
    check(boxes == [REFUSED], "the later write is refused with a clear error: %s" % boxes)
    check(answer_in_file() == first_text, "the file keeps the first program's text")
    check(second.text(ANSWER) == second_text and second.name(TITLE) == title,
          "the second program's record stays with its text")
    check(first.error_boxes() == [] and first.name(TITLE) != title, "the first program moved on, no box")
    second.answer_box()

    # Trying again changes nothing: refused again, the text still there.
    second.press(NEXT)
    boxes = wait_for(second.box_shown, "the second refusal", 20, desktop.pump)
    check(boxes == [REFUSED], "a second try is refused alike")
    second.answer_box()
    check(answer_in_file() == first_text and second.text(ANSWER) == second_text,
          "neither text is lost or overwritten")

    # Closing: the first ends at once; the second refuses once, then ends.
    first.press(CLOSE)
    check(first.process.wait(20) == 0, "the first program closes")
    second.press(CLOSE, opens_box=True)
    boxes = wait_for(second.box_shown, "the refusal at closing", 20, desktop.pump)
    check(boxes == [REFUSED], "closing the second program shows the refusal once")
    second.answer_box()
    check(second.alive() and second.text(ANSWER) == second_text, "it stays open with the text to copy")
    second.press(CLOSE)
    check(second.process.wait(20) == 0, "closed again, it ends")
    check(answer_in_file() == first_text, "the file holds the first program's text")
    check(desktop.sql("PRAGMA integrity_check") == [("ok",)], "the file is sound")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, sample = (os.path.abspath(argument) for argument in sys.argv[1:])
    return on_desktop(sample, lambda desktop: edit_one_record(desktop, program), seconds=150)


if __name__ == "__main__":
    sys.exit(main())
