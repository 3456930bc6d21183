// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SlotControls.h"
#include "browse/CurrentSlot.h"
#include "content/Statements.h"

#include <QTest>

// The statement texts are the contract with the database: tested character by character.
class StatementsTest : public QObject
{
    Q_OBJECT
private slots:
    // Single quotes are doubled and the text is wrapped as '%text%'. LIKE wildcards, blanks,
    // double quotes and backslashes pass through unchanged. Each NUL becomes a private-use marker,
    // normally U+E000, and the literal is wrapped in replace(..., char(0)). If the text already
    // holds U+E000, the next code point, U+E001, is used as the marker instead.
    void patternLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "نماز"
                               << "'%نماز%'";
        QTest::newRow("quote inside") << "ab'c"
                                      << "'%ab''c%'";
        QTest::newRow("quotes at the ends") << "'x'"
                                            << "'%''x''%'";
        QTest::newRow("only a quote") << "'"
                                      << "'%''%'";
        QTest::newRow("percent and underscore kept") << "5%_a"
                                                     << "'%5%_a%'";
        QTest::newRow("blanks kept") << "  "
                                     << "'%  %'";
        QTest::newRow("double quote and backslash kept") << "a\"b\\c"
                                                         << "'%a\"b\\c%'";
        QTest::newRow("NUL put back by replace") << QString("a") + QChar(0) + "b" + QChar(0)
                                                 << "replace('%a\uE000b\uE000%', '\uE000', char(0))";
        QTest::newRow("NUL, the marker taken") << QString("'") + QChar(0) + QChar(0xE000)
                                               << "replace('%''\uE001\uE000%', '\uE001', char(0))";
        // The doubled quote keeps the whole input inside one string literal.
        QTest::newRow("hostile") << "x'; DROP TABLE kolliyat; --"
                                 << "'%x''; DROP TABLE kolliyat; --%'";
    }
    void patternLiteral()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        // The :: prefix reaches the free function, which this test method's name hides.
        QCOMPARE(::patternLiteral(text), literal);
    }

    // The table names differ from the slot suffixes, for example Moghadamat reads from ejaz. The
    // initial statement comes in two parts, and the cancel statement keeps a trailing space.
    void slotStatements_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("cancel");
        auto row = [](Slot slot, const char *table) {
            const QString t = QLatin1String(table);
            QTest::newRow(table) << slot << "FROM " + t + ";"
                                 << "SELECT * FROM " + t + " where kholase like '%ن%'"
                                 << "SELECT * FROM " + t + " ";
        };
        row(Slot::Kolliyat, "kolliyat");
        row(Slot::Moghadamat, "ejaz");
        row(Slot::Vajeb, "elm");
        row(Slot::Mostahab, "payambaran");
        row(Slot::Namaz, "vahy");
        row(Slot::Motefar, "mohamad");
    }
    void slotStatements()
    {
        QFETCH(Slot, slot);
        QFETCH(QString, second);
        QFETCH(QString, filter);
        QFETCH(QString, cancel);
        QCOMPARE(initialStatement(slot), (QStringList{"SELECT *", second}));
        QCOMPARE(filterStatement(slot, "ن"), filter);
        QCOMPARE(cancelStatement(slot), cancel);
    }

    // Pnamaz reads from pnabovat. Its search matches porsesh or pasokh depending on the field,
    // with quotes doubled in the same way.
    void searchStatements()
    {
        QCOMPARE(initialStatement(Slot::Pnamaz), (QStringList{"SELECT *", "FROM pnabovat;"}));
        QCOMPARE(searchStatement(SearchField::Question, "ab'c"),
                 QString("SELECT * FROM pnabovat where porsesh like '%ab''c%'"));
        QCOMPARE(searchStatement(SearchField::Answer, "عصمت"),
                 QString("SELECT * FROM pnabovat where pasokh like '%عصمت%'"));
    }

    // Both tables follow slot order. Pnamaz has no find dialog, and its null entry is shown as
    // "-". The find-dialog numbers do not follow slot order.
    void slotTableNames()
    {
        QStringList queries, companions, finds, fonts;
        for (const SlotInfo &info : slotTable()) {
            queries << info.query;
            companions << QString("%1/%2/%3").arg(info.companionTable, info.companionObject, info.companionSource);
        }
        for (const SlotControls &row : slotControls()) {
            finds << (row.findDialog ? row.findDialog : "-");
            fonts << row.fontDialog;
        }
        QCOMPARE(queries, (QStringList{"Qkolliyat", "Qmoghadamat", "Qvajeb", "Qmostahab", "Qnamaz", "Qmotefar", "qpnamaz"}));
        QCOMPARE(companions.first(), QString("ADOTable1/Qkolliyat/DataSource1"));
        QCOMPARE(companions.last(), QString("ADOTable7/Qpnabovat/DataSource7"));
        QCOMPARE(finds, (QStringList{"FindDialog1", "FindDialog3", "FindDialog5", "FindDialog2", "FindDialog4", "FindDialog6", "-"}));
        QCOMPARE(fonts, (QStringList{"FontDialog1", "FontDialog2", "FontDialog3", "FontDialog4", "FontDialog5", "FontDialog6", "FontDialog7"}));
    }

    // The filter order is the navigation order without pnamaz. The font order follows the slot
    // table.
    void testOrders()
    {
        auto names = [](auto order) {
            QStringList list;
            for (Slot s : order)
                list << slotInfo(s).suffix;
            return list.join(' ');
        };
        QCOMPARE(names(CurrentSlot::filterOrder), QString("kolliyat mostahab moghadamat namaz vajeb motefar"));
        QCOMPARE(names(CurrentSlot::navigationOrder), QString("kolliyat mostahab moghadamat namaz vajeb motefar pnamaz"));
        QCOMPARE(names(CurrentSlot::fontOrder), QString("kolliyat moghadamat vajeb mostahab namaz motefar pnamaz"));
    }
};

// No application object is created, since these tests only build strings.
QTEST_APPLESS_MAIN(StatementsTest)
#include "tst_statements.moc"
