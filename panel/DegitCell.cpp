#include "panel/DegitCell.h"

#include "base/widgets/Fonts.h"
#include "panel/DegitRules.h"

#include <QFontMetrics>
#include <QFontMetricsF>

namespace {

constexpr int ScreenDpi = 96;
constexpr int PointsPerInch = 72;

} // namespace

DegitCell::DegitCell(QObject* parent)
    : QObject(parent)
    , m_value(QStringLiteral("0"))
{
    // A new cell has the size of the default four positions; a layout sets its own.
    m_size = QSize(4 * sizeClass(0).pitch, sizeClass(0).height);
    fontChanged();
    Redraw(); // with no positions yet this only clears the cell
    m_keta = 4;
    m_value = Variant(0);
}

DegitCell::SizeClass DegitCell::sizeClass(std::int16_t degitSize)
{
    switch (degitSize) {
    case 1: return {24, 17, 26};
    case 2: return {27, 19, 29};
    case 3: return {14, 11, 15};
    default: return {18, 13, 20};
    }
}

QString DegitCell::faceFor(std::int16_t degitStyle)
{
    switch (degitStyle) {
    case 1: return Fonts::DegitB;
    case 2: return Fonts::DegitC;
    default: return Fonts::DegitA;
    }
}

QFont DegitCell::segmentFont(std::int16_t degitStyle, std::int16_t degitSize)
{
    const SizeClass size = sizeClass(degitSize);
    QFont font(faceFor(degitStyle));
    font.setPixelSize(qRound(double(size.points) * ScreenDpi / PointsPerInch));
    font.setBold(true);
    font.setStyleStrategy(QFont::NoFontMerging);
    // The faces give every character the advance of "8"; the spacing below makes that
    // advance exactly one position of the cell at this size, so lit characters land on
    // the unlit pattern whatever the size class.
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('8'));
    font.setLetterSpacing(QFont::AbsoluteSpacing, size.pitch - advance);
    return font;
}

// --- properties -------------------------------------------------------------------

void DegitCell::setBaseForeColor(OleColor c)
{
    m_baseForeColor = c;
    Redraw();
}

void DegitCell::setDegitForeColor(OleColor c)
{
    m_degitForeColor = c;
    Redraw();
}

void DegitCell::setBackColor(OleColor c)
{
    m_backColor = c;
    Redraw();
}

void DegitCell::setKeta(std::int16_t k)
{
    m_keta = DegitRules::correctKeta(k);
    resizeToCells();
    Redraw();
}

void DegitCell::setDegitSize(std::int16_t s)
{
    m_degitSize = DegitRules::correctDegitSize(s);
    fontChanged();
    resizeToCells();
    Redraw();
}

void DegitCell::setDegitStyle(std::int16_t s)
{
    m_degitStyle = s;
    fontChanged();
    Redraw();
}

void DegitCell::setValue(const Variant& v)
{
    m_value = v;
    Redraw();
}

void DegitCell::setFillZero(std::int16_t f)
{
    m_fillZero = DegitRules::correctFillZero(f, m_keta); // shows from the next repaint on
}

void DegitCell::setZeroMode(std::int16_t z)
{
    m_zeroMode = DegitRules::correctZeroMode(z);
}

void DegitCell::setShift(std::int16_t s)
{
    m_shift = DegitRules::correctShift(s, m_keta);
}

void DegitCell::applyStored(const StoredProperties& stored)
{
    m_baseForeColor = stored.BaseForeColor.value_or(m_baseForeColor);
    m_degitForeColor = stored.DegitForeColor.value_or(m_degitForeColor);
    m_backColor = stored.BackColor.value_or(m_backColor);
    m_keta = DegitRules::correctKeta(stored.Keta.value_or(m_keta));
    m_degitSize = DegitRules::correctDegitSize(stored.DegitSize.value_or(m_degitSize));
    m_degitStyle = stored.DegitStyle.value_or(m_degitStyle);
    m_value = stored.Value.value_or(m_value);
    m_fillZero = DegitRules::correctFillZero(stored.FillZero.value_or(m_fillZero), m_keta);
    m_zeroMode = DegitRules::correctZeroMode(stored.ZeroMode.value_or(m_zeroMode));
    m_shift = DegitRules::correctShift(stored.Shift.value_or(m_shift), m_keta);
    m_userSet = stored.UserSet.value_or(m_userSet);
    fontChanged();
}

// --- methods ----------------------------------------------------------------------

void DegitCell::ResetDegit(bool lampTest)
{
    const std::int16_t shift = m_shift;
    const std::int16_t zeroMode = m_zeroMode;
    const std::int16_t fillZero = m_fillZero;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    setValue(lampTest ? Variant(QString(m_keta, QLatin1Char('8'))) : Variant(QString()));
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

void DegitCell::takeDialogRules(std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero)
{
    m_zeroMode = zeroMode;
    m_shift = shift;
    m_fillZero = fillZero;
    Redraw();
}

void DegitCell::setSize(QSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit resized(size);
    emit changed(QRect(QPoint(0, 0), size));
}

// --- the kept picture ---------------------------------------------------------------

void DegitCell::fontChanged()
{
    m_font = segmentFont();
    m_fontAscent = QFontMetrics(m_font).ascent();
}

void DegitCell::resizeToCells()
{
    const SizeClass size = sizeClass(m_degitSize);
    setSize(QSize(m_keta * size.pitch, size.height));
}

int DegitCell::textWidth(const QString& text) const
{
    return qRound(QFontMetricsF(m_font).horizontalAdvance(text));
}

// A repaint fixes the look from the current properties; only what differs from the
// look before reaches the screen.
void DegitCell::Redraw()
{
    Look next;
    next.backColor = m_backColor;
    next.baseForeColor = m_baseForeColor;
    next.degitForeColor = m_degitForeColor;
    next.positions = m_keta;
    next.font = m_font;
    next.ascent = m_fontAscent;
    next.advance = sizeClass(m_degitSize).pitch;
    next.lit = DegitRules::shownText(m_value, m_zeroMode, m_fillZero, m_shift, m_keta);
    next.litWidth = textWidth(next.lit);
    if (next == m_look)
        return;
    const QRect area = changedPositions(next);
    m_look = next;
    emit changed(area);
}

// Where the picture changes from the current look to next: where only lit characters
// change in their places, those positions and a position either side (a character's
// ink reaches into its neighbours); the whole cell otherwise.
QRect DegitCell::changedPositions(const Look& next) const
{
    const QRect whole(QPoint(0, 0), m_size);
    Look same = next;
    same.lit = m_look.lit;
    same.litWidth = m_look.litWidth;
    if (!(same == m_look) || next.lit.size() != m_look.lit.size() || next.litWidth != m_look.litWidth)
        return whole;
    QRect changed;
    for (qsizetype i = 0; i < next.lit.size(); ++i) {
        if (next.lit[i] == m_look.lit[i])
            continue;
        const int left = m_size.width() - next.litWidth + int(i - 1) * next.advance;
        changed |= QRect(left, 0, 3 * next.advance, m_size.height());
    }
    return changed & whole;
}
