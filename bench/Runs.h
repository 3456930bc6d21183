#pragma once

// The measurements that each run in a child process of their own, in the
// folder of the database, so that peaks of memory never mix. Each prints its
// samples (Measure::sample) and returns the process's exit code.

// The kalam program from the construction of its window to the first paint;
// then the peak memory over that start, one letter typed and the cancel.
int measureProgramStart();

// What no program can beat: a bare window of the same size shown, and every
// title and rowid of the seven content tables read through the SQLite C API.
int measureFloorStart();

// Keystrokes in the filter box, the filter cancel, the search in answers
// beside its statement through the C API, and moves, `runs` times each.
int measureCommands(int runs);

// One letter typed into the filter box `runs` times, each with perf recording
// only while the keystroke runs (Measure::profiled).
int profileLetter(int runs);
// The same for a move to the next record.
int profileMove(int runs);
