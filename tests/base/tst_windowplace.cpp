// Windows brought back onto a screen when a saved place would leave them out of sight.
#include "TestRegistry.h"

#include "base/widgets/WindowPlace.h"

#include <QTest>

// Each row gives the available screens, the saved frame, and the top left corner where the window
// should end up.
class tst_windowplace : public QObject {
    Q_OBJECT
private slots:
    void ontoScreens_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("place");
        const QList<QRect> one{QRect(0, 0, 1280, 1024)};
        // A second monitor to the right of the first, smaller and lower.
        const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 200, 800, 600)};
        // The right edge is at 927 + 355 = 1282, two pixels past the screen, and the window still
        // stays where it was saved.
        QTest::newRow("on screen") << one << QRect(927, 831, 355, 194) << QPoint(927, 831);
        // 178 of 355 columns are visible, just over half.
        QTest::newRow("half off stays") << one << QRect(1280 - 178, 100, 355, 194) << QPoint(1102, 100);
        // Only 80 columns are visible, so x becomes 1280 - 355 = 925 while y is kept.
        QTest::newRow("mostly off the right") << one << QRect(1200, 500, 355, 194) << QPoint(925, 500);
        QTest::newRow("above the top") << one << QRect(40, -180, 355, 194) << QPoint(40, 0);
        // Both axes are corrected: x to the left edge, y to 1024 - 244 = 780.
        QTest::newRow("far off the left and bottom") << one << QRect(-75000, 90000, 596, 244) << QPoint(0, 780);
        QTest::newRow("monitor unplugged") << one << QRect(1500, 300, 355, 194) << QPoint(925, 300);
        QTest::newRow("on the second monitor") << two << QRect(1500, 300, 355, 194) << QPoint(1500, 300);
        QTest::newRow("across both monitors") << two << QRect(1100, 300, 355, 194) << QPoint(1100, 300);
        // The second screen ends at 200 + 600 = 800, so y becomes 800 - 194 = 606.
        QTest::newRow("below the second") << two << QRect(1700, 900, 355, 194) << QPoint(1700, 606);
        // A frame that cannot fit goes to the top left corner, which keeps its title bar
        // reachable.
        QTest::newRow("larger than the screen") << one << QRect(-2000, 50, 2000, 1100) << QPoint(0, 0);
        // Without a screen to move to, the place is returned unchanged.
        QTest::newRow("no screen") << QList<QRect>{} << QRect(-5000, 0, 10, 10) << QPoint(-5000, 0);
    }
    void ontoScreens()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, frame);
        QFETCH(QPoint, place);
        QCOMPARE(WindowPlace::ontoScreens(frame, screens), place);
    }
};

RUVANO_TEST(tst_windowplace)
#include "tst_windowplace.moc"
