// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// What every measurement in a child process of the benchmark shares.
namespace Measure {

// Delivers posted events, due timers and paints until a round of the event
// loop delivers nothing: whatever the last action changed is then drawn.
void settle();

// Milliseconds from the start of `action` until everything has settled.
double settledMs(const std::function<void()> &action);

// Returns once the window has been painted and everything has settled.
void waitUntilPainted(QWidget *window);

// Runs `work` with perf recording, when started under
// `perf record --control=fifo:CTL,ACK -D -1` with BENCH_PERF_CONTROL=CTL,ACK;
// otherwise just runs it.
void profiled(const std::function<void()> &work);

// Peak resident memory of this process so far (VmHWM), in MiB.
double peakResidentMiB();

// One sample of a figure for the benchmark's parent process, which takes the
// median of every sample of the same name.
void sample(const QString &name, double value, const char *unit);
// A line for the reader of the benchmark's output.
void note(const QString &text);

// The user's actions on real controls: a key of any keyboard layout, a click.
void type(QWidget *widget, const QString &text);
void click(QWidget *widget);

// Error boxes go to standard error instead of waiting for a person; how many
// were shown. A figure measured while one was shown is not what the user waits for.
void reportErrorBoxes();
int errorBoxes();

} // namespace Measure
