/*
 * Sets names on a ChimeiCtl_A strip and compares its canvas, pixel for pixel, with an image
 * painted here through DotGlyph. The layout rows state the cell tops by hand, while
 * wholePairsKeepTheirPlaces takes them from ChimeiLayout::forCells. The remaining tests set names,
 * colours and fonts in turn to pin down the order of calls: a new fore colour shows only in dots
 * drawn by a later SetChimei, whereas a new back colour erases the canvas at once.
 */
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "base/Cp932Cells.h"
#include "stopname/ChimeiCtl_A.h"
#include "stopname/ChimeiLayout.h"
#include "stopname/DotGlyph.h"

#include <QTest>

namespace {

struct Cell {
    QString text;
    int top;
};

// The canvas a strip should hold: the background with each cell's dots at x = 2.
QImage expectedCanvas(const QList<Cell>& cells, int height, OleColor back, OleColor fore)
{
    // QImage equality needs equal size and format as well as pixels, so the width of 37 and RGB32
    // must stay those of the strip's canvas.
    QImage canvas(37, height, QImage::Format_RGB32);
    canvas.fill(toQColor(back));
    DotGlyph glyph;
    for (const Cell& cell : cells)
        DotGlyph::paint(canvas, 2, cell.top, glyph.render(cell.text, 0, false), fore);
    return canvas;
}

// Counts exact matches of the fore colour. An RGB32 pixel reads back with full alpha, as an opaque
// QColor::rgb() does, so the two can be compared whole.
int litPixels(const QImage& canvas, OleColor fore)
{
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            n += canvas.pixel(x, y) == toQColor(fore).rgb();
    return n;
}

} // namespace

// Lets QTest carry the list in a data column. It specialises a Qt template, so it stands at global
// scope, after Cell is complete.
Q_DECLARE_METATYPE(QList<Cell>)

class TestChimeiLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<Cell>>("cells");
        QTest::addColumn<int>("height");
        const auto c = [](const char* t, int top) { return Cell{QString::fromUtf8(t), top}; };
        QTest::newRow("one byte") << "A" << 0 << QList<Cell>{c("A", 0)} << 192;
        // A cell takes 32 rows, so a single one is centred at (192 - 32) / 2 = 80. The lone byte
        // above stays at the top instead.
        QTest::newRow("one cell") << "駅" << 0 << QList<Cell>{c("駅", 80)} << 192;
        // Mode 2 sets the pair 64 apart, (192 - 96) / 2 = 48 from the top. Mode 0 gives each cell
        // half the strip, so the pitch is 96 and the first top (96 - 32) / 2 = 32.
        QTest::newRow("two cells, close") << "市役" << 2
                                          << QList<Cell>{c("市", 48), c("役", 112)} << 192;
        QTest::newRow("two cells, wide") << "市役" << 0
                                         << QList<Cell>{c("市", 32), c("役", 128)} << 192;
        QTest::newRow("three cells") << "市役所" << 0
                                     << QList<Cell>{c("市", 16), c("役", 80), c("所", 144)} << 192;
        QTest::newRow("four cells") << "系統設定" << 0
                                    << QList<Cell>{c("系", 8), c("統", 56), c("設", 104),
                                                   c("定", 152)}
                                    << 192;
        // 192 / 5 is not whole, so the pitch is 38. The cells span 4 * 38 + 32 = 184 rows, which
        // leaves 4 above and 4 below.
        QTest::newRow("five cells") << "市役所前駅" << 0
                                    << QList<Cell>{c("市", 4), c("役", 42), c("所", 80),
                                                   c("前", 118), c("駅", 156)}
                                    << 192;
        // Six cells fill 6 * 32 = 192 rows exactly, the longest name that still stands still.
        QTest::newRow("six cells") << "市役所前駅東" << 0
                                   << QList<Cell>{c("市", 0), c("役", 32), c("所", 64),
                                                  c("前", 96), c("駅", 128), c("東", 160)}
                                   << 192;
        // A half-width character alone before a full-width one, or at the end, is a
        // cell of its own; the cells of a mixed name are whole characters.
        QTest::newRow("full-width, then one byte") << "駅A" << 0 << QList<Cell>{c("駅", 32), c("A", 128)} << 192;
        // Five bytes: pairing them blindly would join 1 to the first half of 番. Closing the cell
        // after 1 gives three cells, with the same tops as the three full-width ones above.
        QTest::newRow("half-width first") << "1番線" << 0
                                          << QList<Cell>{c("1", 16), c("番", 80), c("線", 144)} << 192;
        QTest::newRow("half-width kana, kanji") << "ﾊﾞｽ停前" << 0
                                                << QList<Cell>{c("ﾊﾞ", 8), c("ｽ", 56), c("停", 104),
                                                               c("前", 152)}
                                                << 192;
        QTest::newRow("three letters, kanji") << "ABC駅" << 0
                                              << QList<Cell>{c("AB", 16), c("C", 80), c("駅", 144)} << 192;
        QTest::newRow("letter between") << "駅A前" << 0
                                        << QList<Cell>{c("駅", 16), c("A", 80), c("前", 144)} << 192;
        // Nine single bytes make four pairs and a remainder. The voiced sound mark is a byte of
        // its own in CP932, so it can part from its kana, as in ﾝﾋ and ﾞｮ.
        QTest::newRow("odd half-width kana") << "ｼﾐﾝﾋﾞｮｳｲﾝ" << 0
                                             << QList<Cell>{c("ｼﾐ", 4), c("ﾝﾋ", 42), c("ﾞｮ", 80),
                                                            c("ｳｲ", 118), c("ﾝ", 156)}
                                             << 192;
        QTest::newRow("latin with spaces") << "JR Sta. 3" << 0
                                           << QList<Cell>{c("JR", 4), c(" S", 42), c("ta", 80),
                                                          c(". ", 118), c("3", 156)}
                                           << 192;
        QTest::newRow("symbol, kana, kanji") << "㈱ﾊﾞｽ車庫" << 0
                                             << QList<Cell>{c("㈱", 4), c("ﾊﾞ", 42), c("ｽ", 80),
                                                            c("車", 118), c("庫", 156)}
                                             << 192;
        // Thirteen bytes of seven characters are seven cells, and scroll.
        QTest::newRow("thirteen bytes") << "市役所前駅東A" << 0
                                        << QList<Cell>{c("市", 0), c("役", 32), c("所", 64),
                                                       c("前", 96), c("駅", 128), c("東", 160),
                                                       c("A", 192)}
                                        << 224;
        // Seven cells need 7 * 32 = 224 rows: past six cells the pitch stays 32 and the canvas
        // grows.
        QTest::newRow("fourteen bytes") << "市役所前駅東口" << 0
                                        << QList<Cell>{c("市", 0), c("役", 32), c("所", 64),
                                                       c("前", 96), c("駅", 128), c("東", 160),
                                                       c("口", 192)}
                                        << 224;
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QList<Cell>, cells);
        QFETCH(int, height);
        ChimeiCtl_A strip;
        strip.setMode(std::int16_t(mode));
        strip.SetChimei(name);
        QCOMPARE(strip.canvas().height(), height);
        QCOMPARE(strip.canvasTop(), 0);
        QCOMPARE(strip.canvas(), expectedCanvas(cells, height, strip.BackColor(), strip.ForeColor()));
        // Guards against an empty match: two canvases without a single dot would also compare
        // equal.
        QVERIFY(litPixels(strip.canvas(), strip.ForeColor()) > 0);
        const bool scrolls = height > 192;
        QCOMPARE(strip.scrollState() != ChimeiScroll::State::Still, scrolls);
    }

    // A name whose byte pairs are whole characters is drawn exactly as when every byte
    // pair was a cell, and so is a single byte at the top.
    void wholePairsKeepTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        for (const char* name : {"A", "AB", "ﾊﾞｽﾀ停", "JR駅前", "駅ABCD東", "市役", "市役所前駅東口前",
                                 "ABCDEFGHIJKLMNOP"})
            for (int mode : {0, 2})
                QTest::addRow("%s, mode %d", name, mode) << QString::fromUtf8(name) << mode;
    }
    void wholePairsKeepTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        const QByteArray bytes = Cp932::fromUnicode(name);
        // Cutting the bytes two by two is only valid if no cut falls inside a character; this
        // stops a badly chosen row before it builds a wrong expectation.
        QVERIFY(Cp932::pairsAreCells(bytes));
        // For the single byte A this is 1 / 2 = 0 cells, yet the loop below still runs once, with
        // i = 0, and expects the byte at firstTop.
        const ChimeiLayout::Placement place = ChimeiLayout::forCells(int(bytes.size() / 2), mode);
        QList<Cell> pairs;
        for (qsizetype i = 0; i < bytes.size(); i += 2)
            pairs << Cell{Cp932::toUnicode(bytes.mid(i, 2)), place.firstTop + place.pitch * int(i / 2)};
        ChimeiCtl_A strip;
        strip.setMode(std::int16_t(mode));
        strip.SetChimei(name);
        QCOMPARE(strip.canvas(), expectedCanvas(pairs, place.canvasHeight, strip.BackColor(), strip.ForeColor()));
    }

    void shortNameAfterLongOneGetsTheStripHeight()
    {
        ChimeiCtl_A strip;
        strip.SetChimei(QStringLiteral("市役所前駅東口前"));
        QCOMPARE(strip.canvas().height(), 256);
        strip.SetChimei(QStringLiteral("駅"));
        // The canvas shrinks back from 8 * 32 = 256 rows; a height left over would fail here
        // before the pixels are compared.
        QCOMPARE(strip.canvas().height(), 192);
        QCOMPARE(strip.canvas(), expectedCanvas({{QStringLiteral("駅"), 80}}, 192,
                                                strip.BackColor(), strip.ForeColor()));
    }

    void emptyNameClears()
    {
        ChimeiCtl_A strip;
        strip.SetChimei(QStringLiteral("系統設定"));
        strip.SetChimei(QString());
        QCOMPARE(strip.canvas(), expectedCanvas({}, 192, strip.BackColor(), strip.ForeColor()));
    }

    void dotsInTheForeColourOfTheirTime()
    {
        ChimeiCtl_A strip;
        strip.SetChimei(QStringLiteral("駅"));
        const int amber = litPixels(strip.canvas(), strip.ForeColor());
        strip.setForeColor(RGB(255, 0, 0));
        // Dots keep the colour they were painted in: the name holds no red pixel yet, and all the
        // default-coloured ones are still there. Setting the name again repaints it with the same
        // number of dots.
        QCOMPARE(litPixels(strip.canvas(), RGB(255, 0, 0)), 0);
        QCOMPARE(litPixels(strip.canvas(), 48895), amber);
        strip.SetChimei(QStringLiteral("駅"));
        QCOMPARE(litPixels(strip.canvas(), RGB(255, 0, 0)), amber);
    }

    void fontSettingsApplyToTheNextName()
    {
        ChimeiCtl_A strip;
        strip.setFontMode(1);
        strip.setFontBold(true);
        strip.SetChimei(QStringLiteral("駅"));
        QImage expected(37, 192, QImage::Format_RGB32);
        expected.fill(toQColor(strip.BackColor()));
        DotGlyph glyph;
        DotGlyph::paint(expected, 2, 80, glyph.render(QStringLiteral("駅"), 1, true),
                        strip.ForeColor());
        QCOMPARE(strip.canvas(), expected);
    }

    void backColorErases()
    {
        ChimeiCtl_A strip;
        strip.SetChimei(QStringLiteral("系統設定"));
        strip.setBackColor(RGB(0, 0, 64));
        QCOMPARE(strip.canvas(), expectedCanvas({}, 192, RGB(0, 0, 64), strip.ForeColor()));
    }

    void grabShowsTheCanvasInTheFrame()
    {
        ChimeiCtl_A strip;
        strip.SetChimei(QStringLiteral("市役所前"));
        const QImage shot = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(37, 196));
        QCOMPARE(strip.clientRect(), QRect(2, 2, 33, 192));
        // The client area shows 33 of the canvas's 37 columns, starting at its corner (2, 2), so
        // the last four columns stay hidden.
        QCOMPARE(shot.copy(2, 2, 33, 192), strip.canvas().copy(0, 0, 33, 192));
        // The sunken edge: dark at the top left, light at the bottom right.
        QVERIFY(qGray(shot.pixel(0, 0)) < 160);
        QVERIFY(qGray(shot.pixel(36, 195)) > 200);
    }
};

RUVANO_TEST(TestChimeiLayout)
#include "tst_chimeilayout.moc"
