// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an edition's database file, opened as the window opens
// it: the connection, then the fourteen datasets with the fields the window's
// controls show, then a filter and a search in every slot. Either the file
// cannot be opened, and the connection and every dataset say so naming the
// file, or each report names its dataset (or control) and what is open reads
// soundly. Nothing crashes or hangs (a table or view that never ends is
// stopped and reported as any other failure), and neither the file nor its
// folder change.
#include "content/ContentData.h"
#include "content/Statements.h"
#include "content/common/DataError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

const QString fileName = QStringLiteral("fuzz.mdb");

[[noreturn]] void failure(const char *what, const QStringList &reports = {})
{
    std::fprintf(stderr, "%s\n", what);
    for (const QString &report : reports)
        std::fprintf(stderr, "  report: %s\n", report.toUtf8().constData());
    std::abort();
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        failure("no scratch folder");
    return dir;
}

QByteArray fileBytes()
{
    QFile file(folder().filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        failure("cannot read the file back");
    return file.readAll();
}

// The names of the controls the window binds to each slot's query, with their fields.
void bindAsTheWindowDoes(ContentData &content)
{
    for (const SlotInfo &info : slotTable()) {
        const QString suffix = QLatin1String(info.suffix);
        const QString footnote = info.slot == Slot::Kolliyat ? QStringLiteral("Memomankolliyat") : "Memoma" + suffix;
        DataSource *source = content.source(info.slot);
        source->bind("DBText" + suffix, QStringLiteral("kholase"));
        source->bind("Memopo" + suffix, QStringLiteral("porsesh"));
        source->bind("Memopa" + suffix, QStringLiteral("pasokh"));
        source->bind(footnote, QStringLiteral("pavaraghi"));
        source->bind("DB" + suffix, QStringLiteral("kholase"));
    }
}

// Every name a report may start with: the datasets and the bound controls.
QStringList reporters()
{
    QStringList names;
    for (const SlotInfo &info : slotTable()) {
        const QString suffix = QLatin1String(info.suffix);
        names << QLatin1String(info.companionTable) << QLatin1String(info.query) << "DBText" + suffix
              << "Memopo" + suffix << "Memopa" + suffix << "Memoma" + suffix << "DB" + suffix;
    }
    return names << QStringLiteral("Memomankolliyat");
}

bool namesItsSource(const QString &report)
{
    static const QStringList names = reporters();
    for (const QString &name : names)
        if (report.startsWith(name + QLatin1String(": ")) && report.size() > name.size() + 2)
            return true;
    return false;
}

// Everything an open dataset holds can be read and walked through.
void readWhole(Dataset *dataset)
{
    if (!dataset->isOpen())
        return;
    if (dataset->recordCount() != dataset->rowCount())
        failure("the record count is not the number of rows read");
    qsizetype characters = 0;
    for (int row = 0; row < dataset->rowCount(); ++row)
        for (int field = 0; field < dataset->fieldNames().size(); ++field)
            characters += dataset->text(row, field).size() + dataset->value(row, field).toString().size();
    // A record that cannot be read (damaged, or past the limits) refuses the
    // move with an error naming the dataset, as the window's box shows it.
    try {
        dataset->last();
        dataset->prior();
        dataset->first();
        dataset->next();
    } catch (const DataError &e) {
        if (!namesItsSource(e.message()))
            failure("a refused move does not name its dataset", {e.message()});
        return;
    }
    if (dataset->rowCount() > 0 && dataset->currentRow() != std::min(1, dataset->rowCount() - 1))
        failure("moving through the records ends on the wrong one");
    (void)characters;
}

// A statement replacement either opens the query or fails naming it.
void replace(Query *query, const QString &statement)
{
    try {
        query->replaceStatement(statement);
    } catch (const DataError &e) {
        if (!namesItsSource(e.message()))
            failure("a failed statement does not name its query or control", {e.message()});
        return;
    }
    readWhole(query);
}

void check(ContentData &content)
{
    // Well within libFuzzer's time for one input (fuzz.sh: 10 s), however many
    // tables and views never end: the whole check waits for one of them, so
    // that a file built never to end costs one limit, not fifteen.
    content.connection()->setStatementTimeLimit(100);
    content.connection()->setReadSizeLimit(64 << 20);
    const Connection::OneWait oneWait(content.connection());
    QStringList reports;
    content.openAll([&](const QString &message) { reports << message; });
    const QString cannotOpen = QStringLiteral("Cannot open the database \"%1\": ").arg(fileName);
    if (!content.connection()->isOpen()) {
        // One report for the connection and one for each dataset, all naming the file.
        if (reports.size() != 15 || !reports[0].startsWith(cannotOpen) || reports[0].size() == cannotOpen.size())
            failure("an unopenable file is not reported by the connection and each dataset", reports);
        for (int i = 1; i < 15; ++i)
            if (!namesItsSource(reports[i]) || !reports[i].contains(cannotOpen))
                failure("a dataset does not report the file it cannot open", reports);
        return;
    }
    if (reports.size() > 14)
        failure("more reports than datasets", reports);
    for (const QString &report : std::as_const(reports))
        if (!namesItsSource(report))
            failure("a report names neither a dataset nor a control", reports);
    for (const SlotInfo &info : slotTable()) {
        readWhole(content.slot(info.slot).companion);
        readWhole(content.query(info.slot));
    }
    for (Slot slot : topicSlots) {
        replace(content.query(slot), filterStatement(slot, QStringLiteral("ن")));
        replace(content.query(slot), cancelStatement(slot));
    }
    replace(content.query(Slot::Pnamaz), searchStatement(SearchField::Answer, QStringLiteral("ی")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = folder().filePath(fileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            failure("cannot write the file");
    }
    // The connection finds the file in the working folder; libFuzzer's own
    // files go where they were asked to, by absolute paths.
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder().path());
    {
        ContentData content(QStringLiteral("Data Source=") + fileName);
        bindAsTheWindowDoes(content);
        check(content);
    }
    QDir::setCurrent(previousFolder);
    if (fileBytes() != bytes)
        failure("the database file changed");
    const QStringList left = QDir(folder().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (left != QStringList{fileName})
        failure("files were left beside the database", left);
    return 0;
}
