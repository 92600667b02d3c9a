// The built-in panel pictures as files: the placeholders' edges hidden under the cells
// on every row, the lit pictures for ON1 and ON2 brighter than the unlit one, plate and
// printing, and every picture drawn at the larger scales, which the board shows at a
// zoom, as crisp as it is drawn there.
#include "TestRegistry.h"

#include "GreyLevels.h"

#include "panel/BoardRenderer.h"
#include "panel/Form1.h"
#include "panel/PanelArtwork.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace {

constexpr int CellLeft[] = {129, 185, 242, 298, 355, 411, 467, 524};
constexpr int CellTop[] = {47, 86, 124, 163, 202};
constexpr QPoint OnThePlate(20, 120);
constexpr QRect Printed(77, 66, 43, 44); // 運

// The light plate unlit (0) and lit from behind (1, 2).
QImage picture(int state)
{
    return QImage(Form1::builtInLitPanelPath(state)).convertToFormat(QImage::Format_RGB32);
}

QStringList everyBuiltInPicture()
{
    QStringList files = {Form1::builtInPanelPath()};
    for (int state = 0; state <= 2; ++state)
        files << Form1::builtInLitPanelPath(state) << Form1::builtInDarkPanelPath(state);
    return files;
}

using GreyLevels::brightest;
using GreyLevels::darkest;

// The share of a printed word's pixels that are neither ink nor plate: its soft edges.
double softShare(const QImage& image, const QRect& area)
{
    const int ink = darkest(image, area);
    const int plate = qGray(image.pixel(area.topLeft()));
    int soft = 0, inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int g = qGray(image.pixel(x, y));
            if (g <= ink + 24)
                ++inked;
            else if (g < plate - 24)
                ++soft;
        }
    }
    return double(soft) / std::max(inked, 1);
}

QRect scaled(const QRect& r, qreal scale)
{
    return QRectF(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale).toAlignedRect();
}

double meanBrightness(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

} // namespace

