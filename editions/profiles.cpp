// SPDX-License-Identifier: GPL-3.0-or-later
#include "editions/EditionProfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace {

QString connectionStringFor(const QString &file, bool extendedProperties)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=") + file
        + QStringLiteral(";Mode=Share Deny None;")
        + (extendedProperties ? QStringLiteral("Extended Properties=\"\";") : QString())
        + QStringLiteral("Persist Security Info=False;Jet OLEDB:System database=\"\";"
                         "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";"
                         "Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=1;"
                         "Jet OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;"
                         "Jet OLEDB:New Database Password=\"\";Jet OLEDB:Create System Database=False;"
                         "Jet OLEDB:Encrypt Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;"
                         "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False");
}

[[noreturn]] void fault(const QString &path, const QString &what)
{
    // Every read error ends here, so each message begins with the file's path.
    throw std::runtime_error((path + QStringLiteral(": ") + what).toStdString());
}

// Font families live as long as the program: the layout's fonts name them by pointer.
const char *kept(const QString &text)
{
    static std::set<std::string> pool;
    // insert hands back the existing string for a repeated family, and a set's nodes never move,
    // so the pointer stays valid.
    return pool.insert(text.toStdString()).first->c_str();
}

Slot slotNamed(const QString &path, const QString &suffix)
{
    // Pnamaz is never matched, so it cannot be a link's slot; an unknown suffix throws.
    for (const SlotInfo &info : slotTable())
        if (suffix == QLatin1String(info.suffix) && info.slot != Slot::Pnamaz)
            return info.slot;
    fault(path, QStringLiteral("\"%1\" is not a topic slot").arg(suffix));
}

QRect rectOf(const QString &path, const QJsonValue &value)
{
    const QJsonArray r = value.toArray();
    // A missing or non-array rect reads as an empty array and throws here.
    if (r.size() != 4)
        fault(path, QStringLiteral("a link's rect is [left, top, width, height]"));
    return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
}

QString required(const QString &path, const QJsonObject &object, const char *key)
{
    const QString value = object.value(QLatin1String(key)).toString();
    // A missing key, a non-string value and an empty string all throw alike.
    if (value.isEmpty())
        fault(path, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    return value;
}

void readLayout(const QJsonObject &layout, EditionProfile &p)
{
    const auto number = [&layout](const char *key, int &value) {
        // toInt(value) keeps the default when the key is absent or not a number.
        value = layout.value(QLatin1String(key)).toInt(value);
    };
    number("linkFontHeight", p.linkFontHeight);
    number("titleTop", p.titleTop);
    number("titleHeight", p.titleHeight);
    number("shape1Left", p.shape1Left);
    number("shape1Width", p.shape1Width);
    number("gridTop", p.gridTop);
    number("gridHeight", p.gridHeight);
    number("headerHeight", p.headerHeight);
    p.questionScrollBar = layout.value(QLatin1String("questionScrollBar")).toBool(p.questionScrollBar);
    // A given font replaces the default whole: a missing pixelHeight reads as 0, and the colour
    // stays the window text.
    if (const QJsonObject font = layout.value(QLatin1String("gridFont")).toObject(); !font.isEmpty())
        p.gridFont = {kept(font.value(QLatin1String("family")).toString()),
                      font.value(QLatin1String("pixelHeight")).toInt(), 0, true};
}

} // namespace

EditionProfile readEdition(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fault(path, file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A file that does not parse, or that holds no object at its top, throws.
    if (!document.isObject())
        fault(path, error.errorString());
    const QJsonObject o = document.object();

    EditionProfile p;
    p.order = o.value(QLatin1String("order")).toInt();
    p.name = required(path, o, "program");
    p.databaseFile = required(path, o, "database");
    // With no layout object, every layout value keeps its default.
    const QJsonObject layout = o.value(QLatin1String("layout")).toObject();
    readLayout(layout, p);
    // The connection string is built after the layout is read, from the database name as the file
    // gives it, with extended properties only when the layout asks for them.
    p.connectionString = connectionStringFor(
        p.databaseFile, layout.value(QLatin1String("connectionExtendedProperties")).toBool());
    for (const QJsonValue &value : o.value(QLatin1String("links")).toArray()) {
        const QJsonObject link = value.toObject();
        // A link needs a known slot, a caption and a four-number rect; links keep the file's
        // order.
        p.links.push_back({slotNamed(path, link.value(QLatin1String("slot")).toString()),
                           required(path, link, "caption"), rectOf(path, link.value(QLatin1String("rect")))});
    }
    if (p.links.empty())
        fault(path, QStringLiteral("an edition has at least one topic link"));
    const QJsonObject pictures = o.value(QLatin1String("pictures")).toObject();
    // Missing picture texts are empty strings.
    p.pictures = {pictures.value(QLatin1String("title")).toString(),
                  pictures.value(QLatin1String("question")).toString(),
                  pictures.value(QLatin1String("answer")).toString(),
                  pictures.value(QLatin1String("illustration")).toString()};
    // The background's resource path is derived from the program name.
    p.backgroundResource = QStringLiteral(":/editions/%1/background.jpg").arg(p.name);
    return p;
}

const TopicLink *EditionProfile::link(Slot slot) const
{
    // This returns the first link with the slot, or null when the edition has none.
    for (const TopicLink &l : links)
        if (l.slot == slot)
            return &l;
    return nullptr;
}

const std::vector<EditionProfile> &allEditions()
{
    // The editions are read once, on the first call; if a read throws, the static stays unset and
    // the next call tries again.
    static const std::vector<EditionProfile> editions = [] {
        std::vector<EditionProfile> all;
        const QDir folder(QStringLiteral(":/editions"));
        // A folder without an edition.json is passed over.
        for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (const QString path = folder.filePath(name + QStringLiteral("/edition.json")); QFile::exists(path))
                all.push_back(readEdition(path));
        // stable_sort keeps the listing order among editions with equal order, and those with no
        // order all read 0.
        std::stable_sort(all.begin(), all.end(),
                         [](const EditionProfile &a, const EditionProfile &b) { return a.order < b.order; });
        return all;
    }();
    return editions;
}

const EditionProfile &edition(const QString &name)
{
    // A linear search by program name; no match throws.
    for (const EditionProfile &p : allEditions())
        if (p.name == name)
            return p;
    throw std::out_of_range("unknown edition " + name.toStdString());
}
