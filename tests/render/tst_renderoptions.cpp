/*
 * Feeds command lines to RenderOptions::parse() and a board of fixed size to FrameLayout, one
 * table row per case. A parse gives either a QString, the reason for refusing, or the options
 * read, which are written back as arguments to show what was understood. For the layout, frame
 * size and scale are compared first; then pictures are placed into one image kept between the
 * calls, so the order of those calls matters.
 */
#include "TestRegistry.h"
#include "render/FrameLayout.h"
#include "render/RenderOptions.h"

#include <QTest>

class TestRenderOptions : public QObject {
    Q_OBJECT
private slots:
    void readsTheCommandLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");       // part of the reason; empty: accepted
        QTest::addColumn<QString>("normalised");  // arguments() of what was read
        // What the line leaves out is written back too: --fps 30 and --timing every 10 appear
        // although the input has neither.
        QTest::newRow("defaults") << "--render a.mp4 --route 12-1" << ""
                                  << "--render a.mp4 --route 12-1 --fps 30 --timing every 10";
        // Here --timing takes two words, and the route keeps its leading zeros, so the line comes
        // back unchanged.
        QTest::newRow("all") << "--render b.webm --route 00012-3 --size 1920x1080 --fps 60 --timing track t.gpx --until 7 --alpha"
                             << "" << "--render b.webm --route 00012-3 --size 1920x1080 --fps 60 --timing track t.gpx --until 7 --alpha";
        // The order written back does not follow the input: --route moves ahead of --zoom.
        QTest::newRow("timetable zoom") << "--render c.mkv --zoom 3 --route 7-2 --timing timetable" << ""
                                        << "--render c.mkv --route 7-2 --zoom 3 --fps 30 --timing timetable";
        QTest::newRow("every seconds") << "--render d.mp4 --route 1-1 --timing every 2.5" << ""
                                       << "--render d.mp4 --route 1-1 --fps 30 --timing every 2.5";
        // From here on the rows are refused. Their last column stays empty because the test
        // returns before it compares arguments().
        QTest::newRow("no route") << "--render a.mp4" << "--route" << "";
        QTest::newRow("bad route") << "--render a.mp4 --route 123456-1" << "系統-区間" << "";
        // --render stands last with no value after it, so the reason is about the video file and
        // not the route.
        QTest::newRow("no output") << "--route 1-1 --render" << "動画ファイル" << "";
        QTest::newRow("zoom and size") << "--render a.mp4 --route 1-1 --zoom 2 --size 640x360" << "どちらか" << "";
        QTest::newRow("zoom out of range") << "--render a.mp4 --route 1-1 --zoom 5" << "--zoom" << "";
        // A width of 641 is refused rather than rounded, whereas the odd width of a board is made
        // even by the layout.
        QTest::newRow("odd size") << "--render a.mp4 --route 1-1 --size 641x360" << "偶数" << "";
        QTest::newRow("size too large") << "--render a.mp4 --route 1-1 --size 7680x4320" << "最大" << "";
        QTest::newRow("fps") << "--render a.mp4 --route 1-1 --fps 25" << "--fps" << "";
        QTest::newRow("every without seconds") << "--render a.mp4 --route 1-1 --timing every" << "--timing" << "";
        QTest::newRow("every zero") << "--render a.mp4 --route 1-1 --timing every 0" << "--timing" << "";
        QTest::newRow("unknown timing") << "--render a.mp4 --route 1-1 --timing gps" << "--timing" << "";
        QTest::newRow("until zero") << "--render a.mp4 --route 1-1 --until 0" << "--until" << "";
        QTest::newRow("unknown option") << "--render a.mp4 --route 1-1 --loud" << "--loud" << "";
    }
    void readsTheCommandLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        // The first entry takes the place of the program name. The split is at single blanks, so a
        // row cannot hold a value with a blank in it, and a doubled blank would give an empty
        // argument.
        const QStringList arguments = QStringList{QStringLiteral("ruvano")} + line.split(QLatin1Char(' '));
        const auto parsed = RenderOptions::parse(arguments);
        // Null when the line was accepted, hence the guarded dereference in the message further
        // down.
        const auto* reason = std::get_if<QString>(&parsed);
        if (!error.isEmpty()) {
            QVERIFY(reason);
            QVERIFY2(reason->contains(error), qPrintable(*reason));
            return;
        }
        QVERIFY2(!reason, qPrintable(reason ? *reason : QString()));
        QTEST(std::get<RenderOptions>(parsed).arguments().join(QLatin1Char(' ')), "normalised");
    }

    void placesTheBoard_data()
    {
        QTest::addColumn<std::optional<int>>("zoom");
        QTest::addColumn<std::optional<QSize>>("size");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<qreal>("drawingScale");
        QTest::addColumn<QRect>("board");   // where the board's pixels land
        // A board of 301 x 150 at zoom 1.
        QTest::newRow("zoom 1, odd width made even") << std::optional<int>() << std::optional<QSize>() << QSize(302, 150) << 1.0 << QRect(0, 0, 301, 150);
        QTest::newRow("zoom 2") << std::optional<int>(2) << std::optional<QSize>() << QSize(602, 300) << 2.0 << QRect(0, 0, 602, 300);
        // 1920 / 301 is about 6.38 and 1080 / 150 is 7.2, so the width decides the scale. The
        // board is then 150 * 6.38 = 957 rows high, which leaves 123: 61 above and 62 below.
        QTest::newRow("fitted, centred") << std::optional<int>() << std::optional<QSize>(QSize(1920, 1080)) << QSize(1920, 1080) << 1920.0 / 301
                                         << QRect(0, 61, 1920, 957);
    }
    void placesTheBoard()
    {
        QFETCH(std::optional<int>, zoom);
        QFETCH(std::optional<QSize>, size);
        QFETCH(QRect, board);
        const FrameLayout layout(QSize(301, 150), zoom, size, false);
        QTEST(layout.frameSize(), "frame");
        QTEST(layout.drawingScale(), "drawingScale");
        // The picture has to be as large as the board's place in the frame: toSize() rounds 956.8
        // to 957 in the fitted row.
        QImage picture((QSizeF(301, 150) * layout.drawingScale()).toSize(), QImage::Format_RGB32);
        QImage reused;
        // The first picture makes the frame: all of it is drawn.
        picture.fill(qRgb(255, 255, 255));
        QCOMPARE(layout.placeInto(reused, picture, QRect()), QRect(QPoint(0, 0), layout.frameSize()));
        // Converted so that pixel() compares with qRgb() whatever format the frame was made in.
        const QImage frame = reused.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(frame.size(), layout.frameSize());
        // bottomRight() is the last pixel inside the rectangle, so the corners prove that the
        // board is filled to its edges.
        for (const QPoint at : {board.center(), board.topLeft(), board.bottomRight()})
            QCOMPARE(frame.pixel(at), qRgb(255, 255, 255));
        // Beyond the board, black.
        if (board.right() + 1 < frame.width())
            QCOMPARE(frame.pixel(board.right() + 1, board.top()), qRgb(0, 0, 0));
        // True for the fitted row alone; the column to the right is there to check only at zoom 1,
        // where pixel 301 pads the frame to 302.
        if (board.top() > 0)
            QCOMPARE(frame.pixel(board.left(), board.top() - 1), qRgb(0, 0, 0));
        // The next goes into the same frame where it was drawn again, and only there.
        picture.fill(qRgb(200, 40, 0));
        // Covers columns 10 to 39 and rows 20 to 59 of the board, clear of its centre in each row
        // of the table. In the fitted row it lands at (10, 81).
        const QRect redrawn(10, 20, 30, 40);
        QCOMPARE(layout.placeInto(reused, picture, redrawn), redrawn.translated(board.topLeft()));
        const QImage next = reused.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(next.pixel(board.topLeft() + redrawn.topLeft()), qRgb(200, 40, 0));
        QCOMPARE(next.pixel(board.topLeft() + redrawn.bottomRight()), qRgb(200, 40, 0));
        // The whole picture has the new colour by now, so white here shows that pixels outside the
        // redrawn part were not copied.
        QCOMPARE(next.pixel(board.center()), qRgb(255, 255, 255));
        // With the frame already made, an empty rectangle means nothing was drawn again, unlike in
        // the first call, where it gave the whole frame.
        QCOMPARE(layout.placeInto(reused, picture, QRect()), QRect());
    }
};

RUVANO_TEST(TestRenderOptions)
#include "tst_renderoptions.moc"
