// Reading the fields of an announcement line.
#include "FixtureFiles.h"
#include "TestRegistry.h"

#include "routedata/TapeFile.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Slots ending in _data fill the table for the slot of the same base name, which Qt Test then runs
// once per row; linesAndEncoding and missingFile have no table and run once.
class TapeFileTest : public QObject {
    Q_OBJECT

private slots:
    void fields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("sound");
        QTest::newRow("plain") << "次は駅前です,1,2" << true << "次は駅前です" << 1 << 2;
        QTest::newRow("quoted commas") << "\"次は、市役所前, 東口です\",0,3" << true << "次は、市役所前, 東口です" << 0 << 3;
        // Blanks around an unquoted field are dropped, and -1 shows that a flag may be negative.
        QTest::newRow("blanks dropped") << "  駅前  , 1 ,  -1 " << true << "駅前" << 1 << -1;
        QTest::newRow("quoted keeps blanks") << " \" 駅前 \" ,0,1" << true << " 駅前 " << 0 << 1;
        QTest::newRow("blank line") << "" << true << "" << 0 << 0;
        QTest::newRow("only blanks") << "   " << true << "" << 0 << 0;
        QTest::newRow("text only") << "終点です" << true << "終点です" << 0 << 0;
        QTest::newRow("two fields") << "終点です,1" << true << "終点です" << 1 << 0;
        QTest::newRow("empty flag") << "終点です,,2" << true << "終点です" << 0 << 2;
        // Both ends of the signed 16-bit range are accepted; 32768 in "too big" is one past the
        // end and refuses the line.
        QTest::newRow("extremes") << "a,-32768,32767" << true << "a" << -32768 << 32767;
        QTest::newRow("extra field ignored") << "a,1,2,9" << true << "a" << 1 << 2;
        QTest::newRow("too big") << "a,32768,0" << false << "a" << 0 << 0;
        QTest::newRow("not a number") << "a,0,x" << false << "a" << 0 << 0;
    }

    void fields()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        TapeEntry entry;
        // The text is compared even for a refused line: "a,32768,0" returns false but must still
        // leave "a" in the entry.
        QCOMPARE(TapeFile::parseLine(line, entry), ok);
        QTEST(entry.text, "text");
        // The step and sound columns of a refused row are fillers, so the flags are not compared
        // after a refusal.
        if (!ok)
            return;
        QTEST(int(entry.stepFlag), "step");
        QTEST(int(entry.soundFlag), "sound");
    }

    void linesAndEncoding()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("7tp.csv");
        // Shift_JIS "～" (0x8160) and a last line without its line end.
        FixtureFiles::writeBytes(path, QByteArray("\x82\xa0\x81\x60,1,0\r\n\r\nlast,0,2"));
        const TapeFile::Result result = TapeFile::read(path);
        QCOMPARE(int(result.outcome), int(TapeFile::Outcome::Loaded));
        // The empty middle line counts as an entry, which keeps entry indexes in step with line
        // positions.
        QCOMPARE(result.count, 3);
        QCOMPARE(result.entries[0].text, QString::fromUtf8("あ～"));
        QCOMPARE(result.entries[1].text, QString());
        QCOMPARE(int(result.entries[2].soundFlag), 2);
    }

    void sampleRoutesLoad_data()
    {
        QTest::addColumn<QString>("route");
        for (const char* route : {"7", "12", "25"})
            QTest::newRow(route) << route;
    }

    void sampleRoutesLoad()
    {
        QFETCH(QString, route);
        const QString path = TapeFile::pathFor(RUVANO_SOURCE_DIR "/data/samples/", route);
        // Checked first so that an absent sample is reported by its path and not as a mismatched
        // outcome.
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        const TapeFile::Result result = TapeFile::read(path);
        QCOMPARE(int(result.outcome), int(TapeFile::Outcome::Loaded));
        QVERIFY(result.count > 0);
        // U+FFFD in a text would be the mark of bytes that did not decode.
        for (const TapeEntry& entry : result.entries)
            QVERIFY(!entry.text.contains(QChar::ReplacementCharacter));
    }

    void missingFile()
    {
        const TapeFile::Result result = TapeFile::read(QStringLiteral("/nonexistent/1tp.csv"));
        QCOMPARE(int(result.outcome), int(TapeFile::Outcome::NotOpened));
        QCOMPARE(TapeFile::pathFor("/nonexistent/", "1"), QString("/nonexistent/1tp.csv"));
    }
};

RUVANO_TEST(TapeFileTest)
#include "tst_tapefile.moc"
