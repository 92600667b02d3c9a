/*
 * Checks the byte-wise text helpers on code-page-932 data, where a character takes one or two
 * bytes, and the operating system name they report. Texts are converted with Cp932 first, so
 * lengths and positions count bytes and not characters. The substring rows all cut the same
 * four-byte sample, and a separate test covers empty input.
 */
#include "TestRegistry.h"

#include "companion/LVP4Res.h"

#include "base/Cp932.h"

#include <QSysInfo>
#include <QTest>
#include <climits>

class TestByteStrings : public QObject {
    Q_OBJECT

    // "ｱ亜b": one half-width katakana byte, one double-byte kanji, one ASCII letter.
    static QByteArray mixed() { return Cp932::fromUnicode(QStringLiteral("ｱ亜b")); }

private slots:
    void lenB_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << "abc" << 3;
        // Four kanji of two bytes each make 8, while the five half-width characters of the next
        // row take one byte each.
        QTest::newRow("full-width") << QStringLiteral("市役所前") << 8;
        QTest::newRow("half-width katakana") << QStringLiteral("ｼﾔｸｼｮ") << 5;
        QTest::newRow("mixed") << QStringLiteral("ｱ亜b") << 4;
    }
    void lenB()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(LVP4Res::LenB_ASCII(Cp932::fromUnicode(text)), bytes);
    }

    void midB_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("first byte") << 1 << 1 << QByteArray("\xB1");
        QTest::newRow("whole kanji") << 2 << 2 << QByteArray("\x88\x9F");
        // The sample is B1 88 9F 62 and positions start at 1, so position 3 is the second half of
        // the kanji. The cut is made there regardless. The literal is split because "b" would
        // otherwise be read as another hex digit.
        QTest::newRow("cuts a kanji") << 3 << 2 << QByteArray("\x9F" "b");
        QTest::newRow("fewer at the end") << 4 << 5 << QByteArray("b");
        QTest::newRow("all") << 1 << 4 << mixed();
        QTest::newRow("past the end") << 5 << 1 << QByteArray();
        QTest::newRow("far past the end") << INT_MAX << 2 << QByteArray();
        // Start plus length would overflow an int here, so the end has to be limited by the bytes
        // that remain.
        QTest::newRow("huge length") << 2 << INT_MAX << QByteArray("\x88\x9F" "b");
        // A start below 1 gives nothing; it is not moved up to the first byte.
        QTest::newRow("start 0") << 0 << 2 << QByteArray();
        QTest::newRow("negative start") << -3 << 2 << QByteArray();
        QTest::newRow("length 0") << 1 << 0 << QByteArray();
        QTest::newRow("negative length") << 1 << -1 << QByteArray();
    }
    void midB()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QByteArray, expected);
        QCOMPARE(LVP4Res::MidB_ASCII(mixed(), start, length), expected);
    }

    void midBOfEmptyText()
    {
        QCOMPARE(LVP4Res::MidB_ASCII(QByteArray(), 1, 2), QByteArray());
    }

    void osNameIsTheRealOne()
    {
        const QByteArray name = LVP4Res::GetOsInfo();
        QVERIFY(!name.isEmpty());
        QVERIFY(name != "Windows Vista");
        QCOMPARE(Cp932::toUnicode(name), QSysInfo::prettyProductName());
    }
};

RUVANO_TEST(TestByteStrings)
#include "tst_bytestrings.moc"
