/*
 * Checks the LVP4Res plug-in calls from the outside: plug-in paths go in as CP932 bytes, and the
 * results are read back from PlgInfo, Qt widgets or the pixels of a QImage. Drawing tests either
 * use a sample plug-in and a stored picture, or write a small layout into a temporary folder, draw
 * it on white and measure where dark pixels landed. The temporary folder has to outlive the calls
 * that use its path, so each test keeps it as a local variable. Functions ending in _data supply
 * the rows that Qt Test feeds to the function of the same name.
 */
#include "TestRegistry.h"

#include "companion/LVP4Res.h"

#include "base/Cp932.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// Reference images are rewritten instead of compared when RUVANO_UPDATE_REFERENCES=1.
class TestTicketDraw : public QObject {
    Q_OBJECT

    static QByteArray samplePath(const char* name)
    {
        return Cp932::fromUnicode(QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins/")
                                  + QLatin1String(name));
    }

    static QString referencePath(const QString& name)
    {
        return QStringLiteral(RUVANO_TEST_DATA_DIR "/companion/") + name;
    }

    // Draws a plug-in at the size its own information asks for. A refused plug-in gives a null
    // image, which callers have to check before comparing.
    static QImage render(const QByteArray& plugin, std::int16_t company)
    {
        LVP4Res::PlgInfo info;
        if (!LVP4Res::LV4_GetPlgInfo(plugin, info))
            return {};
        QImage image(info.PreviewWidth, info.PreviewHeight, QImage::Format_RGB32);
        // A new QImage has undefined contents, so without the fill the untouched pixels would
        // differ from run to run.
        image.fill(Qt::white);
        QPainter painter(&image);
        LVP4Res::LV4_DrawSeiriken(plugin, &painter, Cp932::fromUnicode("市役所前"),
                                  "12-20-2026", "08:05:09", 12, 7, 3, company);
        return image;
    }

    // The largest difference of one colour channel over all pixels, and how many
    // pixels differ by more than a rasterising tolerance.
    static int differingPixels(const QImage& a, const QImage& b, int tolerance)
    {
        // Walks the size of a and reads the same positions in b, so both images must have equal
        // dimensions.
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // The worst channel decides, not the sum: a pixel off by 40 in red, green and blue
                // has d = 40 and stays within a tolerance of 48.
                const int d = qMax(qAbs(qRed(p) - qRed(q)),
                                   qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
                count += d > tolerance ? 1 : 0;
            }
        return count;
    }

    // Returns the CP932 path of the written file, or an empty array when opening or writing fails.
    // An existing file of that name is truncated, and the data is flushed when the QFile goes out
    // of scope.
    static QByteArray writePlugin(QTemporaryDir& dir, const char* name, const QByteArray& text)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
        return Cp932::fromUnicode(path);
    }

    // The layout text is appended as it is, so each element in it must end its own line; an empty
    // layout still leaves a valid plug-in.
    static QByteArray layoutPlugin(int width, int height, const QByteArray& layout)
    {
        return "ticket-plugin 1\n[info]\nPreviewWidth = " + QByteArray::number(width)
               + "\nPreviewHeight = " + QByteArray::number(height) + "\n[layout]\n" + layout;
    }

    // The columns and rows that hold a pixel darker than mid grey.
    static QRect inkBounds(const QImage& image)
    {
        // Starts as a null rectangle, so the first dark pixel sets it and an image without ink
        // returns an empty one.
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    // Unlike render(), the canvas size is chosen by the caller, so it may be larger than the
    // ticket and show what is drawn outside it.
    static QImage drawInto(const QByteArray& plugin, QSize size, const QByteArray& stop)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LVP4Res::LV4_DrawSeiriken(plugin, &painter, stop, "12-20-2026", "08:05:09", 12, 7, 3, -1);
        return image;
    }

