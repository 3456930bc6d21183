// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CloseGuard.h"
#include "content/ContentData.h"
#include "controls/Dialogs.h"

bool CloseGuard::mayClose(QWidget *window)
{
    // Every slot's write is tried, but a lock held by another program, or a write
    // that never ends, is waited for once.
    const Connection::OneWait oneWait(m_content.connection());
    if (m_refusedOnce) {
        m_content.writeAll([](const QString &) {});
        return true;
    }
    const bool written = m_content.writeAll([window](const QString &message) { Dialogs::showError(window, message); });
    m_refusedOnce = !written;
    return written;
}