class TestPanelPictures : public QObject {
    Q_OBJECT
private slots:
    void nothingOfThePlaceholdersShowsBesideACell_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("the board model's") << Form1::builtInPanelPath();
        QTest::newRow("unlit") << Form1::builtInLitPanelPath(0);
        QTest::newRow("ON1") << Form1::builtInLitPanelPath(1);
        QTest::newRow("ON2") << Form1::builtInLitPanelPath(2);
    }
    void nothingOfThePlaceholdersShowsBesideACell()
    {
        QFETCH(QString, file);
        const QImage panel = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(panel.size(), QSize(596, 244));
        if (file == Form1::builtInPanelPath())
            QCOMPARE(panel.pixel(OnThePlate), qRgb(255, 255, 255));
        // The one-pixel ring around every 52 x 20 cell is the plain plate.
        const QRgb plate = panel.pixel(OnThePlate);
        for (int top : CellTop) {
            for (int left : CellLeft) {
                const QRect ring(left - 1, top - 1, 54, 22);
                for (int x = ring.left(); x <= ring.right(); ++x) {
                    for (int y : {ring.top(), ring.bottom()})
                        QVERIFY2(panel.pixel(x, y) == plate, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
                for (int y = ring.top(); y <= ring.bottom(); ++y) {
                    for (int x : {ring.left(), ring.right()})
                        QVERIFY2(panel.pixel(x, y) == plate, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        }
    }

    // The light plate lit from behind: the plate, its frame and its printing brighter
    // for ON1 and brighter still for ON2, the printed 運 still dark on white at ON2.
    void litPicturesAreBrighterFaces()
    {
        const QImage off = picture(0), on1 = picture(1), on2 = picture(2);
        QCOMPARE(on1.size(), off.size());
        QCOMPARE(on2.size(), off.size());
        QVERIFY(meanBrightness(on1) > meanBrightness(off) + 5);
        QVERIFY(meanBrightness(on2) > meanBrightness(on1) + 5);
        for (const QPoint at : {OnThePlate, QPoint(2, 120)}) {
            QVERIFY(qGray(on1.pixel(at)) > qGray(off.pixel(at)));
            QVERIFY(qGray(on2.pixel(at)) > qGray(on1.pixel(at)));
        }
        QCOMPARE(on2.pixel(OnThePlate), qRgb(255, 255, 255));
        QVERIFY(darkest(on1, Printed) > darkest(off, Printed));
        QVERIFY(darkest(on2, Printed) > darkest(on1, Printed));
        QVERIFY(darkest(on2, Printed) < 60);
    }

    // The LED look's dark plate: white printing on black, plate and printing brighter
    // for each backlight level.
    void darkPicturesLitFromBehind()
    {
        QList<QImage> dark;
        for (int state = 0; state <= 2; ++state)
            dark << QImage(Form1::builtInDarkPanelPath(state)).convertToFormat(QImage::Format_RGB32);
        for (int state = 0; state <= 2; ++state) {
            QCOMPARE(dark[state].size(), QSize(596, 244));
            QVERIFY2(qGray(dark[state].pixel(20, 120)) < 60, "a dark plate");
            QVERIFY2(brightest(dark[state], Printed) > 180, "printed light");
        }
        QVERIFY(meanBrightness(dark[1]) > meanBrightness(dark[0]) + 5);
        QVERIFY(meanBrightness(dark[2]) > meanBrightness(dark[1]) + 5);
        QVERIFY(brightest(dark[1], Printed) > brightest(dark[0], Printed));
        QVERIFY(brightest(dark[2], Printed) > brightest(dark[1], Printed));
        QVERIFY(qGray(dark[2].pixel(20, 120)) > qGray(dark[1].pixel(20, 120)));
        QVERIFY(qGray(dark[1].pixel(20, 120)) > qGray(dark[0].pixel(20, 120)));
    }

    // Every built-in picture is drawn at every larger scale the board uses, and each
    // drawing is that picture: its blocks of scale x scale pixels average to the
    // picture's pixels, exactly on the plate and the frame, all but the words' edges.
    void drawnAtEveryScale_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("scale");
        for (const QString& file : everyBuiltInPicture())
            for (const int scale : {2, 3, 4, PanelArtwork::LargestScale})
                QTest::addRow("%s at %d", qPrintable(QFileInfo(file).fileName()), scale) << file << scale;
    }
    void drawnAtEveryScale()
    {
        QFETCH(QString, file);
        QFETCH(int, scale);
        const QImage one = QImage(file).convertToFormat(QImage::Format_RGB32);
        const QImage drawn = QImage(PanelArtwork::fileAt(file, scale)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.size(), one.size() * scale);
        const QImage averaged = drawn.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                difference += std::abs(qGray(averaged.pixel(x, y)) - qGray(one.pixel(x, y)));
        QVERIFY2(difference / (one.width() * one.height()) < 2.0, qPrintable(QString::number(difference)));
        for (const QPoint at : {OnThePlate, QPoint(2, 120), QPoint(300, 10)})
            QCOMPARE(drawn.pixel(at * scale + QPoint(scale / 2, scale / 2)), one.pixel(at));
    }

    // On the board at a zoom and in full screen the built-in plate is its drawing at that
    // scale, whose printing has far fewer soft pixels than the picture scaled up; a
    // picture of the user's own is scaled up smoothly.
    void printingCrispAtAZoom_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("drawnAt");
        QTest::newRow("zoom 2") << qreal(2) << 2;
        QTest::newRow("zoom 3, full screen on 1080p") << qreal(3) << 3;
        QTest::newRow("zoom 4") << qreal(4) << 4;
        QTest::newRow("full screen on 1080p at 125 %") << qreal(2.5) << 3;
        QTest::newRow("full screen on 4K") << qreal(6) << 6;
    }
    void printingCrispAtAZoom()
    {
        QFETCH(qreal, scale);
        QFETCH(int, drawnAt);
        BoardModel board;
        const QString file = Form1::builtInPanelPath();
        const QImage one(file);
        board.setBuiltInPicture(0, one, file);
        board.showBuiltInPicture(0);
        BoardRenderer renderer(board);
        const QImage shown = renderer.image(scale);
        const QImage smooth = one.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        QImage drawn = QImage(PanelArtwork::fileAt(file, drawnAt))
                           .convertToFormat(QImage::Format_RGB32)
                           .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawn.setDevicePixelRatio(1);
        const QRect printed = scaled(Printed, scale);
        QCOMPARE(shown.copy(printed), drawn.copy(printed));
        QVERIFY2(softShare(shown, printed) < softShare(smooth, printed) / 2,
                 qPrintable(QStringLiteral("%1 against %2").arg(softShare(shown, printed)).arg(softShare(smooth, printed))));

        // The same picture as the user's own.
        board.setPicture(one);
        QCOMPARE(BoardRenderer(board).image(scale).copy(printed), smooth.copy(printed));
    }
};

RUVANO_TEST(TestPanelPictures)
#include "tst_panelpictures.moc"
