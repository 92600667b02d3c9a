#include "stopname/DotGlyph.h"

#include "base/Cp932.h"
#include "base/widgets/Fonts.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr std::int16_t FirstKanjiCode = -30561;      // 0x889F
constexpr std::int16_t FirstFullWidthAlnum = -32177; // 0x824F, full-width 0
constexpr std::int16_t LastFullWidthAlnum = -32102;  // 0x829A, full-width z

// Brackets, arrows and dashes whose vertical form is the horizontal one mirrored
// at the diagonal.
const QStringList& transposedTexts()
{
    static const QStringList texts = {
        QStringLiteral("（"), QStringLiteral("）"), QStringLiteral("『"), QStringLiteral("』"),
        QStringLiteral("〔"), QStringLiteral("〕"), QStringLiteral("「"), QStringLiteral("」"),
        QStringLiteral("［"), QStringLiteral("］"), QStringLiteral("＜"), QStringLiteral("＞"),
        QStringLiteral("｛"), QStringLiteral("｝"), QStringLiteral("〈"), QStringLiteral("〉"),
        QStringLiteral("《"), QStringLiteral("》"), QStringLiteral("【"), QStringLiteral("】"),
        QString(QChar(0xFF5E)) /* ～ */, QStringLiteral("＝"), QStringLiteral("→"),
        QStringLiteral("←"), QStringLiteral("⇒"), QStringLiteral("⇔"),
        QString(QChar(0xFF0D)) /* － */,
    };
    return texts;
}

// Brackets whose vertical form is the horizontal one turned a quarter clockwise.
const QStringList& turnedTexts()
{
    static const QStringList texts = {QStringLiteral("「"), QStringLiteral("」"), QStringLiteral("『"),
                                      QStringLiteral("』")};
    return texts;
}

// Characters that horizontal text sets in the lower-left corner of the cell and
// vertical text in the upper-right one.
bool isCornerCharacter(const QString& text)
{
    static const QString corner = QStringLiteral("ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ、。");
    return text.size() == 1 && corner.contains(text.at(0));
}

// The dots moved so that the ink keeps its distance from the cell's edges, but from
// the top edge instead of the bottom one, and from the right edge instead of the left
// one where that moves it right.
DotPattern movedToUpperRight(const DotPattern& dots)
{
    constexpr int last = DotPattern::Size - 1;
    int left = last, right = 0, top = last, bottom = 0;
    for (int col = 0; col < DotPattern::Size; ++col) {
        for (int row = 0; row < DotPattern::Size; ++row) {
            if (!dots.lit(col, row))
                continue;
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (dots.isEmpty())
        return dots;
    const int dx = std::max(0, (last - left) - right);
    const int dy = (last - bottom) - top;
    DotPattern moved;
    for (int col = left; col <= right; ++col)
        for (int row = top; row <= bottom; ++row)
            if (dots.lit(col, row))
                moved.light(col + dx, row + dy);
    return moved;
}

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace

DotGlyph::DotGlyph(QStringList bitmapFolders)
    : m_bitmaps(std::move(bitmapFolders))
    , m_picture3(DotPattern::Size, DotPattern::Size, QImage::Format_RGB32)
{
    m_picture3.fill(Qt::white);
}

DotGlyph::Drawing DotGlyph::classify(const QString& cellText, std::int16_t fontMode, bool verticalForms)
{
    // A byte pair that is not a whole character decodes to U+FFFD; the dot board has
    // no shape for it, so only the rest of the cell is drawn.
    QString text = cellText;
    text.remove(QChar(QChar::ReplacementCharacter));

    if (text == QStringLiteral("ー"))
        return {QStringLiteral("丨"), {0, 0}};
    if (text == QStringLiteral("申") || text == QStringLiteral("山"))
        return {text, {fontMode == 0 ? 1 : 0, 0}};
    if (verticalForms && turnedTexts().contains(text))
        return {text, {0, 0}, Turn::QuarterTurn};
    if (verticalForms && isCornerCharacter(text))
        return {text, {0, 0}, Turn::None, true};
    if (transposedTexts().contains(text))
        return {text, {0, 0}, Turn::Transposed};
    if (text == QStringLiteral("。") || text == QStringLiteral("、"))
        return {text, {10, -10}};
    return {text, {0, 0}};
}

std::int16_t DotGlyph::characterCode(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QByteArray bytes = Cp932::fromUnicode(text.left(text.at(0).isHighSurrogate() ? 2 : 1));
    if (bytes.isEmpty())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() < 2 || !isLeadByte(lead))
        return std::int16_t(lead);
    const auto trail = static_cast<unsigned char>(bytes[1]);
    return std::int16_t(lead * 256 + trail - 65536);
}

QString DotGlyph::faceFor(std::int16_t fontMode, std::int16_t code)
{
    switch (fontMode) {
    case 1:
        return Fonts::Mincho;
    case 2:
        return code < FirstKanjiCode ? Fonts::Mincho : Fonts::Gothic;
    case 3:
        return code < FirstKanjiCode ? Fonts::Gothic : Fonts::Mincho;
    case 4:
        return code >= FirstFullWidthAlnum && code <= LastFullWidthAlnum ? Fonts::Gothic
                                                                         : Fonts::Mincho;
    default:
        return Fonts::Gothic;
    }
}

DotPattern DotGlyph::render(const QString& cellText, std::int16_t fontMode, bool bold, bool verticalForms)
{
    m_picture3.fill(Qt::white);
    const Drawing drawing = classify(cellText, fontMode, verticalForms);
    if (drawing.text.isEmpty())
        return {};
    const QString face = faceFor(fontMode, characterCode(drawing.text));
    // The bitmap faces draw the cell when they have all its characters, the outline
    // faces otherwise.
    if (!m_bitmaps.draw(m_picture3, drawing.text, drawing.position, face, bold))
        m_outlines.draw(m_picture3, drawing.text, drawing.position, face, bold);
    const DotPattern dots = sample(drawing.turn);
    return drawing.toUpperRight ? movedToUpperRight(dots) : dots;
}

DotPattern DotGlyph::sample(Turn turn) const
{
    constexpr int last = DotPattern::Size - 1;
    DotPattern dots;
    for (int col = 0; col < DotPattern::Size; ++col) {
        for (int row = 0; row < DotPattern::Size; ++row) {
            if ((m_picture3.pixel(col, row) & 0xFFFFFFu) != 0)
                continue;
            switch (turn) {
            case Turn::None:
                dots.light(col, row);
                break;
            case Turn::Transposed:
                dots.light(row, col);
                break;
            case Turn::QuarterTurn:
                dots.light(last - row, col);
                break;
            }
        }
    }
    return dots;
}

void DotGlyph::paint(QImage& canvas, int x, int y, const DotPattern& dots, OleColor foreColor)
{
    const QRgb colour = toQColor(foreColor).rgb();
    for (int col = 0; col < DotPattern::Size; ++col) {
        for (int row = 0; row < DotPattern::Size; ++row) {
            const QPoint at(x + DotPitch * col, y + DotPitch * row);
            if (dots.lit(col, row) && canvas.rect().contains(at))
                canvas.setPixel(at, colour);
        }
    }
}
