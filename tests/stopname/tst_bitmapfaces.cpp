/*
 * Compares the 16 x 16 dot cells drawn for stop names with the bitmap font files themselves.
 * faceGlyphs() reads a face directly through FreeType, and its pattern is the expected result for
 * DotGlyph::render() and for the dots read back from the canvas of a ChimeiCtl_A. Where the bitmap
 * faces cannot serve, the expected result comes from a second DotGlyph with no font folders, which
 * draws from the outline faces alone. A separate table covers the conversion from code page 932 to
 * JIS codes. None of it runs unless the shnmk16 face is installed.
 */
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "base/widgets/Fonts.h"
#include "stopname/ChimeiCtl_A.h"
#include "stopname/ChimeiLayout.h"
#include "stopname/DotGlyph.h"
#include "stopname/JisCode.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

const QString FontFolder = QStringLiteral("/usr/share/fonts/X11/misc/");

// The JIS code of one character, from the EUC-JP form (each byte of a JIS X 0208 code
// with its high bit set; a half-width katakana after 0x8E; ASCII as it is).
unsigned eucJisCode(QChar c)
{
    // Goes by way of EUC-JP so that the expected glyph does not depend on JisCode, which is under
    // test itself. For 系 the bytes B7 CF lose their high bits and give 0x374F, the value the
    // jisCode() table expects too.
    QStringEncoder euc("EUC-JP");
    const QByteArray bytes = euc.encode(QString(c));
    // The cast matters because char may be signed: a byte such as 0xB7 would otherwise turn into a
    // huge unsigned number.
    const auto b = [&bytes](int i) { return unsigned(static_cast<unsigned char>(bytes[i])); };
    if (bytes.size() == 1)
        return b(0);
    if (b(0) == 0x8E)
        return b(1);
    return (b(0) & 0x7F) << 8 | (b(1) & 0x7F);
}

// A face file read straight with FreeType: the glyphs of text set side by side from
// offset, their tops on the face's ascent line, as a 16 x 16 pattern.
DotPattern faceGlyphs(const QString& stem, const QString& text, QPoint offset = {})
{
    // Returned empty when the library or the face cannot be opened. Callers check for that, so an
    // unreadable face fails the test instead of matching an empty cell.
    DotPattern dots;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return dots;
    const QByteArray path = QFile::encodeName(FontFolder + stem + QStringLiteral(".pcf.gz"));
    if (FT_New_Face(library, path.constData(), 0, &face) == 0) {
        // A bitmap face has fixed sizes only, so one is selected rather than scaled. The face's
        // first character map is then set, so that FT_Load_Char() takes the codes from
        // eucJisCode() and not Unicode.
        FT_Select_Size(face, 0);
        FT_Set_Charmap(face, face->charmaps[0]);
        // FreeType gives metrics in 1/64 pixel, hence the shift by 6 here and for the advance.
        const int ascent = int(face->size->metrics.ascender >> 6);
        int pen = offset.x();
        for (const QChar c : text) {
            if (FT_Load_Char(face, eucJisCode(c), FT_LOAD_DEFAULT) != 0)
                continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            for (int row = 0; row < int(bitmap.rows); ++row) {
                for (int col = 0; col < int(bitmap.width); ++col) {
                    const int x = pen + face->glyph->bitmap_left + col;
                    // bitmap_top counts upwards from the baseline while rows count downwards, so
                    // it is subtracted from the ascent to find the glyph's first row.
                    const int y = offset.y() + ascent - face->glyph->bitmap_top + row;
                    // One bit per dot, the leftmost in the highest bit: column 10 is in byte 1
                    // under the mask 0x80 >> 2 = 0x20. Rows are pitch bytes apart, which can be
                    // more than the width needs.
                    const bool on = bitmap.buffer[row * bitmap.pitch + col / 8] & (0x80 >> (col % 8));
                    // An offset can push dots over the edge of the cell, as with the moved full
                    // stop; those are dropped.
                    if (on && x >= 0 && x < DotPattern::Size && y >= 0 && y < DotPattern::Size)
                        dots.light(x, y);
                }
            }
            // Sets the second half-width character of a pair to the right of the first.
            pen += int(face->glyph->advance.x >> 6);
        }
        // The face belongs to the library and is released before it.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return dots;
}

// Mirrors at the main diagonal, swapping column and row: a dot at column 3, row 0 goes to column
// 0, row 3. An arrow pointing right thus points down, as vertical writing needs.
DotPattern transposed(const DotPattern& dots)
{
    DotPattern out;
    for (int col = 0; col < DotPattern::Size; ++col)
        for (int row = 0; row < DotPattern::Size; ++row)
            if (dots.lit(col, row))
                out.light(row, col);
    return out;
}

QByteArray picture(const DotPattern& dots)
{
    QByteArray text;
    for (int row = 0; row < DotPattern::Size; ++row) {
        // The line break comes before each row, so the picture can follow directly after a label
        // in a failure message.
        text += '\n';
        for (int col = 0; col < DotPattern::Size; ++col)
            text += dots.lit(col, row) ? '#' : '.';
    }
    return text;
}

bool facesInstalled()
{
    // Looks for one face only. If another is absent, its expected pattern stays empty and the test
    // using it fails.
    return QFile::exists(FontFolder + QStringLiteral("shnmk16.pcf.gz"));
}

} // namespace

