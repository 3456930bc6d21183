// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a dialog of `size` (its frame included) goes so that it covers
// neither `keepClear` nor any rectangle of `taken`, within `screen`: beside
// `keepClear` on its left, else on its right, else above it, else below it,
// as near its top right corner as the others allow. When there is no such
// place, the left one moved into the screen.
QPoint placeClearOf(const QRect &keepClear, const QSize &size, const QRect &screen, const QList<QRect> &taken);

// Moves `dialog`, not yet shown, beside `keepClear` on its screen, clear of
// the visible windows of `others`.
void placeDialogClearOf(QWidget *dialog, const QWidget *keepClear, const QList<QWidget *> &others);
