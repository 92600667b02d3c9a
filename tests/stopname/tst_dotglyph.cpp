/*
 * Renders short texts into a square dot pattern and checks which face, place and orientation the
 * dots take, then paints patterns onto a canvas and checks the pixels. Qt Test runs a _data method
 * before the test of the same name, which then runs once per row. The helpers at the top reduce a
 * pattern to a bounding box, row counts and lit columns, so shapes can be judged without reference
 * images. Several tests compare the pattern returned by render() with the glyph's work area, which
 * holds the drawing before it is turned and is overwritten by the next render on the same object.
 */
#include "TestRegistry.h"

#include "base/widgets/Fonts.h"
#include "stopname/DotGlyph.h"

#include <QFontInfo>
#include <QTest>

namespace {

// Red is the lowest byte: 48895 is 0x00BEFF, so red 255, green 190, blue 0, which the paint tests
// expect as qRgb(255, 190, 0).
constexpr OleColor Amber = 48895;
constexpr OleColor Grey = 8421504;

// Edges are inclusive, hence the + 1 in width and height. The box starts inside out, so the first
// lit dot sets all four edges. With no lit dot, width() is -Size, and a test for width() > 0
// therefore also rejects a blank pattern.
struct Box {
    int left = DotPattern::Size, top = DotPattern::Size, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Box boundingBox(const DotPattern& dots)
{
    Box box;
    for (int col = 0; col < DotPattern::Size; ++col) {
        for (int row = 0; row < DotPattern::Size; ++row) {
            if (!dots.lit(col, row))
                continue;
            box.left = qMin(box.left, col);
            box.right = qMax(box.right, col);
            box.top = qMin(box.top, row);
            box.bottom = qMax(box.bottom, row);
        }
    }
    return box;
}

// Each lit dot adds 1 through the conversion from bool to int.
int dotsInRow(const DotPattern& dots, int row)
{
    int n = 0;
    for (int col = 0; col < DotPattern::Size; ++col)
        n += dots.lit(col, row);
    return n;
}

bool columnLit(const DotPattern& dots, int col)
{
    for (int row = 0; row < DotPattern::Size; ++row)
        if (dots.lit(col, row))
            return true;
    return false;
}

// The work area after a render, sampled without any transpose.
DotPattern workAreaDots(const DotGlyph& glyph)
{
    // The mask drops the alpha byte, so a pixel counts as lit only when red, green and blue are
    // all zero.
    DotPattern dots;
    for (int col = 0; col < DotPattern::Size; ++col)
        for (int row = 0; row < DotPattern::Size; ++row)
            if ((glyph.workArea().pixel(col, row) & 0xFFFFFFu) == 0)
                dots.light(col, row);
    return dots;
}

// Wide enough for a pattern painted at x = 2: dots lie two pixels apart, so the last of 16 columns
// lands on 2 + 2 * 15 = 32, inside the 37 pixels.
QImage greyCanvas()
{
    QImage canvas(37, 192, QImage::Format_RGB32);
    canvas.fill(toQColor(Grey));
    return canvas;
}

} // namespace

class TestDotGlyph : public QObject {
    Q_OBJECT
private slots:
    void facesAreSubstituted_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("installed");
        QTest::newRow("gothic") << Fonts::Gothic << QStringLiteral("IPAGothic");
        QTest::newRow("mincho") << Fonts::Mincho << QStringLiteral("IPAMincho");
    }
    // QFontInfo reports the font really matched, not the one asked for. The tests on dots depend
    // on these faces, so a missing substitution shows up here by name.
    void facesAreSubstituted()
    {
        QFETCH(QString, named);
        QFETCH(QString, installed);
        QFont font(named);
        font.setPixelSize(16);
        QCOMPARE(QFontInfo(font).family(), installed);
    }

