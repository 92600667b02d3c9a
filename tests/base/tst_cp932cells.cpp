/*
 * Checks how code page 932 bytes are cut into cells of one or two bytes. A two-byte character
 * fills a cell, while single bytes are paired from the left, and one is left alone when a two-byte
 * character or the end comes next. The tests encode a name, cut it and decode each cell again, and
 * also ask whether plain pairs of bytes would serve as the cells; broken bytes are checked by cell
 * length alone.
 */
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "base/Cp932Cells.h"

#include <QTest>

class TestCp932Cells : public QObject {
    Q_OBJECT
private slots:
    void cutByCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("pairsAreCells");
        const auto row = [](const char* tag, const char* name, QStringList cells, bool pairs) {
            QTest::newRow(tag) << QString::fromUtf8(name) << cells << pairs;
        };
        row("full-width", "系統設定", {"系", "統", "設", "定"}, true);
        row("half-width pairs", "ABCD", {"AB", "CD"}, true);
        row("pairs before a kanji", "JR駅", {"JR", "駅"}, true);
        row("one byte", "A", {"A"}, true);
        row("empty", "", {}, true);
        row("half-width kana and kanji", "ﾊﾞｽ停前", {"ﾊﾞ", "ｽ", "停", "前"}, false);
        // C stands alone so that the kanji stays whole; cutting every two bytes would join C to
        // its lead byte.
        row("three before a kanji", "ABC駅", {"AB", "C", "駅"}, false);
        row("one before", "A駅前", {"A", "駅", "前"}, false);
        row("one between", "駅A前", {"駅", "A", "前"}, false);
        // The voiced mark is a byte of its own in half-width kana, so pairing may part it from the
        // kana it belongs to.
        row("odd at the end", "ｼﾐﾝﾋﾞｮｳｲﾝ", {"ｼﾐ", "ﾝﾋ", "ﾞｮ", "ｳｲ", "ﾝ"}, false);
        row("latin with spaces", "JR Sta. 3", {"JR", " S", "ta", ". ", "3"}, false);
        row("symbol then kana", "㈱ﾊﾞｽ車庫", {"㈱", "ﾊﾞ", "ｽ", "車", "庫"}, false);
        row("full-width then one", "駅A", {"駅", "A"}, false);
    }
    void cutByCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, cells);
        QFETCH(bool, pairsAreCells);
        const QByteArray bytes = Cp932::fromUnicode(name);
        QStringList cut;
        // The cells are views into bytes, which therefore has to stay alive and unchanged during
        // the loop.
        for (QByteArrayView cell : Cp932::stripCells(bytes))
            cut << Cp932::toUnicode(cell);
        QCOMPARE(cut, cells);
        QCOMPARE(Cp932::pairsAreCells(bytes), pairsAreCells);
    }

    // Bytes that are no text still cut into cells of one or two bytes, covering them all.
    void brokenBytesStillCut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("lengths");
        QTest::newRow("lone lead byte at the end") << QByteArray("A\x89", 2) << QList<int>{1, 1};
        // A lead byte takes the byte after it without regard to whether that is a valid trail. At
        // the end of the text, as in the other rows, it has nothing to take and is a cell of one.
        QTest::newRow("lead byte and a bad trail") << QByteArray("\x81\x20Z", 3) << QList<int>{2, 1};
        QTest::newRow("lead byte alone") << QByteArray("\xE0", 1) << QList<int>{1};
    }
    void brokenBytesStillCut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, lengths);
        QList<int> cut;
        for (QByteArrayView cell : Cp932::stripCells(bytes))
            cut << int(cell.size());
        QCOMPARE(cut, lengths);
    }
};

RUVANO_TEST(TestCp932Cells)
#include "tst_cp932cells.moc"
