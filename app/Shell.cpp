// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Shell.h"
#include "app/InstalledData.h"
#include "app/WebSite.h"

#include <QDesktopServices>

QUrl helpPageAddress()
{
    const QString page = InstalledData::helpPage();
    // With no help page installed the address stays empty, and openWebSite then does nothing.
    return page.isEmpty() ? QUrl() : QUrl::fromLocalFile(page);
}

namespace Shell {
namespace {

Opener &opener()
{
    // Empty until setOpener gives it a function; an empty std::function tests false, so the
    // desktop's handler is used.
    static Opener current;
    return current;
}

} // namespace

void openWebSite(QWidget *owner)
{
    const QUrl site = helpPageAddress();
    if (site.isEmpty())
        return;
    if (opener())
        opener()(owner, site);
    else
        QDesktopServices::openUrl(site);
}

void setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace Shell