    void characterCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // Codes are Shift-JIS values held in a signed 16-bit number, so two-byte codes from 0x8000
        // up turn negative: 0x889F is 34975, and 34975 - 65536 = -30561.
        QTest::newRow("first kanji") << QStringLiteral("亜") << -30561;
        QTest::newRow("half-width letter") << QStringLiteral("A") << 65;
        // Only the first letter counts, so a pair has the same code as its first letter alone.
        QTest::newRow("two letters") << QStringLiteral("AB") << 65;
        // A single-byte code stays positive even above 127: 0xB1 is 177.
        QTest::newRow("half-width kana") << QStringLiteral("ｱ") << 0xB1;
        QTest::newRow("wave dash") << QString(QChar(0xFF5E)) << 0x8160 - 65536;
        QTest::newRow("vertical stroke") << QStringLiteral("丨") << 0xFA68 - 65536;
        QTest::newRow("empty") << QString() << 0;
    }
    void characterCode()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(int(DotGlyph::characterCode(text)), code);
    }

    void fontRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontMode");
        QTest::addColumn<QString>("face");
        const QString g = Fonts::Gothic, m = Fonts::Mincho;
        // The rows pin down the rules: 0 takes Gothic and 1 Mincho throughout, 2 gives Mincho to
        // kana, 3 gives Gothic to full-width kana, and 4 gives Gothic to full-width letters and
        // digits.
        QTest::newRow("kana, rule 0") << QStringLiteral("あ") << 0 << g;
        QTest::newRow("kanji, rule 1") << QStringLiteral("系") << 1 << m;
        QTest::newRow("kana, rule 2") << QStringLiteral("あ") << 2 << m;
        QTest::newRow("kanji, rule 2") << QStringLiteral("系") << 2 << g;
        QTest::newRow("half-width A, rule 2") << QStringLiteral("A") << 2 << g;
        QTest::newRow("kana, rule 3") << QStringLiteral("あ") << 3 << g;
        QTest::newRow("kanji, rule 3") << QStringLiteral("系") << 3 << m;
        // Half-width kana does not count as kana under rule 3, unlike the full-width kana two rows
        // above.
        QTest::newRow("half-width kana, rule 3") << QStringLiteral("ｱ") << 3 << m;
        QTest::newRow("full-width A, rule 4") << QStringLiteral("Ａ") << 4 << g;
        QTest::newRow("full-width z, rule 4") << QStringLiteral("ｚ") << 4 << g;
        QTest::newRow("full-width 0, rule 4") << QStringLiteral("０") << 4 << g;
        QTest::newRow("half-width A, rule 4") << QStringLiteral("A") << 4 << m;
        QTest::newRow("kana, rule 4") << QStringLiteral("あ") << 4 << m;
        // Values outside the known rules, here -1 and 9, fall back to Gothic.
        QTest::newRow("kana, nothing chosen") << QStringLiteral("あ") << -1 << g;
        QTest::newRow("kanji, unknown rule") << QStringLiteral("系") << 9 << g;
        // The long-vowel mark is drawn as a kanji, so rule 2 takes the kanji face.
        QTest::newRow("long vowel, rule 2") << QStringLiteral("ー") << 2 << g;
    }
    void fontRule()
    {
        QFETCH(QString, text);
        QFETCH(int, fontMode);
        QFETCH(QString, face);
        // The face is chosen from drawing.text, the text actually drawn, and not from the input.
        // The two differ for a character that is replaced before drawing, such as the long-vowel
        // mark.
        const DotGlyph::Drawing drawing = DotGlyph::classify(text, std::int16_t(fontMode));
        QCOMPARE(DotGlyph::faceFor(std::int16_t(fontMode), DotGlyph::characterCode(drawing.text)),
                 face);

        // The chosen face is the one drawn: the dots equal those of the rule that
        // always takes that face.
        DotGlyph glyph;
        // The dots can be compared only when both rules put the character in the same position.
        // Rule 0 moves a few kanji one column, so there equal faces would still give different
        // dots.
        const int plainRule = face == Fonts::Gothic ? 0 : 1;
        if (drawing.position == DotGlyph::classify(text, std::int16_t(plainRule)).position)
            QCOMPARE(glyph.render(text, std::int16_t(fontMode), false),
                     glyph.render(text, std::int16_t(plainRule), false));
    }

    // Guards the dot comparison in fontRule, which would prove nothing if both faces drew the same
    // dots.
    void facesDrawDifferently()
    {
        DotGlyph glyph;
        QVERIFY(glyph.render(QStringLiteral("あ"), 0, false)
                != glyph.render(QStringLiteral("あ"), 1, false));
    }

    void longVowelIsVertical()
    {
        DotGlyph glyph;
        const DotPattern dots = glyph.render(QStringLiteral("ー"), 0, false);
        // The mark is replaced by the vertical-stroke kanji, so both texts must give identical
        // dots.
        QCOMPARE(dots, glyph.render(QStringLiteral("丨"), 0, false));
        const Box box = boundingBox(dots);
        QVERIFY2(box.height() >= 12, "a long vertical stroke");
        QVERIFY2(box.width() <= 2, "one stroke wide");
    }

    void arrowPointsDown()
    {
        DotGlyph glyph;
        const DotPattern dots = glyph.render(QStringLiteral("→"), 0, false);
        const Box box = boundingBox(dots);
        QVERIFY(box.height() > box.width());
        // The head, the widest row, is in the lower part of the shaft.
        int widest = box.top;
        // The strict comparison keeps the topmost of equally wide rows. With a box from row 2 to
        // row 13 the halfway value is 7, so the widest row must be 8 or lower down.
        for (int row = box.top; row <= box.bottom; ++row)
            if (dotsInRow(dots, row) > dotsInRow(dots, widest))
                widest = row;
        QVERIFY2(widest > (box.top + box.bottom) / 2, "the head is at the bottom");
    }

    void bracketOpensDownward()
    {
        DotGlyph glyph;
        const DotPattern dots = glyph.render(QStringLiteral("（"), 0, false);
        const Box box = boundingBox(dots);
        QVERIFY(box.width() > box.height());
        // The middle of the arc is its top; its two ends reach down.
        const int middle = (box.left + box.right) / 2;
        // An arc of even width has two middle columns: for left 2 and right 13, middle is 7 and
        // column 8 is just as central, so either may hold the top dot.
        QVERIFY(dots.lit(middle, box.top) || dots.lit(middle + 1, box.top));
        QVERIFY(!dots.lit(middle, box.bottom));
        // One end is enough, since the two ends of the arc need not reach the same row.
        QVERIFY(dots.lit(box.left, box.bottom) || dots.lit(box.right, box.bottom));
    }

    void transposedAtTheDiagonal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("arrow") << QStringLiteral("→");
        QTest::newRow("bracket") << QStringLiteral("「");
        QTest::newRow("wave dash") << QString(QChar(0xFF5E));
        QTest::newRow("minus") << QString(QChar(0xFF0D));
    }
    // A dot drawn at column 3, row 10 must come out at column 10, row 3. The emptiness check
    // matters because two blank patterns would also match.
    void transposedAtTheDiagonal()
    {
        QFETCH(QString, text);
        DotGlyph glyph;
        const DotPattern dots = glyph.render(text, 0, false);
        const DotPattern drawn = workAreaDots(glyph);
        QVERIFY(!dots.isEmpty());
        for (int col = 0; col < DotPattern::Size; ++col)
            for (int row = 0; row < DotPattern::Size; ++row)
                QCOMPARE(dots.lit(col, row), drawn.lit(row, col));
    }

    // With vertical forms the corner brackets are turned a quarter clockwise, so that
    // 「 becomes ﹁; without them they stay mirrored at the diagonal.
    void bracketsTurnedForVerticalText_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text : {"「", "」", "『", "』"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void bracketsTurnedForVerticalText()
    {
        QFETCH(QString, text);
        DotGlyph glyph;
        const DotPattern dots = glyph.render(text, 0, false, true);
        const DotPattern drawn = workAreaDots(glyph);
        QVERIFY(!dots.isEmpty());
        // A quarter turn clockwise sends column c, row r to column Size - 1 - r, row c, so the
        // top-left dot 0, 0 lands in the top-right corner at 15, 0. The work area was copied into
        // drawn beforehand, as the render in the last check overwrites it.
        for (int col = 0; col < DotPattern::Size; ++col)
            for (int row = 0; row < DotPattern::Size; ++row)
                QCOMPARE(dots.lit(DotPattern::Size - 1 - row, col), drawn.lit(col, row));
        QVERIFY(dots != glyph.render(text, 0, false));
    }

    // Small kana and the stops keep their shape and their distance from the cell's
    // edges, taken from the top instead of the bottom, and from the right instead of
    // the left unless they are right of the middle already.
    void cornerCharactersForVerticalText_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text : {"ャ", "ュ", "ョ", "ッ", "ァ", "ぃ", "ゃ", "っ", "、", "。"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void cornerCharactersForVerticalText()
    {
        QFETCH(QString, text);
        DotGlyph glyph;
        const DotPattern vertical = glyph.render(text, 0, false, true);
        const DotPattern drawn = workAreaDots(glyph);
        const Box from = boundingBox(drawn);
        const Box to = boundingBox(vertical);
        QVERIFY(from.width() > 0);
        QCOMPARE(to.width(), from.width());
        QCOMPARE(to.height(), from.height());
        // The smaller of the two side gaps becomes the right gap. Drawn in columns 2 to 9, a
        // character has gaps of 2 and 6, so its right edge moves to column 13; if the right gap is
        // already the smaller one, the column stays.
        QCOMPARE(DotPattern::Size - 1 - to.right, std::min(from.left, DotPattern::Size - 1 - from.right));
        // The gap below becomes the gap above: a lowest dot in row 14 leaves one free row, so the
        // moved character starts in row 1.
        QCOMPARE(to.top, DotPattern::Size - 1 - from.bottom);
        QCOMPARE(vertical.count(), drawn.count());
        // The sums are twice the vertical centre, which avoids rounding when halving.
        QVERIFY2(to.top + to.bottom <= from.top + from.bottom, "no lower");
    }

    // Vertical forms change only their own characters.
    void otherCharactersKeepTheirForm_data()
    {
        QTest::addColumn<QString>("text");
        // Large ヤ and や stand against the small forms that do move. The round bracket, arrow and
        // long vowel are turned with or without vertical forms, so the flag must not turn them a
        // second time.
        for (const char* text : {"駅", "（", "→", "ー", "ヤ", "や", "AB"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void otherCharactersKeepTheirForm()
    {
        QFETCH(QString, text);
        DotGlyph glyph;
        QCOMPARE(glyph.render(text, 0, false, true), glyph.render(text, 0, false));
    }

    void equalsBecomesTwoBars()
    {
        DotGlyph glyph;
        const DotPattern dots = glyph.render(QStringLiteral("＝"), 0, false);
        int bars = 0;
        // Counts the columns where a bar starts, meaning lit with an unlit column to the left, so
        // a bar two columns wide counts once. The test for column 0 comes first and keeps column
        // -1 from being read.
        for (int col = 0; col < DotPattern::Size; ++col)
            bars += columnLit(dots, col) && (col == 0 || !columnLit(dots, col - 1));
        QCOMPARE(bars, 2);
        QVERIFY(boundingBox(dots).height() > boundingBox(dots).width());
    }

    void stopsMoveToUpperRight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("full stop") << QStringLiteral("。");
        QTest::newRow("comma") << QStringLiteral("、");
    }
    void stopsMoveToUpperRight()
    {
        QFETCH(QString, text);
        DotGlyph glyph;
        const Box box = boundingBox(glyph.render(text, 0, false));
        // Needed before the quarter check, which a blank pattern would pass with its starting
        // edges, left at Size and bottom at -1.
        QVERIFY(box.width() > 0);
        QVERIFY2(box.left >= 8 && box.bottom < 8, "inside the upper-right quarter");
    }

    void shiftedKanjiUnderRuleZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("申") << QStringLiteral("申");
        QTest::newRow("山") << QStringLiteral("山");
    }
    // Rule 2 also draws kanji in Gothic, so the two patterns differ in position alone: rule 0 is
    // rule 2 moved one column to the right. The loop stops one column early because the last
    // column has no target, and column 0 must be left empty.
    void shiftedKanjiUnderRuleZero()
    {
        QFETCH(QString, text);
        DotGlyph glyph;
        const DotPattern rule0 = glyph.render(text, 0, false);
        const DotPattern rule2 = glyph.render(text, 2, false);
        QVERIFY(!rule2.lit(DotPattern::Size - 1, 0));
        for (int col = 0; col + 1 < DotPattern::Size; ++col)
            for (int row = 0; row < DotPattern::Size; ++row)
                QCOMPARE(rule0.lit(col + 1, row), rule2.lit(col, row));
        for (int row = 0; row < DotPattern::Size; ++row)
            QVERIFY(!rule0.lit(0, row));
    }

    void twoHalfWidthLettersSideBySide()
    {
        DotGlyph glyph;
        const DotPattern both = glyph.render(QStringLiteral("AB"), 0, false);
        const DotPattern a = glyph.render(QStringLiteral("A"), 0, false);
        // A single letter keeps to the left eight columns, so whatever is lit from column 8 on in
        // the pair comes from the second letter.
        QVERIFY(boundingBox(a).right < 8);
        bool rightHalf = false;
        for (int col = 8; col < DotPattern::Size; ++col)
            rightHalf |= columnLit(both, col);
        QVERIFY(rightHalf);
    }

    void boldAddsWeight()
    {
        DotGlyph glyph;
        QVERIFY(glyph.render(QStringLiteral("系"), 0, true).count()
                > glyph.render(QStringLiteral("系"), 0, false).count());
    }

    // A replacement character stands for bytes that could not be decoded. It adds no dots, and the
    // readable letter beside it is drawn as if alone.
    void brokenBytePairDrawsTheRest()
    {
        DotGlyph glyph;
        const QString replacement{QChar(QChar::ReplacementCharacter)};
        QVERIFY(glyph.render(replacement, 0, false).isEmpty());
        QCOMPARE(glyph.render(QStringLiteral("a") + replacement, 0, false),
                 glyph.render(QStringLiteral("a"), 0, false));
    }

    void emptyTextPaintsNothing()
    {
        DotGlyph glyph;
        // Fills the work area first, so the check for white below shows that an empty text clears
        // the previous drawing.
        glyph.render(QStringLiteral("系"), 0, false);
        const DotPattern dots = glyph.render(QString(), 0, false);
        QVERIFY(dots.isEmpty());
        QImage white(16, 16, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(glyph.workArea(), white);
        QImage canvas = greyCanvas();
        DotGlyph::paint(canvas, 2, 0, dots, Amber);
        QCOMPARE(canvas, greyCanvas());
    }

    void dotsAreAddedNeverRemoved()
    {
        DotGlyph glyph;
        const DotPattern first = glyph.render(QStringLiteral("系"), 0, false);
        const DotPattern second = glyph.render(QStringLiteral("統"), 0, false);
        QImage canvas = greyCanvas();
        // A pixel between the dots keeps its colour.
        canvas.setPixel(3, 1, qRgb(1, 2, 3));
        DotGlyph::paint(canvas, 2, 0, first, Amber);
        DotGlyph::paint(canvas, 2, 0, second, RGB(0, 255, 0));
        QCOMPARE(canvas.pixel(3, 1), qRgb(1, 2, 3));
        for (int col = 0; col < DotPattern::Size; ++col) {
            for (int row = 0; row < DotPattern::Size; ++row) {
                const QRgb pixel = canvas.pixel(2 + 2 * col, 2 * row);
                // The order of the cases follows the order of painting: where both patterns are
                // lit the later green wins, where only the first is lit amber remains, and
                // elsewhere the background shows.
                if (second.lit(col, row))
                    QCOMPARE(pixel, qRgb(0, 255, 0));
                else if (first.lit(col, row))
                    QCOMPARE(pixel, qRgb(255, 190, 0));
                else
                    QCOMPARE(pixel, toQColor(Grey).rgb());
            }
        }
    }

    void clippedAtTheCanvasEdge_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // With y = -20, pattern rows 0 to 9 fall above the canvas and row 10 lands on 0. With y =
        // 180, rows 0 to 5 fit, as row 6 would land on 192, the canvas height.
        QTest::newRow("above") << 2 << -20;
        QTest::newRow("below") << 2 << 180;
        // With x = -15, columns 0 to 7 are cut and column 8 lands on 1. With x = 20, column 8
        // lands on 36, the last pixel column, and the rest are cut.
        QTest::newRow("left") << -15 << 40;
        QTest::newRow("right") << 20 << 40;
        QTest::newRow("far away") << 1000 << -1000;
    }
    void clippedAtTheCanvasEdge()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        DotGlyph glyph;
        const DotPattern dots = glyph.render(QStringLiteral("■"), 0, false);
        QImage canvas = greyCanvas();
        DotGlyph::paint(canvas, x, y, dots, Amber);
        int expected = 0;
        for (int col = 0; col < DotPattern::Size; ++col)
            for (int row = 0; row < DotPattern::Size; ++row)
                expected += dots.lit(col, row)
                            && canvas.rect().contains(x + 2 * col, y + 2 * row);
        // Counting amber over the whole canvas also catches a dot that spills onto another row or
        // covers more than one pixel.
        int painted = 0;
        for (int py = 0; py < canvas.height(); ++py)
            for (int px = 0; px < canvas.width(); ++px)
                painted += canvas.pixel(px, py) == qRgb(255, 190, 0);
        QCOMPARE(painted, expected);
    }
};

// The class uses Q_OBJECT in a source file, so the generated moc code is included after it.
RUVANO_TEST(TestDotGlyph)
#include "tst_dotglyph.moc"
