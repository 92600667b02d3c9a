#include "TestRegistry.h"

#include "base/Units.h"

#include <QTest>

#include <limits>

// Faults found by the sanitizers and fuzzers, kept so they stay fixed.
class TestBaseRegressions : public QObject {
    Q_OBJECT
private slots:
    // A settings file can hold any 32-bit window position; the extremes used to
    // overflow while being rounded.
    void twipsExtremes_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("lowest") << std::numeric_limits<int>::min() << -143165577;
        QTest::newRow("highest") << std::numeric_limits<int>::max() << 143165576;
        QTest::newRow("lowest + 1") << std::numeric_limits<int>::min() + 1 << -143165576;
    }
    void twipsExtremes()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(Units::twipsToPixels(twips), pixels);
    }

    // Saving a window placed there again stays within 32 bits.
    void pixelsExtremes_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("twips");
        QTest::newRow("lowest restored") << -143165577 << std::numeric_limits<int>::min();
        QTest::newRow("highest restored") << 143165576 << 2147483640;
        QTest::newRow("lowest") << std::numeric_limits<int>::min() << std::numeric_limits<int>::min();
        QTest::newRow("highest") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
    }
    void pixelsExtremes()
    {
        QFETCH(int, pixels);
        QFETCH(int, twips);
        QCOMPARE(Units::pixelsToTwips(pixels), twips);
    }
};

RUVANO_TEST(TestBaseRegressions)
#include "tst_regressions.moc"
