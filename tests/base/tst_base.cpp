#include "TestRegistry.h"

#include "base/Cp932.h"
#include "base/MessageBox.h"
#include "base/Units.h"

#include <QTest>

class TestBase : public QObject {
    Q_OBJECT
private slots:
    void windowsMapping_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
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

    void invalidBytesDoNotFail()
    {
        const QString text = Cp932::toUnicode(QByteArray("\x81", 1));
        QCOMPARE(text.size(), 1);
        QCOMPARE(text.at(0), QChar(QChar::ReplacementCharacter));
    }

    void twips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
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
        MessageBox::setRecorder({});
        QCOMPARE(answer, MessageBox::Answer::No);
        QCOMPARE(seen.text, QStringLiteral("本文"));
        QCOMPARE(seen.title, QStringLiteral("題"));
        QVERIFY(seen.icon == MessageBox::Icon::Question);
    }
};

RUVANO_TEST(TestBase)
#include "tst_base.moc"
