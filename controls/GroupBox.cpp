// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {

// The caption stands this far from the frame's side edge.
constexpr int captionInset = 8;

} // namespace

GroupBox::GroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
}

// The rows above the highest child; the whole caption line when there is none.
int GroupBox::band() const
{
    int top = fontMetrics().height();
    for (const QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        top = std::min(top, child->y());
    return std::max(top, 1);
}

// The caption's letters are centred in the band by their own extent, not by
// the font's line, whose descent would reach the first control below.
QRect GroupBox::captionRect() const
{
    const QFontMetrics metrics = fontMetrics();
    const QRect ink = metrics.tightBoundingRect(title());
    const int baseline = (band() - ink.height()) / 2 - ink.top();
    const int width = metrics.horizontalAdvance(title());
    const int left = layoutDirection() == Qt::RightToLeft ? this->width() - captionInset - width : captionInset;
    return QRect(left, baseline - metrics.ascent(), width, metrics.height());
}

int GroupBox::topLine() const
{
    return band() / 2;
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int line = topLine();
    qDrawShadeRect(&painter, QRect(0, line, width(), height() - line), palette(), true, 1);
    if (title().isEmpty())
        return;
    const QRect caption = captionRect();
    painter.fillRect(caption.left(), 0, caption.width(), band(), palette().color(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.setLayoutDirection(layoutDirection());
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}
