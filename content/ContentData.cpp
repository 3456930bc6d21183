// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/ContentData.h"
#include "content/KeyedTable.h"
#include "content/Statements.h"
#include "content/common/DataError.h"

// Builds, for each slot table entry, a companion table dataset and a query, each with its data
// source, all parented to this object. Nothing is opened here.
ContentData::ContentData(const QString &connectionString, QObject *parent)
    : QObject(parent),
      m_connection(new Connection(this))
{
    setObjectName(QStringLiteral("content"));
    m_connection->setObjectName(QStringLiteral("ADOConnection1"));
    m_connection->setConnectionString(connectionString);
    for (const SlotInfo &info : slotTable()) {
        SlotData &data = m_slots[slotIndex(info.slot)];
        data.companion = new TableDataset(m_connection, this);
        data.companion->setObjectName(QLatin1String(info.companionTable));
        data.companion->setTableName(QLatin1String(info.companionObject));
        data.companionSource = new DataSource(data.companion, this);
        data.companionSource->setObjectName(QLatin1String(info.companionSource));
        data.query = new Query(m_connection, this);
        data.query->setObjectName(QLatin1String(info.query));
        data.query->setSql(initialStatement(info.slot));
        // The title field is set before any opening, as Dataset requires.
        data.query->setTitleField(titleField());
        data.source = new DataSource(data.query, this);
        data.source->setObjectName(QLatin1String(info.querySource));
    }
}

namespace {

// Only DataError is caught and its message handed to `report`; any other exception propagates to
// the caller.
void attempt(const std::function<void(const QString &)> &report, const std::function<void()> &open)
{
    try {
        open();
    } catch (const DataError &e) {
        report(e.message());
    }
}

} // namespace

void ContentData::openAll(const std::function<void(const QString &)> &report)
{
    openConnection(report);
    openDatasets(report);
}

void ContentData::openConnection(const std::function<void(const QString &)> &report)
{
    // A failed connection is only reported. The titles statements are still built, and each
    // dataset's open later tries to open the connection again itself.
    attempt(report, [&] { m_connection->open(); });
    // What each query's SELECT * reads its titles with, unless the file's
    // columns say otherwise (then the query reads them itself).
    std::vector<QByteArray> statements;
    // One statement per slot, in slot table order, reading the rowid and title field of that
    // slot's content table.
    for (const SlotInfo &info : slotTable())
        statements.push_back(KeyedTable::titlesStatement(QLatin1String(info.contentTable), QStringLiteral("rowid"), titleField()));
    m_connection->prefetchTitles(std::move(statements));
}

void ContentData::openDatasets(const std::function<void(const QString &)> &report)
{
    // Each slot opens its companion before its query, and a failure in one does not stop the rest.
    for (SlotData &data : m_slots) {
        attempt(report, [&] { data.companion->open(); });
        attempt(report, [&] { data.query->open(); });
    }
    // Reached after every dataset has had its turn, whether or not any of them failed.
    m_connection->endPrefetch();
}

bool ContentData::writeAll(const std::function<void(const QString &)> &report)
{
    bool allWritten = true;
    for (SlotData &data : m_slots) {
        try {
            // Only the queries are written here, not the companion table datasets.
            data.query->checkBrowseMode();
        } catch (const DataError &e) {
            allWritten = false;
            report(e.message());
        }
    }
    return allWritten;
}
