// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DialogPlacement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// Pixels left between the dialog and each window or rectangle it keeps clear of.
constexpr int gap = 8;

bool isFree(const QRect &place, const QRect &screen, const QList<QRect> &taken)
{
    return screen.contains(place)
        && std::none_of(taken.begin(), taken.end(), [&](const QRect &r) { return r.intersects(place); });
}

// The free place of `size` whose corner is at `fixed` on one axis, nearest
// `wanted` on the other: there, or just past one of the taken rectangles.
std::optional<QPoint> alongSide(bool vertical, int fixed, int wanted, const QSize &size, const QRect &screen,
                                const QList<QRect> &taken)
{
    const int extent = vertical ? size.height() : size.width();
    const int low = vertical ? screen.top() : screen.left();
    // `high` is the last corner coordinate that keeps the dialog on the screen; a dialog larger
    // than the screen on this axis cannot go on this side.
    const int high = (vertical ? screen.bottom() : screen.right()) - extent + 1;
    if (high < low)
        return std::nullopt;
    // Besides the wanted place, the dialog is tried just past either side of each taken rectangle,
    // nearest `wanted` first; the stable sort puts the clamped wanted place first on a tie.
    // Example: wanted 100, height 300 and a taken rectangle from 50 to 199 give tries 100, 208 and
    // -258, in that order.
    QList<int> tries{std::clamp(wanted, low, high)};
    for (const QRect &r : taken) {
        tries << (vertical ? r.bottom() : r.right()) + 1 + gap;
        tries << (vertical ? r.top() : r.left()) - gap - extent;
    }
    std::stable_sort(tries.begin(), tries.end(),
                     [wanted](int a, int b) { return std::abs(a - wanted) < std::abs(b - wanted); });
    for (int along : tries) {
        const QPoint corner = vertical ? QPoint(fixed, along) : QPoint(along, fixed);
        if (isFree(QRect(corner, size), screen, taken))
            return corner;
    }
    return std::nullopt;
}

} // namespace

QPoint placeClearOf(const QRect &keepClear, const QSize &size, const QRect &screen, const QList<QRect> &taken)
{
    const int left = keepClear.left() - gap - size.width();
    const int right = keepClear.right() + 1 + gap;
    const int above = keepClear.top() - gap - size.height();
    const int below = keepClear.bottom() + 1 + gap;
    const int rightAligned = keepClear.right() + 1 - size.width();
    // All four sides are worked out before the first one that fits is taken.
    for (const auto &place : {alongSide(true, left, keepClear.top(), size, screen, taken),
                              alongSide(true, right, keepClear.top(), size, screen, taken),
                              alongSide(false, above, rightAligned, size, screen, taken),
                              alongSide(false, below, rightAligned, size, screen, taken)}) {
        if (place)
            return *place;
    }
    // The max keeps each upper bound at least the lower one when the dialog is larger than the
    // screen, so it then sits at the screen's left or top edge.
    return {std::clamp(left, screen.left(), std::max(screen.left(), screen.right() - size.width() + 1)),
            std::clamp(keepClear.top(), screen.top(), std::max(screen.top(), screen.bottom() - size.height() + 1))};
}

void placeDialogClearOf(QWidget *dialog, const QWidget *keepClear, const QList<QWidget *> &others)
{
    // The size is settled before it is measured.
    dialog->adjustSize();
    QSize size = dialog->frameGeometry().size();
    // A window never shown has no frame yet: allow for a title bar.
    if (size == dialog->size())
        size.rheight() += dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
    QList<QRect> taken;
    for (const QWidget *other : others)
        if (other != dialog && other->isVisible())
            taken << other->frameGeometry();
    // keepClear's rectangle in global coordinates, like the others' frame geometries.
    const QRect memo(keepClear->mapToGlobal(QPoint(0, 0)), keepClear->size());
    const QScreen *screen = keepClear->screen();
    // Only the screen's available geometry is used, leaving out areas the system reserves.
    dialog->move(placeClearOf(memo, size, screen->availableGeometry(), taken));
}
