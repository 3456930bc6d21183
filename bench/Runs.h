// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QElapsedTimer;
class QString;

// The measurements that each run in a child process of their own, in the
// folder of the database, so that peaks of memory never mix. Each prints its
// samples (Measure::sample) and returns the process's exit code.

// The kalam program from `sinceStart` (started before the application object
// was made) to the first paint of its window; then the peak memory over that
// start, one letter typed and the cancel.
int measureProgramStart(const QElapsedTimer &sinceStart);

// What no program can beat, timed the same way: a bare window of the same size
// shown, and every title and rowid of the seven content tables read through
// the SQLite C API.
int measureFloorStart(const QElapsedTimer &sinceStart);

// Keystrokes in the filter box, the filter cancel, the search in answers
// beside its statement through the C API, and moves, `runs` times each.
int measureCommands(int runs);

// The timed key of one filter figure ("filter_letter", "filter_word",
// "filter_none") typed `runs` times, each with perf recording only while the
// keystroke runs (Measure::profiled).
int profileKeystroke(int runs, const QString &figure);
// The same for a move to the next record, and for the search in answers.
int profileMove(int runs);
int profileSearch(int runs);
