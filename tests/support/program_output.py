# SPDX-License-Identifier: GPL-3.0-or-later
"""What a real program printed, for the tests that start it.

The program runs with ENVIRONMENT, which marks every Qt message with its kind.
After it ended, faults() reads its output (a file holding its stdout and
stderr) and returns the lines that show something wrong: a sanitizer's report
(AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer), a Qt warning,
critical or fatal message, or the report of a failed Access reader process.
"""

import re

# "%{type}" is debug, info, warning, critical or fatal.
ENVIRONMENT = {"QT_MESSAGE_PATTERN": "qt-%{type}: %{if-category}%{category}: %{endif}%{message}"}

_FAULT = re.compile(r"^(qt-(warning|critical|fatal): )"
                    r"|ERROR: (AddressSanitizer|LeakSanitizer)"
                    r"|^SUMMARY: \w*Sanitizer"
                    r"|: runtime error: "
                    r"|^The Access reader's process failed")


def faults(path, tolerated=()):
    """The lines of the output file at `path` that show a fault, but for those
    holding one of the `tolerated` texts."""
    try:
        with open(path, errors="replace") as output:
            return [line.rstrip("\n") for line in output
                    if _FAULT.search(line) and not any(text in line for text in tolerated)]
    except FileNotFoundError:
        return []


def describe(name, path, limit=20, tolerated=()):
    """One line naming the program and its first faulty lines; empty when there are none."""
    found = faults(path, tolerated)
    if not found:
        return ""
    shown = found[:limit] + (["... %d more" % (len(found) - limit)] if len(found) > limit else [])
    return "%s printed %d faulty line(s):\n    %s" % (name, len(found), "\n    ".join(shown))
