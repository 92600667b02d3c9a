// The built-in panel pictures as files: the placeholders' edges hidden under the cells
// on every row, and the lit pictures for ON1 and ON2 brighter than the unlit one.
#include "TestRegistry.h"

#include "panel/Form1.h"

#include <QImage>
#include <QTest>

namespace {

constexpr int CellLeft[] = {129, 185, 242, 298, 355, 411, 467, 524};
constexpr int CellTop[] = {47, 86, 124, 163, 202};

QImage picture(int state)
{
    const QString path = state == 0 ? Form1::builtInPanelPath() : Form1::builtInLitPanelPath(state);
    return QImage(path).convertToFormat(QImage::Format_RGB32);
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
        QTest::addColumn<int>("state");
        QTest::newRow("unlit") << 0;
        QTest::newRow("ON1") << 1;
        QTest::newRow("ON2") << 2;
    }
    void nothingOfThePlaceholdersShowsBesideACell()
    {
        QFETCH(int, state);
        const QImage panel = picture(state);
        QCOMPARE(panel.size(), QSize(596, 244));
        // The one-pixel ring around every 52 x 20 cell is the plain white plate.
        for (int top : CellTop) {
            for (int left : CellLeft) {
                const QRect ring(left - 1, top - 1, 54, 22);
                for (int x = ring.left(); x <= ring.right(); ++x) {
                    for (int y : {ring.top(), ring.bottom()})
                        QVERIFY2(panel.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
                for (int y = ring.top(); y <= ring.bottom(); ++y) {
                    for (int x : {ring.left(), ring.right()})
                        QVERIFY2(panel.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        }
    }

    void litPicturesAreBrighterFaces()
    {
        const QImage off = picture(0), on1 = picture(1), on2 = picture(2);
        QCOMPARE(on1.size(), off.size());
        QCOMPARE(on2.size(), off.size());
        QVERIFY(meanBrightness(on1) > meanBrightness(off) + 5);
        QVERIFY(meanBrightness(on2) > meanBrightness(on1) + 5);
        // The frame lights up; the printed 運 keeps its dark ink.
        QVERIFY(qGray(on2.pixel(2, 120)) > qGray(off.pixel(2, 120)));
        int darkest = 255;
        for (int y = 66; y < 110; ++y)
            for (int x = 77; x < 120; ++x)
                darkest = std::min(darkest, qGray(on2.pixel(x, y)));
        QVERIFY(darkest < 60);
    }

    // The LED look's dark plate: white printing on black, plate and printing brighter
    // for each backlight level.
    void darkPicturesLitFromBehind()
    {
        QList<QImage> dark;
        for (int state = 0; state <= 2; ++state)
            dark << QImage(Form1::builtInDarkPanelPath(state)).convertToFormat(QImage::Format_RGB32);
        const QRect printed(77, 66, 43, 44); // 運
        const auto brightest = [&printed](const QImage& image) {
            int most = 0;
            for (int y = printed.top(); y <= printed.bottom(); ++y)
                for (int x = printed.left(); x <= printed.right(); ++x)
                    most = std::max(most, qGray(image.pixel(x, y)));
            return most;
        };
        for (int state = 0; state <= 2; ++state) {
            QCOMPARE(dark[state].size(), QSize(596, 244));
            QVERIFY2(qGray(dark[state].pixel(20, 120)) < 60, "a dark plate");
            QVERIFY2(brightest(dark[state]) > 180, "printed light");
        }
        QVERIFY(meanBrightness(dark[1]) > meanBrightness(dark[0]) + 5);
        QVERIFY(meanBrightness(dark[2]) > meanBrightness(dark[1]) + 5);
        QVERIFY(brightest(dark[1]) > brightest(dark[0]));
        QVERIFY(brightest(dark[2]) > brightest(dark[1]));
        QVERIFY(qGray(dark[2].pixel(20, 120)) > qGray(dark[1].pixel(20, 120)));
        QVERIFY(qGray(dark[1].pixel(20, 120)) > qGray(dark[0].pixel(20, 120)));
    }
};

RUVANO_TEST(TestPanelPictures)
#include "tst_panelpictures.moc"
