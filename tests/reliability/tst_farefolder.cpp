/*
 * Writes small fare files into folders with Japanese names and loads them back through RouteState.
 * fareFile() builds the bytes, and the data rows supply the folder names, with or without a
 * trailing slash. init() installs a recorder that gathers message box texts in m_boxes, so each
 * test can also check that no box was shown; cleanup() takes it away again.
 */
#include "TestRegistry.h"

#include "ChildRun.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "route/RouteState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Appends the value low byte first whatever the host's byte order, so 300 becomes the bytes 2C 01.
void appendInt16(QByteArray& bytes, qint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

// A route of count stops named 停留所1.., each with fare 100 * r in every cell.
QByteArray fareFile(int count)
{
    QByteArray bytes;
    appendInt16(bytes, qint16(count));
    for (int r = 1; r <= count; ++r) {
        // The length written ahead of the name counts CP932 bytes, not characters: 停留所1 is 3 * 2 +
        // 1 = 7. Its whole record is then 2 + 7 + 2 + 150 * 2 = 311 bytes.
        const QByteArray name = Cp932::fromUnicode(QStringLiteral("停留所%1").arg(r));
        appendInt16(bytes, qint16(name.size()));
        bytes.append(name);
        appendInt16(bytes, qint16(r));
        for (int k = 1; k <= 150; ++k)
            appendInt16(bytes, qint16(100 * r));
    }
    return bytes;
}

} // namespace

// Fare folders that users pick by hand: Japanese names, spaces, a trailing separator.
class TestFareFolder : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QStringList m_boxes;

private slots:
    void init()
    {
        if (ChildRun::skipsClass("TestFareFolder"))
            QSKIP("child run for another class");
        m_boxes.clear();
        // The recorder captures this, so it must not outlive the test object.
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            m_boxes << shown.text;
            return MessageBox::Answer::Ok;
        });
    }
    void cleanup() { MessageBox::setRecorder({}); }

    void loadsFromJapaneseFolderWithSpaces_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("trailingSeparator");
        QTest::newRow("kanji and spaces") << QStringLiteral("運賃 データ/系統 １２") << false;
        QTest::newRow("trailing separator") << QStringLiteral("運賃 データ/系統 １２") << true;
        QTest::newRow("kana and leading space") << QStringLiteral(" バス　路線") << false;
        QTest::newRow("wave dash") << QStringLiteral("東京～横浜 (平日)") << false;
    }
    void loadsFromJapaneseFolderWithSpaces()
    {
        QFETCH(QString, folder);
        QFETCH(bool, trailingSeparator);
        const QString dir = m_root.filePath(folder);
        QVERIFY(QDir().mkpath(dir));
        // The first two data rows share a folder; opening with WriteOnly truncates the file the
        // earlier row left.
        QFile file(QDir(dir).filePath("12.hy3"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fareFile(4));
        file.close();

        const QString given = trailingSeparator ? dir + '/' : dir;
        RouteState route;
        QVERIFY(route.LoadFareFile(given, QStringLiteral("12"), 2));
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(route.RowCount, qint16(4));
        QCOMPARE(route.CurrentRow, qint16(1));
        // Rows count from 1 here, so index 3 is the third stop. Row 4 holds 100 * 4 = 400 in every
        // cell.
        QCOMPARE(route.FareTable[3].StopName, QStringLiteral("停留所3"));
        QCOMPARE(route.FareTable[4].Columns[40], qint16(400));
    }

    // A Japanese folder that is not there: the refusal names it, for the console to
    // show; nothing is loaded.
    void missingJapaneseFolderIsReported()
    {
        RouteState route;
        // m_root is shared with the loading test, but none of its rows creates this name.
        const QString dir = m_root.filePath(QStringLiteral("存在しない フォルダー"));
        const RouteState::FareLoad load = route.LoadFareFile(dir, QStringLiteral("12"), 1);
        QVERIFY(!load);
        QVERIFY2(load.refusal.endsWith(dir), qPrintable(load.refusal));
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(route.RowCount, qint16(0));
        QVERIFY(route.FareTable[1].StopName.isEmpty());
    }
};

RUVANO_TEST(TestFareFolder)
#include "tst_farefolder.moc"
