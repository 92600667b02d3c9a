// The board at a zoom and in full screen: the window's size, where lit segments,
// label text and strip dots land, crisp drawing, and input reaching the cells.
#include "TestRegistry.h"

#include "ModalDriver.h"

#include "settings/OptionSettings.h"
#include "panel/Backlight.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "panel/mdlModel.h"
#include "stopname/ChimeiCtl_A.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr QSize Board(596, 244);

// A board with the model's defaults, some lit fares and a stop name.
struct LitBoard {
    Form1 form;
    OptionSettings settings;
    LitBoard()
    {
        mdlModel::ResetFareCells(form);
        mdlModel::ApplyModelDefaults(form, settings);
        form.applyRoundedOutline();
        for (int k = 1; k <= 40; ++k)
            form.Degit(k)->setValue(Variant(k % 3 == 0 ? 0 : 100 + 37 * k));
        form.ChimeiCtl()->SetChimei(QStringLiteral("駅前"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
};

QImage shot(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Centre of the pixels within rect that are close to colour (or -1, -1 when none).
QPointF centroid(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 60)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue()) <= tolerance) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

QRect scaled(const QRect& r, int n)
{
    return QRect(r.topLeft() * n, r.size() * n);
}

// The pixels the window holds on the screen, not drawn again for the look.
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the paint events a widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void windowSize_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("shown");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("0 is 1") << 0 << 1;
        QTest::newRow("9 is 4") << 9 << 4;
    }
    void windowSize()
    {
        QFETCH(int, zoom);
        QFETCH(int, shown);
        LitBoard board;
        board.form.setZoom(zoom);
        QCOMPARE(board.form.zoom(), shown);
        QCOMPARE(board.form.size(), Board * shown);
        QCOMPARE(board.form.minimumSize(), board.form.maximumSize());
        QCOMPARE(board.form.drawingScale(), qreal(shown));
        // The layout stays logical.
        QCOMPARE(board.form.Degit(1)->geometry(), QRect(129, 47, 52, 20));
        QCOMPARE(board.form.ChimeiCtl()->geometry(), QRect(32, 25, 37, 196));
        // The rounded outline follows the scale: the corner pixel and its neighbour
        // are outside, the middle of each edge inside.
        const QRegion mask = board.form.mask();
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(shown, 0)));
        QVERIFY(mask.contains(QPoint(board.form.width() / 2, 0)));
        QVERIFY(mask.contains(QPoint(0, board.form.height() / 2)));
        QVERIFY(mask.contains(QPoint(6 * shown, 6 * shown)));
    }

    void zoomOneIsTheBoardAsItWas()
    {
        LitBoard board;
        const QImage before = shot(board.form);
        // The face painted by itself and its children, as the window showed it.
        QImage composed(Board, QImage::Format_RGB32);
        composed.fill(QColor(192, 192, 192));
        {
            QPainter painter(&composed);
            painter.drawImage(0, 0, board.form.picture());
            QWidget* face = board.form.Degit(1)->parentWidget();
            for (QWidget* child : face->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isVisible())
                    child->render(&painter, child->pos(), QRegion(), QWidget::DrawChildren);
            }
        }
        QCOMPARE(before, composed);
        board.form.setZoom(3);
        board.form.setZoom(1);
        QCOMPARE(board.form.size(), Board);
        QCOMPARE(shot(board.form), before);
    }

    void contentAtThreeTimesItsPlace_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("lit segments of cell 1") << "Degit(1)" << QRect(129, 47, 52, 20) << QColor(248, 210, 114);
        QTest::newRow("lit segments of cell 38") << "Degit(38)" << QRect(411, 202, 52, 20) << QColor(248, 210, 114);
        QTest::newRow("label 1") << "lblSeiriNum(1)" << QRect(129, 30, 52, 16) << QColor(0, 128, 0);
        QTest::newRow("label 27") << "lblSeiriNum(27)" << QRect(241, 145, 52, 16) << QColor(0, 128, 0);
    }
    void contentAtThreeTimesItsPlace()
    {
        QFETCH(QRect, area);
        QFETCH(QColor, colour);
        LitBoard board;
        const QImage one = shot(board.form);
        board.form.setZoom(3);
        const QImage three = shot(board.form);
        QCOMPARE(three.size(), Board * 3);
        const QPointF at1 = centroid(one, area, colour);
        const QPointF at3 = centroid(three, scaled(area, 3), colour);
        QVERIFY(at1.x() >= 0 && at3.x() >= 0);
        QVERIFY2((at3 - at1 * 3).manhattanLength() < 3.0,
                 qPrintable(QStringLiteral("%1,%2 vs 3 x %3,%4").arg(at3.x()).arg(at3.y()).arg(at1.x()).arg(at1.y())));
    }

    void zoomDrawsNativelyNotBlocky()
    {
        LitBoard board;
        board.form.setZoom(3);
        const QImage three = shot(board.form);
        // Upscaled pixels would make every aligned 3 x 3 block of one colour; natively
        // drawn segment edges and label strokes cut through blocks.
        const auto mixedBlocks = [&](const QRect& area) {
            int mixed = 0;
            for (int y = area.top(); y < area.bottom(); y += 3)
                for (int x = area.left(); x < area.right(); x += 3) {
                    const QRgb first = three.pixel(x, y);
                    bool same = true;
                    for (int dy = 0; dy < 3 && same; ++dy)
                        for (int dx = 0; dx < 3 && same; ++dx)
                            same = three.pixel(x + dx, y + dy) == first;
                    mixed += same ? 0 : 1;
                }
            return mixed;
        };
        QVERIFY(mixedBlocks(scaled(QRect(129, 47, 52, 20), 3)) > 20);  // a fare cell
        QVERIFY(mixedBlocks(scaled(QRect(129, 30, 52, 16), 3)) > 10);  // its label
    }

    void crispOnAHighResolutionScreen()
    {
        // What a 2x screen (QT_SCALE_FACTOR=2) gives the board at zoom 1: a device
        // of pixel ratio 2, on which the cells and labels are drawn at that ratio.
        LitBoard board;
        QImage screen(Board * 2, QImage::Format_RGB32);
        screen.setDevicePixelRatio(2);
        board.form.render(&screen);
        int mixed = 0;
        const QRect cell(129 * 2, 47 * 2, 52 * 2, 20 * 2);
        for (int y = cell.top(); y < cell.bottom(); y += 2)
            for (int x = cell.left(); x < cell.right(); x += 2) {
                const QRgb p = screen.pixel(x, y);
                mixed += (screen.pixel(x + 1, y) != p || screen.pixel(x, y + 1) != p || screen.pixel(x + 1, y + 1) != p);
            }
        QVERIFY(mixed > 40);
        QCOMPARE(centroid(screen, cell, QColor(248, 210, 114)).x() > 0, true);
    }

    // One step of the board: fares change, pending events are handled once, then a new
    // stop name; at a zoom the window shows the whole step in one repaint.
    void aStepReachesTheZoomedWindowInOneRepaint_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("zoom 2") << 2;
        QTest::newRow("zoom 4") << 4;
    }
    void aStepReachesTheZoomedWindowInOneRepaint()
    {
        QFETCH(int, zoom);
        LitBoard board;
        board.form.setZoom(zoom);
        QTRY_COMPARE(onScreen(board.form), shot(board.form));
        QCoreApplication::processEvents();
        PaintCount window(board.form);

        for (int k = 1; k <= 40; ++k)
            board.form.Degit(k)->setValue(Variant(k % 3 == 0 ? 10 : 110 + 37 * k));
        QCoreApplication::processEvents();
        board.form.ChimeiCtl()->SetChimei(QStringLiteral("本町"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QCOMPARE(window.paints, 1);
        QCOMPARE(onScreen(board.form), shot(board.form));
        LitBoard fresh;
        fresh.form.setZoom(zoom);
        for (int k = 1; k <= 40; ++k)
            fresh.form.Degit(k)->setValue(Variant(k % 3 == 0 ? 10 : 110 + 37 * k));
        fresh.form.ChimeiCtl()->SetChimei(QStringLiteral("本町"));
        QCOMPARE(onScreen(board.form), shot(fresh.form));
    }

    void changesShowAtTheZoom()
    {
        LitBoard board;
        board.form.setZoom(2);
        const QRect cell = scaled(QRect(129, 47, 52, 20), 2);
        board.form.Degit(1)->setValue(Variant(QString()));
        QCOMPARE(centroid(shot(board.form), cell, QColor(248, 210, 114), 10), QPointF(-1, -1));
        board.form.Degit(1)->setValue(Variant(8888));
        QVERIFY(centroid(shot(board.form), cell, QColor(248, 210, 114), 10).x() > 0);
        // And on screen, through the window's own repaint.
        board.form.Degit(1)->setValue(Variant(QString()));
        QTRY_COMPARE(centroid(board.form.grab().toImage(), cell, QColor(248, 210, 114), 10), QPointF(-1, -1));
    }

    void doubleClickReachesTheCellAtAZoom()
    {
        LitBoard board;
        board.form.setZoom(3);
        QSignalSpy clicked(board.form.Degit(12), &Q_Degit::DblClick);
        QSignalSpy other(board.form.Degit(11), &Q_Degit::DblClick);
        int dialogs = 0;
        whenModal([&](QDialog* dialog) {
            ++dialogs;
            dialog->reject();
        });
        const QPoint centre = board.form.Degit(12)->geometry().center() * 3;
        QTest::mouseDClick(&board.form, Qt::LeftButton, {}, centre);
        QCOMPARE(dialogs, 1); // the cell's digit settings
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(other.count(), 0);
    }

    void fullScreenScale_data()
    {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1080p: 3") << QSize(1920, 1080) << qreal(3);
        QTest::newRow("4K: 6") << QSize(3840, 2160) << qreal(6);
        QTest::newRow("1280x1024: 2") << QSize(1280, 1024) << qreal(2);
        QTest::newRow("exactly the board: 1") << QSize(596, 244) << qreal(1);
        QTest::newRow("too small: fits the width") << QSize(298, 244) << qreal(0.5);
        QTest::newRow("too small: fits the height") << QSize(596, 122) << qreal(0.5);
    }
    void fullScreenScale()
    {
        QFETCH(QSize, room);
        QFETCH(qreal, scale);
        QCOMPARE(Form1::fullScreenScale(room), scale);
    }

    void fullScreenAndBack()
    {
        LitBoard board;
        board.form.setZoom(2);
        board.form.move(40, 30);
        board.form.setFullScreen(true);
        const QRect screen = board.form.screen()->geometry();
        QTRY_COMPARE(board.form.geometry(), screen);
        const qreal scale = Form1::fullScreenScale(screen.size());
        QCOMPARE(board.form.drawingScale(), scale);
        FormInfo info;
        board.form.GetFormInfo(info);
        QCOMPARE(QPoint(info.Left, info.Top), QPoint(40 * 15, 30 * 15)); // where it will stand again
        const QImage full = shot(board.form);
        QCOMPARE(full.size(), screen.size());
        const QSizeF face = QSizeF(Board) * scale;
        const QPoint origin((screen.width() - int(face.width())) / 2, (screen.height() - int(face.height())) / 2);
        QCOMPARE(full.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(full.pixelColor(screen.width() - 1, screen.height() - 1), QColor(Qt::black));
        QCOMPARE(full.pixelColor(origin), QColor(Qt::black)); // a rounded corner
        const QPoint cell = origin + (QPointF(Board.width() / 2.0, 12) * scale).toPoint();
        QCOMPARE(full.pixelColor(cell), QColor(Qt::white)); // the board face
        board.form.setFullScreen(false);
        QTRY_COMPARE(board.form.size(), Board * 2);
        QCOMPARE(board.form.pos(), QPoint(40, 30));
        QVERIFY(!board.form.mask().contains(QPoint(0, 0)));
    }
};

RUVANO_TEST(TestZoom)
#include "tst_zoom.moc"
