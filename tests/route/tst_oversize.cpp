// Files over their size bound, met through the console: refused as the console refuses
// any file it cannot use, without the file being read.
#include "ConsoleFixture.h"
#include "FixtureFiles.h"
#include "TestRegistry.h"

#include "routedata/TapeFile.h"

#include <QTest>

using namespace ConsoleFixture;

class TestOverSize : public QObject {
    Q_OBJECT
private slots:
    void refusedUnread_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("box");
        QTest::newRow("announcement list") << "12tp.csv" << TapeFile::MaxFileBytes + 1 << QString();
        QTest::newRow("board picture") << "panel.bmp" << (qint64(64) << 20) + 1
                                       << QStringLiteral("エラーです。\n\nエラーコード：481"
                                                         "　指定した画像の内容が不正です。この部分では扱えません。");
    }
    // A list too large gives the greyed announcement buttons of a list that cannot be
    // read; a picture too large gives the box of a picture that cannot be used.
    void refusedUnread()
    {
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(QString, box);
        Console c;
        writeRoute(c.dir.path(), "12", numberedRoute(3));
        FixtureFiles::writeHole(c.dir.filePath(file), size);
        c.settings.setOption3(1, true);
        c.settings.setOption3(5, true); // ON2 shows the user's picture
        c.settings.txtSelectPanel[2] = c.dir.filePath(QStringLiteral("panel.bmp"));
        const qint64 readBefore = FixtureFiles::bytesReadSoFar();
        c.keypadRouteSetting("12", "1");
        c.press("Option4(2)");
        const qint64 read = FixtureFiles::bytesReadSoFar() - readBefore;
        QVERIFY2(read < size / 4, qPrintable(QStringLiteral("%1 bytes read").arg(read)));
        QCOMPARE(int(c.route.CurrentRow), 0);
        QVERIFY(!c.control("cmdTapeNext")->isEnabled());
        QCOMPARE(c.boxes.size(), std::size_t(box.isEmpty() ? 0 : 1));
        if (!box.isEmpty())
            QCOMPARE(c.boxes.front().text, box);
    }
};

RUVANO_TEST(TestOverSize)
#include "tst_oversize.moc"
