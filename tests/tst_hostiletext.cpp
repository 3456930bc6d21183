// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <sys/stat.h>

namespace {

const QChar rlm(0x200F);
const QString longTail = QStringLiteral("بلند").repeated(25000); // 100,000 letters

// The same nine texts as the titles of kolliyat and the questions of the
// search collection, so that the filter and the search meet them alike.
QString fixtureSql()
{
    const QStringList texts{
        "'100% درست'",
        "'a_b'",
        "'axb'",
        "'[x] و [^y]'",
        "'مسیر C:\\dir\\file'",
        "'it''s \"quoted\"'",
        "'علی' || char(8207) || 'رضا'",
        "'فهرست ' || char(0, 9, 1) || ' پایان'",
        "'آغاز " + longTail + "'",
    };
    QString sql = TestDatabase::sampleSql() + "DELETE FROM kolliyat; DELETE FROM pnabovat;";
    for (const QString &text : texts)
        sql += QStringLiteral("INSERT INTO kolliyat (kholase) VALUES (%1);"
                              "INSERT INTO pnabovat (kholase, porsesh) VALUES ('یافته', %1);")
                   .arg(text);
    return sql;
}

// The file to the nanosecond: its bytes and modification time.
QString fileState(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    struct stat info;
    ::stat(QFile::encodeName(path).constData(), &info);
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
        + QStringLiteral(" %1.%2").arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
}

} // namespace

// Hostile text in the filter and search boxes: quotes, pattern characters,
// brackets, backslashes, NUL and control characters, direction marks and
// 100,000 letters. Each gives one valid statement that selects what the text
// means (the user's text between two %, its % and _ keeping their meaning),
// no error, and the file stays byte for byte as it was.
class HostileTextTest : public QObject
{
    Q_OBJECT
private slots:
    void filterAndSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("matches");
        QTest::newRow("percent: anything") << "%" << 9;
        QTest::newRow("underscore: any one character") << "_" << 9;
        QTest::newRow("percent after digits") << "100%" << 1;
        QTest::newRow("underscore between letters") << "a_b" << 2;
        QTest::newRow("brackets are plain characters") << "[x]" << 1;
        QTest::newRow("a lone bracket") << "[" << 1;
        QTest::newRow("caret in brackets") << "[^y]" << 1;
        QTest::newRow("backslashes are plain characters") << "C:\\dir\\" << 1;
        QTest::newRow("a lone backslash") << "\\" << 1;
        QTest::newRow("single quote") << "'" << 1;
        QTest::newRow("two single quotes") << "''" << 0;
        QTest::newRow("double quote") << "\"quoted\"" << 1;
        QTest::newRow("a statement's end and a comment") << "'; DELETE FROM kolliyat; --" << 0;
        QTest::newRow("direction mark skipped in the title") << "علیرضا" << 1;
        QTest::newRow("direction mark skipped in the text") << "علی" + QString(rlm) + "رضا" << 1;
        QTest::newRow("NUL and control characters") << QString("ت ") + QChar(0) + QChar('\t') + QChar(1) << 1;
        QTest::newRow("a thousand NULs") << QString(1000, QChar(0)) << 0;
        QTest::newRow("100,000 letters") << longTail << 1;
        QTest::newRow("100,000 letters, the last one other") << longTail.chopped(1) + "x" << 0;
    }
    void filterAndSearch()
    {
        QFETCH(QString, text);
        QFETCH(int, matches);
        WindowFixture f(fixtureSql());
        const QString before = fileState(f.db.path());

        auto *filterBox = f.find<QLineEdit>("Edit1");
        filterBox->selectAll();
        pasteText(filterBox, text);
        QCOMPARE(filterBox->text(), text);
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.find<QWidget>("Label9")->property("text").toString(), QString::number(matches));
        QCOMPARE(f.gridRows("DBkolliyat"), matches);

        f.click("SpeedButton8");
        auto *term = f.find<QLineEdit>("ebarat");
        term->selectAll();
        pasteText(term, text);
        f.click("SpeedButton9");
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.gridRows("DBpnamaz"), matches);
        if (matches > 0)
            QCOMPARE(f.titleShown("pnamaz"), QString("یافته"));

        QCOMPARE(f.db.count("SELECT count(*) FROM kolliyat"), 9);
        f.window.reset();
        QCOMPARE(fileState(f.db.path()), before);
    }
};

QTEST_MAIN(HostileTextTest)
#include "tst_hostiletext.moc"