class TestBitmapFaces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip at this point skips every test of the class, including those that need no bitmap
        // face.
        if (!facesInstalled())
            QSKIP("the 16-dot bitmap faces are not installed");
    }

    void cellIsTheFaceGlyph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontMode");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("faceText");   // what the face draws
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("turned");        // mirrored at the diagonal

        for (const QString k : {"系", "統", "設", "定", "県", "館", "駅", "停", "図", "書"})
            QTest::newRow(qPrintable(k)) << k << 0 << false << "shnmk16" << k << QPoint() << false;
        QTest::newRow("hiragana") << "の" << 0 << false << "shnmk16" << "の" << QPoint() << false;
        QTest::newRow("katakana") << "バ" << 0 << false << "shnmk16" << "バ" << QPoint() << false;
        QTest::newRow("full-width digit") << "７" << 0 << false << "shnmk16" << "７" << QPoint() << false;
        QTest::newRow("full-width letter") << "Ｂ" << 0 << false << "shnmk16" << "Ｂ" << QPoint() << false;
        QTest::newRow("half-width pair") << "JR" << 0 << false << "shnm8x16r" << "JR" << QPoint() << false;
        QTest::newRow("half-width kana pair") << "ﾊﾞ" << 0 << false << "shnm8x16r" << "ﾊﾞ" << QPoint() << false;
        // Brackets and arrows are turned for vertical writing, while the full stop below keeps its
        // shape and moves 10 dots right and 10 up, into the upper right of the cell.
        QTest::newRow("bracket, turned") << "「" << 0 << false << "shnmk16" << "「" << QPoint() << true;
        QTest::newRow("arrow, turned") << "→" << 0 << false << "shnmk16" << "→" << QPoint() << true;
        QTest::newRow("full stop, moved") << "。" << 0 << false << "shnmk16" << "。" << QPoint(10, -10) << false;
        // The shift by one column applies under font mode 0; under mode 2 the same character stays
        // in place.
        QTest::newRow("申, one column right") << "申" << 0 << false << "shnmk16" << "申" << QPoint(1, 0) << false;
        QTest::newRow("申, rule 2") << "申" << 2 << false << "shnmk16" << "申" << QPoint() << false;
        QTest::newRow("bold") << "館" << 0 << true << "shnmk16b" << "館" << QPoint() << false;
        QTest::newRow("mincho") << "館" << 1 << false << "shnmk16min" << "館" << QPoint() << false;
        QTest::newRow("bold mincho") << "館" << 1 << true << "shnmk16minb" << "館" << QPoint() << false;
        // Mode 2 mixes faces: kana come from shnmk16min, while 申 above comes from shnmk16.
        // Half-width characters keep their own face under mode 4 as well.
        QTest::newRow("kana under rule 2") << "の" << 2 << false << "shnmk16min" << "の" << QPoint() << false;
        QTest::newRow("bold half-width") << "JR" << 0 << true << "shnm8x16rb" << "JR" << QPoint() << false;
        QTest::newRow("half-width under mincho") << "A" << 4 << false << "shnm8x16r" << "A" << QPoint() << false;
    }
    void cellIsTheFaceGlyph()
    {
        QFETCH(QString, text);
        QFETCH(int, fontMode);
        QFETCH(bool, bold);
        QFETCH(QString, face);
        QFETCH(QString, faceText);
        QFETCH(QPoint, offset);
        QFETCH(bool, turned);

        DotPattern expected = faceGlyphs(face, faceText, offset);
        if (turned)
            expected = transposed(expected);
        // Without this check, a face that could not be read would match a cell that was drawn
        // blank.
        QVERIFY(!expected.isEmpty());
        DotGlyph glyph;
        const DotPattern dots = glyph.render(text, std::int16_t(fontMode), bold);
        QVERIFY2(dots == expected, picture(dots) + "\nexpected" + picture(expected));
    }

    // A name that mixes half-width and full-width characters reads on the strip, cell by
    // cell, as the faces draw its characters: a full-width character fills a cell,
    // half-width ones pair, and one left alone has a cell of its own.
    void mixedNamesReadAsTheFacesDrawThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("half-width kana, kanji") << "ﾊﾞｽ停前" << QStringList{"ﾊﾞ", "ｽ", "停", "前"};
        // A full-width character ends a pair that is still open, so the C stays alone in its cell.
        QTest::newRow("three letters, kanji") << "ABC駅" << QStringList{"AB", "C", "駅"};
        QTest::newRow("letter first") << "A駅前" << QStringList{"A", "駅", "前"};
        QTest::newRow("letter between") << "駅A前" << QStringList{"駅", "A", "前"};
        // Spaces pair like any other half-width character: nine characters make five cells.
        QTest::newRow("latin with spaces") << "JR Sta. 3" << QStringList{"JR", " S", "ta", ". ", "3"};
        // Pairs are counted from the start of the run with no regard to the voiced sound mark, so
        // ﾋ and its ﾞ end up in different cells here.
        QTest::newRow("odd half-width kana") << "ｼﾐﾝﾋﾞｮｳｲﾝ" << QStringList{"ｼﾐ", "ﾝﾋ", "ﾞｮ", "ｳｲ", "ﾝ"};
        QTest::newRow("digit, kanji") << "1番線" << QStringList{"1", "番", "線"};
        QTest::newRow("kana, letters, kana") << "バスAB前" << QStringList{"バ", "ス", "AB", "前"};
    }
    void mixedNamesReadAsTheFacesDrawThem()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, cells);
        ChimeiCtl_A strip;
        strip.SetChimei(name);
        const QImage& canvas = strip.canvas();
        // Any pixel that differs from the background counts as lit, so the colour of the dots does
        // not matter.
        const QRgb unlit = toQColor(strip.BackColor()).rgb();
        const ChimeiLayout::Placement place = ChimeiLayout::forCells(int(cells.size()), 0);
        for (int i = 0; i < cells.size(); ++i) {
            // Cells lie one pitch apart down the strip, so the third begins two pitches below the
            // first.
            const int top = place.firstTop + place.pitch * i;
            DotPattern read;
            // Turns the canvas back into a pattern by looking at one pixel per dot, in steps of
            // DotPitch from the cell's corner.
            for (int row = 0; row < DotPattern::Size; ++row)
                for (int col = 0; col < DotPattern::Size; ++col)
                    if (canvas.pixel(ChimeiLayout::CellLeft + DotGlyph::DotPitch * col, top + DotGlyph::DotPitch * row) != unlit)
                        read.light(col, row);
            // Two bytes alone do not mean full width, since a pair such as "AB" has two bytes as
            // well. Only a single character of two bytes is drawn from shnmk16.
            const bool fullWidth = Cp932::fromUnicode(cells[i]).size() == 2 && cells[i].size() == 1;
            const DotPattern expected = faceGlyphs(fullWidth ? QStringLiteral("shnmk16") : QStringLiteral("shnm8x16r"), cells[i]);
            QVERIFY(!expected.isEmpty());
            QVERIFY2(read == expected, qPrintable(cells[i]) + picture(read) + "\nexpected" + picture(expected));
        }
    }

    // Characters outside the bitmap faces' sets are drawn from the outline faces, the
    // cell as a whole.
    void missingCharactersFallBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("NEC row 13, circled digit") << "①";
        QTest::newRow("NEC row 13, corporation") << "㈱";
        QTest::newRow("IBM extension") << "髙";
        QTest::newRow("NEC-selected IBM extension") << "﨑";
        QTest::newRow("long vowel as its vertical stroke") << "ー";
        // The A does exist in the half-width face, but the cell is not split between sources: one
        // character without a bitmap sends both to the outlines.
        QTest::newRow("half-width beside a missing one") << "A" + QString(QChar(0x2160));   // Ⅰ
    }
    void missingCharactersFallBack()
    {
        QFETCH(QString, text);
        DotGlyph glyph;
        DotGlyph outlinesOnly{QStringList()};
        const DotPattern dots = glyph.render(text, 0, false);
        // Two blank cells would be equal too, so the cell must hold some dots before the
        // comparison means anything.
        QVERIFY(!dots.isEmpty());
        QVERIFY2(dots == outlinesOnly.render(text, 0, false), picture(dots));
    }

    // Gives the fallback tests their meaning: if both sources drew the same dots for 館, equality
    // with the outlines could not show which one was used.
    void bitmapsAreNotTheOutlines()
    {
        DotGlyph glyph;
        DotGlyph outlinesOnly{QStringList()};
        QVERIFY(glyph.render(QStringLiteral("館"), 0, false)
                != outlinesOnly.render(QStringLiteral("館"), 0, false));
    }

    // Without usable face files every cell comes from the outline faces.
    void unusableFacesFallBack_data()
    {
        QTest::addColumn<QString>("copiedAs");   // a file put where a face is looked for
        QTest::addColumn<QString>("realFace");   // copied from this installed face, or
        QTest::addColumn<QByteArray>("bytes");   // made of these bytes
        QTest::newRow("no files") << QString() << QString() << QByteArray();
        // The first two bytes are the gzip signature, so the file looks compressed but cannot be
        // unpacked into a font.
        QTest::newRow("broken file") << "shnmk16.pcf.gz" << QString() << QByteArray("\x1f\x8b not a font");
        QTest::newRow("empty file") << "shnmk16.pcf" << QString() << QByteArray();
        // A real face under the wrong name: it opens without error, yet it holds half-width
        // characters and must not be used for kanji. The next row does the same with a face of
        // another size.
        QTest::newRow("another character set") << "shnmk16.pcf.gz" << "shnm8x16r" << QByteArray();
        QTest::newRow("another size") << "shnmk16.pcf.gz" << "shnmk14" << QByteArray();
    }
    void unusableFacesFallBack()
    {
        QFETCH(QString, copiedAs);
        QFETCH(QString, realFace);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        if (!realFace.isEmpty()) {
            QVERIFY(QFile::copy(FontFolder + realFace + QStringLiteral(".pcf.gz"), folder.filePath(copiedAs)));
        } else if (!copiedAs.isEmpty()) {
            QFile file(folder.filePath(copiedAs));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Only the temporary folder is searched, so the installed faces cannot step in and hide a
        // failure to fall back.
        DotGlyph glyph{QStringList{folder.path()}};
        DotGlyph outlinesOnly{QStringList()};
        for (const QString text : {"館", "の"})
            QCOMPARE(glyph.render(text, 0, false), outlinesOnly.render(text, 0, false));
    }

    void jisCode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");   // -1: none
        // A lead byte covers two JIS rows, and trail bytes from 0x9F belong to the second. For 88
        // 9F the row is (0x88 - 0x81) * 2 + 0x21 + 1 = 0x30 and the column 0x9F - 0x7E = 0x21, so
        // 0x3021.
        QTest::newRow("first kanji") << QByteArray("\x88\x9f") << 0x3021;
        QTest::newRow("系") << QByteArray("\x8c\x6e") << 0x374F;
        // 0x7F is not used as a trail byte, so those from 0x80 to 0x9E are reduced by 0x20 instead
        // of 0x1F: 0x80 gives 0x60 and 0x9E gives 0x7E.
        QTest::newRow("trail 0x80") << QByteArray("\x81\x80") << 0x2160;
        QTest::newRow("trail 0x9e") << QByteArray("\x81\x9e") << 0x217E;
        // Lead bytes go on at 0xE0 after 0x9F, so 0x40 is taken off first: 0xA0 - 0x81 = 0x1F,
        // doubled and plus 0x21 gives row 0x5F.
        QTest::newRow("second block") << QByteArray("\xe0\x40") << 0x5F21;
        QTest::newRow("last row") << QByteArray("\xea\xa4") << 0x7426;
        QTest::newRow("ASCII") << QByteArray("A") << 0x41;
        QTest::newRow("half-width kana") << QByteArray("\xb1") << 0xB1;
        // The arithmetic alone would give 0x2D21, but JIS X 0208 assigns nothing in that row, so
        // no code may be returned.
        QTest::newRow("NEC row 13") << QByteArray("\x87\x40") << -1;
        QTest::newRow("NEC-selected IBM") << QByteArray("\xed\x40") << -1;
        QTest::newRow("IBM") << QByteArray("\xfa\x40") << -1;
        QTest::newRow("user-defined") << QByteArray("\xf0\x40") << -1;
        QTest::newRow("lone lead byte") << QByteArray("\x88") << -1;
        QTest::newRow("bad trail byte") << QByteArray("\x88\x7f") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void jisCode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        const std::optional<JisCode::Code> jis = JisCode::fromCp932(bytes);
        // Compared before the value is read, so a row with -1 passes only if there is no code at
        // all.
        QCOMPARE(jis.has_value(), code >= 0);
        if (jis)
            QCOMPARE(int(jis->value), code);
    }
};

RUVANO_TEST(TestBitmapFaces)
#include "tst_bitmapfaces.moc"
