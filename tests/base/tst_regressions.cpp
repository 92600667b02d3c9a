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
};

RUVANO_TEST(TestBaseRegressions)
#include "tst_regressions.moc"