private slots:
    void sampleMatchesReference_data()
    {
        QTest::addColumn<QByteArray>("plugin");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("reference");
        QTest::newRow("simple") << samplePath("simple.4SP") << -1 << "ticket-simple.png";
        QTest::newRow("barcode, second company")
            << samplePath("barcode.4SP") << 1 << "ticket-barcode.png";
    }
    void sampleMatchesReference()
    {
        QFETCH(QByteArray, plugin);
        QFETCH(int, company);
        QFETCH(QString, reference);
        const QImage image = render(plugin, std::int16_t(company));
        QVERIFY(!image.isNull());
        // Skipping after the rewrite keeps a fresh reference from being reported as a successful
        // comparison.
        if (qEnvironmentVariableIntValue("RUVANO_UPDATE_REFERENCES") == 1) {
            QVERIFY(image.save(referencePath(reference)));
            QSKIP("reference image rewritten");
        }
        // The loaded file may use another pixel format than the drawing. A missing reference loads
        // as a null image and fails the size check below, which also protects the pixel loop.
        const QImage expected = QImage(referencePath(reference)).convertToFormat(image.format());
        QCOMPARE(expected.size(), image.size());
        // Font rasterising may move a few edge pixels by a few levels.
        const int differing = differingPixels(image, expected, 48);
        // Half a percent of the pixels may differ. For a 220 by 93 ticket that is 20460 / 200 =
        // 102 pixels, so the 103rd fails the row.
        if (differing > image.width() * image.height() / 200) {
            image.save(QDir::temp().filePath(reference));
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ; the drawing is in %2")
                                 .arg(differing).arg(QDir::temp().filePath(reference))));
        }
    }
    void infoOfUsableAndRefusedPaths()
    {
        QTemporaryDir dir;
        LVP4Res::PlgInfo info;
        QCOMPARE(LVP4Res::LV4_GetPlgInfo(samplePath("barcode.4SP"), info), 1);
        QCOMPARE(info.PreviewWidth, 220);
        QCOMPARE(info.CorpSwitch, 1);

        // Covers an empty path, a missing file, a folder and a readable plug-in whose width is 0.
        // Each must return 0 and leave the width in a fresh PlgInfo at 0.
        const QList<QByteArray> refused{
            QByteArray(), "/nonexistent/x.4SP", Cp932::fromUnicode(dir.path()),
            writePlugin(dir, "broken.4SP", "ticket-plugin 1\n[info]\nPreviewWidth = 0\n")};
        for (const QByteArray& path : refused) {
            LVP4Res::PlgInfo untouched;
            QCOMPARE(LVP4Res::LV4_GetPlgInfo(path, untouched), 0);
            QCOMPARE(untouched.PreviewWidth, 0);
        }
    }

    void commentWrittenIntoTheBox()
    {
        // Old text in the box shows both outcomes: a good plug-in replaces it, a refused one
        // leaves it alone.
        QPlainTextEdit box(QStringLiteral("前の内容"));
        QVERIFY(LVP4Res::LV4_SetPlgComment(samplePath("simple.4SP"), &box) != 0);
        QVERIFY(box.toPlainText().startsWith(QStringLiteral("シンプルな整理券です。")));
        QCOMPARE(box.document()->blockCount(), 3);

        QPlainTextEdit other(QStringLiteral("前の内容"));
        QCOMPARE(LVP4Res::LV4_SetPlgComment("/nonexistent/x.4SP", &other), 0);
        QCOMPARE(other.toPlainText(), QStringLiteral("前の内容"));
    }

    void companiesAddedToTheList_data()
    {
        QTest::addColumn<QByteArray>("plugin");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three companies")
            << samplePath("barcode.4SP")
            << QStringList{QStringLiteral("既存"), QStringLiteral("ルヴァノ交通"),
                           QStringLiteral("みなと市営バス"), QStringLiteral("はまかぜ観光バス")};
        QTest::newRow("none") << samplePath("simple.4SP") << QStringList{QStringLiteral("既存")};
        QTest::newRow("refused") << QByteArray("/nonexistent/x.4SP")
                                 << QStringList{QStringLiteral("既存")};
    }
    void companiesAddedToTheList()
    {
        QFETCH(QByteArray, plugin);
        QFETCH(QStringList, expected);
        QComboBox list;
        // The entry already present must stay first, with the companies appended behind it; a
        // plug-in without companies or a refused one adds nothing.
        list.addItem(QStringLiteral("既存"));
        LVP4Res::LV4_SetCorpAddList(plugin, &list);
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items << list.itemText(i);
        QCOMPARE(items, expected);
    }

    void changedFileIsReadAgain()
    {
        QTemporaryDir dir;
        const QByteArray path = writePlugin(dir, "p.4SP", layoutPlugin(100, 50, {}));
        LVP4Res::PlgInfo info;
        QCOMPARE(LVP4Res::LV4_GetPlgInfo(path, info), 1);
        QCOMPARE(info.PreviewWidth, 100);

        // Same size, later modification time.
        writePlugin(dir, "p.4SP", layoutPlugin(150, 50, {}));
        // setFileTime needs an open file, and ReadWrite opens it without truncating the contents.
        // Moving the time 10 seconds ahead makes it differ even when both writes fall into the
        // same clock tick.
        QFile file(Cp932::toUnicode(path));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                 QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(LVP4Res::LV4_GetPlgInfo(path, info), 1);
        QCOMPARE(info.PreviewWidth, 150);

        // Earlier successful reads of this path must not hide that the file is now invalid, or,
        // after the removal, gone.
        writePlugin(dir, "p.4SP", "broken");
        QCOMPARE(LVP4Res::LV4_GetPlgInfo(path, info), 0);
        QVERIFY(QFile::remove(Cp932::toUnicode(path)));
        QCOMPARE(LVP4Res::LV4_GetPlgInfo(path, info), 0);
    }

    void nothingSelectedDrawsTheFirstCompany()
    {
        const QImage none = render(samplePath("barcode.4SP"), -1);
        QCOMPARE(none, render(samplePath("barcode.4SP"), 0));
        // Without this check the comparison above would also pass if the company had no effect on
        // the drawing.
        QVERIFY(none != render(samplePath("barcode.4SP"), 1));
    }

    void longTextIsCondensedIntoItsBox()
    {
        QTemporaryDir dir;
        const QByteArray path = writePlugin(
            dir, "long.4SP",
            layoutPlugin(200, 40, "text x=20 y=5 w=60 h=30 size=20 text=\"{stop}\"\n"));
        const QImage image = drawInto(path, QSize(200, 40),
                                      Cp932::fromUnicode(QStringLiteral("中央図書館・市民病院前")));
        const QRect ink = inkBounds(image);
        QVERIFY(!ink.isEmpty());
        // The box covers columns 20 to 79, since QRect::right() is the last column inside: 20 + 60
        // - 1.
        QVERIFY2(ink.left() >= 20 && ink.right() < 80, qPrintable(QString::number(ink.right())));
        QVERIFY(ink.width() > 50); // condensed to the box, not cut off short
    }

    void drawingStaysOnTheTicket()
    {
        QTemporaryDir dir;
        const QByteArray path = writePlugin(
            dir, "big.4SP", layoutPlugin(50, 30, "box x=-10 y=-10 w=500 h=500 fill=#000000\n"));
        const QImage image = drawInto(path, QSize(120, 80), "x");
        // The black box reaches from -10 to 490 both ways, yet ink may fill just the 50 by 30
        // ticket and none of the rest of the 120 by 80 canvas.
        QCOMPARE(inkBounds(image), QRect(0, 0, 50, 30));
    }

    // The letters of the stop name are outside the Codabar character set, and the second barcode
    // has no data at all. Both must leave the canvas blank.
    void barcodeThatCannotBeEncodedIsLeftOut()
    {
        QTemporaryDir dir;
        const QByteArray path = writePlugin(
            dir, "bad.4SP",
            layoutPlugin(100, 40, "barcode x=0 y=0 w=100 h=40 type=codabar data=\"{stop}\"\n"
                                  "barcode x=0 y=0 w=100 h=1 type=code128 data=\"\"\n"));
        const QImage image = drawInto(path, QSize(100, 40), "NOT CODABAR");
        QVERIFY(inkBounds(image).isEmpty());
    }

    void barcodeIsDrawnFromThePlaceholders()
    {
        QTemporaryDir dir;
        const QByteArray path = writePlugin(
            dir, "code.4SP",
            layoutPlugin(200, 20, "barcode x=0 y=0 w=200 h=20 type=code128 data=\"{ticket:3}\"\n"));
        const QImage image = drawInto(path, QSize(200, 20), "x");
        const QRect ink = inkBounds(image);
        QCOMPARE(ink.top(), 0);
        QCOMPARE(ink.bottom(), 19);
        // Counts light-to-dark and dark-to-light steps. A solid block would give at most two,
        // while Code 128 spends three bars and three spaces on each symbol before the stop, so
        // real bars pass 20 easily.
        int changes = 0; // bar edges along the middle row
        for (int x = 1; x < image.width(); ++x)
            changes += (qGray(image.pixel(x, 10)) < 128) != (qGray(image.pixel(x - 1, 10)) < 128);
        QVERIFY(changes >= 20);
    }

    void noPainterNoDrawing()
    {
        QCOMPARE(LVP4Res::LV4_DrawSeiriken(samplePath("simple.4SP"), nullptr, "a", "b", "c", 1, 1,
                                           1, -1),
                 0);
        // A painter that was never given a device is not active and must be refused like a null
        // pointer.
        QPainter inactive;
        QCOMPARE(LVP4Res::LV4_DrawSeiriken(samplePath("simple.4SP"), &inactive, "a", "b", "c", 1,
                                           1, 1, -1),
                 0);
    }
};

RUVANO_TEST(TestTicketDraw)
#include "tst_ticketdraw.moc"
