#include "TestRegistry.h"

#include "base/Cp932.h"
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

    // The converter's table moved the control characters 0x1A, 0x1C and 0x7F around,
    // so a text read from a file was written back with other bytes.
    void controlCharactersKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0x1A") << QByteArray("a\x1A" "b") << QStringLiteral("a\x1A" "b");
        QTest::newRow("0x1C") << QByteArray("a\x1C" "b") << QStringLiteral("a\x1C" "b");
        QTest::newRow("0x7F") << QByteArray("a\x7F" "b") << QStringLiteral("a\x7F" "b");
        QTest::newRow("between kanji") << QByteArray("\x89\x77\x7F\x91\x4F") << QStringLiteral("駅\x7F前");
        QTest::newRow("after a lead byte") << QByteArray("\x81\x7F") << QStringLiteral("\uFFFD\x7F");
    }
    void controlCharactersKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Cp932::toUnicode(bytes), text);
        if (!text.contains(QChar(QChar::ReplacementCharacter)))
            QCOMPARE(Cp932::fromUnicode(text), bytes);
    }

    // A character without a code-page-932 form is written as '?', one byte, as the
    // conversion promises (the converter wrote the two-byte code 0xFC 0xFC).
    void unmappableBecomesQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("euro") << QStringLiteral("a€b") << QByteArray("a?b");
        QTest::newRow("replacement") << QStringLiteral("\uFFFD") << QByteArray("?");
        QTest::newRow("emoji") << QStringLiteral("駅\U0001F68C") << QByteArray("\x89\x77?");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    }
    void unmappableBecomesQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp932::fromUnicode(text), bytes);
        QCOMPARE(Cp932::byteLength(text), bytes.size());
    }
};

RUVANO_TEST(TestBaseRegressions)
#include "tst_regressions.moc"
