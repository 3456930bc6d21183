// SPDX-License-Identifier: GPL-3.0-or-later
#include "Targets.h"

#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

// What a reader must never wait longer than.
struct Target {
    const char *figure;          // the name without its size
    int size;                    // 0: at every size
    double limit;                // in the figure's unit, or times `floor`
    const char *floor = nullptr; // the figures of the same size it is compared with, summed, joined by '+'
    double plus = 0;             // added to limit x floor
};

// One frame at 60 Hz: what a keystroke may take beyond the harness's own cost.
constexpr double frameMs = 16.7;

// A keystroke in the filter box physically needs the scan of the held titles
// and a frame that shows its result; the scan is a fraction of any frame of
// this window. So a keystroke is held, like the search and the memory, to one
// and a half times what it needs: its scan and one whole frame.
constexpr Target targets[] = {
    {"filter_letter", 0, 1.5, "filter_floor_letter+filter_frame"},
    {"filter_word", 0, 1.5, "filter_floor_word+filter_frame"},
    {"filter_none", 0, 1.5, "filter_floor_none+filter_frame"},
    {"filter_cancel", 0, 1.5, "filter_floor_cancel+filter_frame"},
    {"filter_letter", 100000, 16},
    {"filter_word", 100000, 16},
    {"filter_none", 100000, 16},
    {"filter_cancel", 100000, 16},
    {"startup", 0, 1.3, "startup_floor"},
    {"memory", 0, 1.5, "memory_floor"},
    {"search_answers", 0, 1.5, "search_floor"},
    {"move", 0, 1.3, "move_floor"},
    {"keystroke_external_letter", 0, 1, "keystroke_external_harness", frameMs},
    {"keystroke_external_word", 0, 1, "keystroke_external_harness", frameMs},
    {"keystroke_external_none", 0, 1, "keystroke_external_harness", frameMs},
    {"keystroke_external_cancel", 0, 1, "keystroke_external_harness", frameMs},
};

// "filter_letter_100000" -> "filter_letter", 100000.
std::pair<QString, int> splitSize(const QString &name)
{
    const int underscore = name.lastIndexOf(QLatin1Char('_'));
    bool isNumber = false;
    const int size = name.mid(underscore + 1).toInt(&isNumber);
    return isNumber ? std::pair{name.left(underscore), size} : std::pair{name, 0};
}

std::vector<const Target *> targetsOf(const QString &figure, int size)
{
    std::vector<const Target *> found;
    for (const Target &t : targets)
        if (figure == QLatin1String(t.figure) && (t.size == 0 || t.size == size))
            found.push_back(&t);
    return found;
}

std::optional<double> valueOf(const std::vector<Figure> &figures, const QString &name)
{
    for (const Figure &f : figures)
        if (f.name == name)
            return f.value;
    return std::nullopt;
}

// The sum of the figures, when every one was measured.
std::optional<double> sumOf(const std::vector<Figure> &figures, const QStringList &names)
{
    double sum = 0;
    for (const QString &name : names) {
        const auto value = valueOf(figures, name);
        if (!value)
            return std::nullopt;
        sum += *value;
    }
    return sum;
}

} // namespace

void printTargets(const std::vector<Figure> &figures)
{
    std::printf("\n%-36s %12s   %-90s %s\n", "figure", "median", "target", "");
    for (const Figure &f : figures) {
        const QString value = QStringLiteral("%1 %2").arg(f.value, 0, 'f', 2).arg(f.unit);
        const auto [figure, size] = splitSize(f.name);
        std::vector<const Target *> found = targetsOf(figure, size);
        if (found.empty())
            found.push_back(nullptr);
        for (const Target *target : found) {
            QString limitText, verdict;
            if (target && target->floor) {
                QStringList floorNames;
                for (const QString &part : QString::fromLatin1(target->floor).split(QLatin1Char('+')))
                    floorNames << QStringLiteral("%1_%2").arg(part).arg(size);
                const QString floorName = floorNames.size() > 1 ? QLatin1Char('(') + floorNames.join(QLatin1String(" + ")) + QLatin1Char(')') : floorNames.first();
                const QString plus = target->plus ? QStringLiteral(" + %1").arg(target->plus) : QString();
                if (const auto floor = sumOf(figures, floorNames)) {
                    const double limit = target->limit * *floor + target->plus;
                    limitText = QStringLiteral("<= %1 x %2%3 = %4 %5")
                                    .arg(target->limit)
                                    .arg(floorName, plus)
                                    .arg(limit, 0, 'f', 2)
                                    .arg(f.unit);
                    verdict = f.value <= limit ? QStringLiteral("pass") : QStringLiteral("miss");
                } else {
                    limitText = QStringLiteral("<= %1 x %2%3 (not measured)").arg(target->limit).arg(floorName, plus);
                }
            } else if (target) {
                limitText = QStringLiteral("<= %1 %2").arg(target->limit).arg(f.unit);
                verdict = f.value <= target->limit ? QStringLiteral("pass") : QStringLiteral("miss");
            }
            std::printf("%-36s %12s   %-90s %s\n", qPrintable(f.name), qPrintable(value), qPrintable(limitText),
                        qPrintable(verdict));
        }
    }
    std::fflush(stdout);
}
