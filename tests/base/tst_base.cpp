/*
 * Checks the conversion between code page 932 and Unicode, the change from twips to pixels, and
 * the recorder that answers message boxes in place of a user. The text tests start from fixed
 * pairs taken both ways, go on to a sweep of the code page against Qt's own converter, and end
 * with broken bytes and reused strings. A slot ending in _data fills the table for the slot of the
 * same name, which Qt Test then runs once per row. The slots share no members, but the recorder is
 * program-wide and has to be taken off again by the test that sets it.
 */
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "base/Units.h"

#include <QStringDecoder>
#include <QTest>

class TestBase : public QObject {
    Q_OBJECT
private slots:
    void windowsMapping_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Windows maps these bytes to U+FF5E, where JIS-based tables give U+301C. The minus below
        // differs in the same way, U+FF0D against U+2212, so a converter with the wrong table
        // fails on these two rows.
        QTest::newRow("wave dash") << QByteArray("\x81\x60", 2) << QString(QChar(0xFF5E));
        QTest::newRow("minus") << QByteArray("\x81\x7C", 2) << QString(QChar(0xFF0D));
        QTest::newRow("kanji") << QByteArray("\x88\x9F", 2) << QStringLiteral("亜");
        QTest::newRow("half-width kana") << QByteArray("\xB1", 1) << QStringLiteral("ｱ");
    }
    void windowsMapping()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Cp932::toUnicode(bytes), text);
        QCOMPARE(Cp932::fromUnicode(text), bytes);
    }

    // What input methods give for a code-page-932 character that looks the same is
    // written as that character, and named, never refused.
    void lookalikesAreWrittenAsTheirCodePageForm_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        // The two texts look alike but differ in one code point: U+301C is given and U+FF5E is
        // written.
        QTest::newRow("wave dash") << QStringLiteral("駅前〜本町") << QStringLiteral("駅前～本町");
        QTest::newRow("minus sign") << QStringLiteral("3−1") << QStringLiteral("3－1");
        QTest::newRow("double vertical line") << QStringLiteral("‖") << QStringLiteral("∥");
        QTest::newRow("em dash") << QStringLiteral("—") << QStringLiteral("―");
        QTest::newRow("cent, pound, not") << QStringLiteral("¢£¬") << QStringLiteral("￠￡￢");
    }
    void lookalikesAreWrittenAsTheirCodePageForm()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        // -1 means that no character is refused; a lookalike counts as one that can be written.
        QCOMPARE(Cp932::firstUnencodable(given), qsizetype(-1));
        QCOMPARE(Cp932::fromUnicode(given), Cp932::fromUnicode(written));
        QCOMPARE(Cp932::withoutLookalikes(given), written);
        const QList<Cp932::Lookalike> found = Cp932::lookalikes(given);
        QVERIFY(!found.isEmpty());
        // Each replacement is one character for one, so an index into the given text also fits the
        // written one: in the first row both have the dash at 2.
        QCOMPARE(found.front().written, written.at(found.front().index));
        QVERIFY(Cp932::lookalikes(written).isEmpty());
    }

    void everyUnencodableCharacterIsNamed()
    {
        // The wave dash at index 1 is left out because it has a form in the code page; only the
        // Hangul at 0 and 2 have none.
        QCOMPARE(Cp932::unencodable(QStringLiteral("안〜녕")), (QList<qsizetype>{0, 2}));
        QVERIFY(Cp932::unencodable(QStringLiteral("次は〜")).isEmpty());
    }

    void invalidBytesDoNotFail()
    {
        const QString text = Cp932::toUnicode(QByteArray("\x81", 1));
        QCOMPARE(text.size(), 1);
        QCOMPARE(text.at(0), QChar(QChar::ReplacementCharacter));
    }

    // Every character of the code page decodes as the converter decodes it, on its own
    // and between other text, whichever way the decoding goes; the bytes the converter
    // cannot decode become U+FFFD, one per byte or pair, and the text around them stays.
    void everyCharacterDecodesAsTheConverter_data()
    {
        // A lead of 0 marks the row of single bytes. The other two rows leave out 0xA0 to 0xDF,
        // which do not start a pair.
        QTest::addColumn<int>("firstLead");
        QTest::addColumn<int>("lastLead");
        QTest::newRow("single bytes") << 0 << 0;
        QTest::newRow("lead bytes 0x81-0x9F") << 0x81 << 0x9F;
        QTest::newRow("lead bytes 0xE0-0xFC") << 0xE0 << 0xFC;
    }
    void everyCharacterDecodesAsTheConverter()
    {
        QFETCH(int, firstLead);
        QFETCH(int, lastLead);
        // The neighbours test both edges of the unit: a two-byte character ends just before it,
        // and the byte after it, 0xB1, could also serve as a trail byte, so a decoder that is one
        // byte off would swallow it.
        const QByteArray before("a\x88\x9F", 3); // "a亜"
        const QByteArray after("\xB1z", 2);      // "ｱz"
        // Counts the units really compared. If the converter were missing or gave nothing usable,
        // every unit would be skipped and the loop would pass without a check; the minimum at the
        // end catches that.
        int decoded = 0;
        for (int lead = firstLead; lead <= lastLead; ++lead) {
            for (int trail = 0; trail < 256; ++trail) {
                const QByteArray unit = lead == 0 ? QByteArray(1, char(trail)) : QByteArray() + char(lead) + char(trail);
                if (unit == "\x1A" || unit == "\x1C" || unit == "\x7F")
                    continue; // kept as they are, tested on their own
                // A new stateless converter for each unit, so an incomplete one leaves nothing
                // behind for the next.
                QStringDecoder converter("windows-31j", QStringDecoder::Flag::Stateless);
                const QString expected = converter.decode(unit);
                if (expected.size() != 1 || expected.at(0) == QChar(0x1A))
                    continue;
                ++decoded;
                QCOMPARE(Cp932::toUnicode(unit), expected);
                QCOMPARE(Cp932::toUnicode(before + unit + after), QStringLiteral("a亜") + expected + QStringLiteral("ｱz"));
            }
        }
        // Every single byte but the lead bytes and a few unmapped ones, and the
        // several thousand characters of each lead-byte range.
        QVERIFY2(decoded > (firstLead == 0 ? 150 : 3000), qPrintable(QString::number(decoded)));
    }

    void undecodableBytesInText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The literal is split because a hex escape takes in every hex digit that follows: "\x40b"
        // would be read as one escape. The pair is well formed but has no character, so its two
        // bytes give one U+FFFD.
        QTest::newRow("unmapped pair") << QByteArray("a\x85\x40" "b") << QStringLiteral("a\uFFFD" "b");
        // 0x30 cannot be a trail byte, so only the lead byte is replaced and the digit stays. In
        // the next row 'A', 0x41, can be one, so it is used up with the lead byte.
        QTest::newRow("lead byte before a digit") << QByteArray("\x88" "0\x88\x9F") << QStringLiteral("\uFFFD" "0亜");
        QTest::newRow("lead byte before a trail byte") << QByteArray("\x88" "A\x88\x9F") << QStringLiteral("\uFFFD亜");
        QTest::newRow("lead byte at the end") << QByteArray("\x88\x9F\x88") << QStringLiteral("亜\uFFFD");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("");
    }
    void undecodableBytesInText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Cp932::toUnicode(bytes), text);
        // A null string compares equal to an empty one, so the comparison above would not tell
        // them apart for the empty row.
        QVERIFY(!Cp932::toUnicode(bytes).isNull());
    }

    // Decoding into a string gives the same text whatever the string held before, and a
    // copy of its old text that is still held elsewhere keeps that text.
    void decodingIntoAStringLeavesItsCopies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("previous");
        // Longer than the texts decoded over it, so a length that was not cut back would leave its
        // tail showing.
        const QString longName = QStringLiteral("県立中央総合病院前停留所ABCDEFGHIJKLMNOP");
        QTest::newRow("kanji over a longer text") << QByteArray("\x89\x77\x91\x4F") << longName;
        QTest::newRow("kanji over nothing") << QByteArray("\x89\x77\x91\x4F") << QString();
        QTest::newRow("invalid byte over a longer text") << QByteArray("a\x85\x40") << longName;
        QTest::newRow("empty over a longer text") << QByteArray("") << longName;
        QTest::newRow("longer than before") << QByteArray("abcdefghijklmnopqrstuvwxyz0123456789") << QStringLiteral("ab");
    }
    void decodingIntoAStringLeavesItsCopies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, previous);
        for (const bool shared : {false, true}) {
            QString text = previous;
            // The assignment shares the buffer with previous. Detaching gives text its own, so the
            // first pass really decodes into an unshared string, and in the second previous stays
            // a separate witness of the old text.
            text.detach();
            const QString copy = shared ? text : QString();
            Cp932::toUnicode(bytes, text);
            QCOMPARE(text, Cp932::toUnicode(bytes));
            QCOMPARE(text.isNull(), false);
            if (shared)
                QCOMPARE(copy, previous);
        }
    }

    void twips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        // The rows work out at 15 twips to a pixel: 5385 / 15 = 359. The last two show rounding to
        // the nearest: 7 / 15 is under a half and gives 0, 8 / 15 is over it and gives 1.
        QTest::newRow("5385") << 5385 << 359;
        QTest::newRow("9000") << 9000 << 600;
        QTest::newRow("-60") << -60 << -4;
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("8") << 8 << 1;
    }
    void twips()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(Units::twipsToPixels(twips), pixels);
    }

    void recorderCapturesAndAnswers()
    {
        MessageBox::Shown seen;
        MessageBox::setRecorder([&](const MessageBox::Shown& s) {
            seen = s;
            return MessageBox::Answer::No;
        });
        const auto answer = MessageBox::show(nullptr, "本文", MessageBox::Buttons::YesNo,
                                             MessageBox::Icon::Question, "題");
        // Taken off before the checks: a failing QCOMPARE returns at once and would leave a
        // recorder that refers to the local seen.
        MessageBox::setRecorder({});
        QCOMPARE(answer, MessageBox::Answer::No);
        QCOMPARE(seen.text, QStringLiteral("本文"));
        QCOMPARE(seen.title, QStringLiteral("題"));
        QVERIFY(seen.icon == MessageBox::Icon::Question);
    }
};

RUVANO_TEST(TestBase)
#include "tst_base.moc"
