#include "panel/Q_Degit.h"

#include "base/widgets/Fonts.h"
#include "base/widgets/PaintScale.h"
#include "companion/LVP4Res.h"
#include "panel/DegitRules.h"
#include "panel/DegitTiles.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>

#include <cmath>

namespace {

constexpr int ScreenDpi = 96;
constexpr int PointsPerInch = 72;

// A small number for each font a cell draws with, so that the pictures and widths kept
// for a font are found without comparing its long description.
int fontIdOf(const QFont& font)
{
    static QHash<QString, int> ids;
    const QString key = font.key();
    auto found = ids.constFind(key);
    if (found == ids.constEnd())
        found = ids.insert(key, int(ids.size()));
    return *found;
}

} // namespace

size_t qHash(const Q_Degit::GlyphKey& key, size_t seed)
{
    return qHashMulti(seed, key.font, key.colour, key.ratio, key.character);
}

Q_Degit::Q_Degit(QWidget* parent)
    : QWidget(parent)
    , m_value(QStringLiteral("0"))
{
    // A new cell has the size of the default four positions; a layout sets its own.
    resize(4 * sizeClass(0).pitch, sizeClass(0).height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fontChanged();
    Redraw(); // with no positions yet this only clears the cell
    ensurePicture();
    logicalPicture();
    m_keta = 4;
    m_value = Variant(0);
    invalidatePattern(); // drawn without positions above
}

Q_Degit::SizeClass Q_Degit::sizeClass(std::int16_t degitSize)
{
    switch (degitSize) {
    case 1: return {24, 17, 26};
    case 2: return {27, 19, 29};
    case 3: return {14, 11, 15};
    default: return {18, 13, 20};
    }
}

QString Q_Degit::faceFor(std::int16_t degitStyle)
{
    switch (degitStyle) {
    case 1: return Fonts::DegitB;
    case 2: return Fonts::DegitC;
    default: return Fonts::DegitA;
    }
}

QFont Q_Degit::segmentFont() const
{
    const SizeClass size = sizeClass(m_degitSize);
    QFont font(faceFor(m_degitStyle));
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

OleColor Q_Degit::BaseForeColor() const { return m_baseForeColor; }
OleColor Q_Degit::DegitForeColor() const { return m_degitForeColor; }
OleColor Q_Degit::BackColor() const { return m_backColor; }
std::int16_t Q_Degit::Keta() const { return m_keta; }
std::int16_t Q_Degit::DegitSize() const { return m_degitSize; }
std::int16_t Q_Degit::DegitStyle() const { return m_degitStyle; }
const Variant& Q_Degit::Value() const { return m_value; }
std::int16_t Q_Degit::FillZero() const { return m_fillZero; }
std::int16_t Q_Degit::ZeroMode() const { return m_zeroMode; }
std::int16_t Q_Degit::Shift() const { return m_shift; }
bool Q_Degit::UserSet() const { return m_userSet; }
const QImage& Q_Degit::picture() const
{
    ensurePicture();
    return logicalPicture();
}

void Q_Degit::setBaseForeColor(OleColor c)
{
    // The unlit pattern is drawn again only for a colour it was not drawn in.
    if (c != m_baseForeColor)
        invalidatePattern();
    m_baseForeColor = c;
    Redraw();
}

void Q_Degit::setDegitForeColor(OleColor c)
{
    m_degitForeColor = c;
    Redraw();
}

void Q_Degit::setBackColor(OleColor c)
{
    if (c != m_backColor)
        invalidatePattern();
    m_backColor = c;
    Redraw();
}

void Q_Degit::setKeta(std::int16_t k)
{
    m_keta = DegitRules::correctKeta(k);
    invalidatePattern();
    resizeToCells();
    Redraw();
}

void Q_Degit::setDegitSize(std::int16_t s)
{
    m_degitSize = DegitRules::correctDegitSize(s);
    fontChanged();
    resizeToCells();
    Redraw();
}

void Q_Degit::setDegitStyle(std::int16_t s)
{
    m_degitStyle = s;
    fontChanged();
    Redraw();
}

void Q_Degit::setValue(const Variant& v)
{
    m_value = v;
    // Against a picture still drawn from the current colours, positions and font, only
    // the characters that change need to reach the screen (at a zoom, drawing the cell
    // is the costly part); a value that shows the same characters changes nothing.
    if (!m_stale && !m_patternChanged) {
        const QString shown = DegitRules::shownText(m_value, m_zeroMode, m_fillZero, m_shift, m_keta);
        if (shown == m_lit)
            return;
        if (const QRect changed = changedInk(shown); !changed.isNull()) {
            m_stale = true;
            update(changed);
            return;
        }
    }
    Redraw();
}

// Where the picture changes when it shows text in place of the frozen text: the
// positions of the characters that differ, and wherever their ink, old or new, reaches
// beyond them, with a pixel of room for smoothing and rounding at a scale. Null when
// the characters do not keep their places.
QRect Q_Degit::changedInk(const QString& text) const
{
    if (text.size() != m_lit.size() || textWidth(text) != litWidth())
        return QRect();
    const int advance = sizeClass(m_degitSize).pitch;
    const int left = width() - litWidth();
    // A character's ink as drawn pixel for pixel, from the top-left of its position.
    const auto inkAtOne = [this](QChar c) {
        const Glyph& glyph = litGlyph(c, 1.0);
        return glyph.image.isNull() ? QRect() : QRect(glyph.offset, glyph.image.size()).adjusted(-1, -1, 1, 1);
    };
    QRect changed;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == m_lit[i])
            continue;
        const QPoint at(left + int(i) * advance, 0);
        changed |= QRect(at, QSize(advance, height())) | inkAtOne(text[i]).translated(at) | inkAtOne(m_lit[i]).translated(at);
    }
    return changed & rect();
}

void Q_Degit::setFillZero(std::int16_t f)
{
    ensurePicture(); // the rule shows from the next repaint on
    m_fillZero = DegitRules::correctFillZero(f, m_keta);
}

void Q_Degit::setZeroMode(std::int16_t z)
{
    ensurePicture(); // the rule shows from the next repaint on
    m_zeroMode = DegitRules::correctZeroMode(z);
}

void Q_Degit::setShift(std::int16_t s)
{
    ensurePicture(); // the rule shows from the next repaint on
    m_shift = DegitRules::correctShift(s, m_keta);
}

void Q_Degit::setUserSet(bool on)
{
    m_userSet = on;
}

void Q_Degit::applyStored(const StoredProperties& stored)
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
    invalidatePattern();
}

// --- methods ----------------------------------------------------------------------

void Q_Degit::ResetDegit(bool lampTest)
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

std::int32_t Q_Degit::ShowSetDlg()
{
    std::int16_t zeroMode = m_zeroMode;
    std::int16_t shift = m_shift;
    std::int16_t fillZero = m_fillZero;
    const std::int32_t result = LVP4Res::Call_dlg100(this, m_keta, zeroMode, shift, fillZero);
    ensurePicture();
    // The dialog's values are taken as they come back, without the setters' checks.
    m_zeroMode = zeroMode;
    m_shift = shift;
    m_fillZero = fillZero;
    Redraw();
    return result;
}

// --- drawing ----------------------------------------------------------------------

void Q_Degit::resizeToCells()
{
    const SizeClass size = sizeClass(m_degitSize);
    resize(m_keta * size.pitch, size.height);
}

void Q_Degit::Redraw()
{
    m_stale = true;
    update();
}

void Q_Degit::ensurePicture() const
{
    if (m_stale)
        drawPicture();
}

void Q_Degit::invalidatePattern() const
{
    m_pattern = QImage();
    m_scaledPattern = QImage();
    m_patternChanged = true;
}

void Q_Degit::fontChanged()
{
    m_font = segmentFont();
    m_fontAscent = QFontMetrics(m_font).ascent();
    m_fontId = fontIdOf(m_font);
    m_litWidth = -1;
    invalidatePattern();
}

void Q_Degit::drawPicture() const
{
    m_stale = false;
    m_patternChanged = false;
    m_lit = DegitRules::shownText(m_value, m_zeroMode, m_fillZero, m_shift, m_keta);
    m_litWidth = -1;
    // Drawn from the frozen text when first shown or read, at the scale shown.
    m_picture = QImage();
}

const QImage& Q_Degit::logicalPicture() const
{
    if (m_picture.isNull()) {
        if (m_pattern.size() != size())
            m_pattern = QImage();
        drawCells(m_picture, m_pattern);
    }
    return m_picture;
}

// Draws the unlit pattern (kept in pattern until the colours, positions or font
// change) and the frozen lit text over it into target, ratio device pixels per pixel.
void Q_Degit::drawCells(QImage& target, QImage& pattern) const
{
    if (pattern.isNull())
        pattern = drawPattern(1.0);
    target = pattern.copy();
    // Spaces light no segment: a value of only spaces shows the unlit pattern alone.
    if (m_lit.trimmed().isEmpty())
        return;
    QPainter painter(&target);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_degitForeColor));
    painter.drawText(QPointF(width() - litWidth(), -1 + m_fontAscent), m_lit);
}

// The background with the unlit "8" in every position, ratio device pixels per pixel.
QImage Q_Degit::drawPattern(qreal ratio) const
{
    QImage pattern((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    pattern.setDevicePixelRatio(ratio);
    pattern.fill(toQColor(m_backColor));
    QPainter painter(&pattern);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_baseForeColor));
    painter.drawText(QPointF(0, -1 + m_fontAscent), QString(m_keta, QLatin1Char('8')));
    return pattern;
}

int Q_Degit::litWidth() const
{
    // Kept until the frozen text or the font changes.
    if (m_litWidth < 0)
        m_litWidth = textWidth(m_lit);
    return m_litWidth;
}

int Q_Degit::textWidth(const QString& text) const
{
    // Shaping the text is the dearest part of a repaint; the widths are shared among
    // the cells, which show the same few texts over and over.
    static QHash<std::pair<int, QString>, int> widths;
    const std::pair<int, QString> key{m_fontId, text};
    auto found = widths.constFind(key);
    if (found == widths.constEnd()) {
        if (widths.size() > 4096)
            widths.clear();
        found = widths.insert(key, qRound(QFontMetricsF(m_font).horizontalAdvance(text)));
    }
    return *found;
}

namespace {

// The bounds of the pixels of a picture with any ink (alpha above zero).
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

} // namespace

// The frozen picture drawn natively at a scale above one: the unlit pattern at that
// scale with each lit character from a glyph drawn once per face, colour and scale
// (large glyphs are outlines to fill on every draw). Only the pixels of area are drawn:
// a change repaints just the characters it touches.
void Q_Degit::paintScaled(QPainter& painter, qreal scale, const QRect& area) const
{
    const QSize pixels = (QSizeF(size()) * scale).toSize();
    if (m_scaledPattern.devicePixelRatio() != scale || m_scaledPattern.size() != pixels) {
        m_scaledPattern = drawPattern(scale);
        const int width = tileWidth(scale);
        m_uniformPattern = width > 0 && DegitTiles::uniformColumns(m_scaledPattern, width, m_keta);
    }
    const QRect onPattern =
        QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale).toAlignedRect() & m_scaledPattern.rect();
    if (onPattern.isEmpty())
        return;
    PaintScale::DevicePixels device(painter, QPointF(0, 0), scale);
    if (!paintTiles(device, scale, onPattern))
        paintComposed(device, scale, onPattern);
}

// The device pixels of one position at a scale, where positions fall on whole device
// pixels and lit characters on the pattern's positions; 0 elsewhere.
int Q_Degit::tileWidth(qreal scale) const
{
    const int advance = sizeClass(m_degitSize).pitch;
    if (scale != std::floor(scale))
        return 0;
    return advance * int(scale);
}

// Copies one tile per position: the pattern where nothing is lit, the lit character's
// tile elsewhere. False, having drawn nothing, where the tiles would not show the
// same picture as composing it.
bool Q_Degit::paintTiles(PaintScale::DevicePixels& device, qreal scale, const QRect& onPattern) const
{
    const int width = tileWidth(scale);
    const int advance = sizeClass(m_degitSize).pitch;
    const int left = this->width() - litWidth();
    if (!m_uniformPattern || width == 0 || left < 0 || left % advance != 0 || left / advance + m_lit.size() > m_keta)
        return false;
    const int firstLit = left / advance;
    QVarLengthArray<QImage, 16> tiles(m_keta);
    for (qsizetype i = 0; i < m_lit.size(); ++i) {
        const Glyph& glyph = litGlyph(m_lit[i], scale);
        if (glyph.image.isNull())
            continue;
        if (!QRect(0, 0, width, m_scaledPattern.height()).contains(QRect(glyph.offset, glyph.image.size())))
            return false;
        const DegitTiles::Key key{m_fontId, m_degitForeColor, m_baseForeColor, m_backColor, scale, m_lit[i].unicode()};
        tiles[firstLit + i] = DegitTiles::tile(key, m_scaledPattern, width, glyph.image, glyph.offset);
    }
    for (int j = 0; j < m_keta; ++j) {
        const QRect column = QRect(j * width, 0, width, m_scaledPattern.height()) & onPattern;
        if (column.isEmpty())
            continue;
        if (tiles[j].isNull())
            device.draw(column.topLeft(), m_scaledPattern, column);
        else
            device.draw(column.topLeft(), tiles[j], column.translated(-j * width, 0));
    }
    // Beyond the positions (a cell laid out wider than them) only the background.
    if (const QRect rest = QRect(m_keta * width, 0, m_scaledPattern.width(), m_scaledPattern.height()) & onPattern;
        !rest.isEmpty())
        device.draw(rest.topLeft(), m_scaledPattern, rest);
    return true;
}

// Lays the pattern, then blends every lit character that reaches into it.
void Q_Degit::paintComposed(PaintScale::DevicePixels& device, qreal scale, const QRect& onPattern) const
{
    device.draw(onPattern.topLeft(), m_scaledPattern, onPattern);
    const qreal advance = sizeClass(m_degitSize).pitch;
    const int left = width() - litWidth();
    for (qsizetype i = 0; i < m_lit.size(); ++i) {
        const Glyph& glyph = litGlyph(m_lit[i], scale);
        const QPoint at = QPoint(qRound((left + i * advance) * scale), 0) + glyph.offset;
        if (!glyph.image.isNull() && QRect(at, glyph.image.size()).intersects(onPattern))
            device.draw(at, glyph.image);
    }
}

// One lit character at a scale, in device pixels: the picture of its ink and where
// that lies from the top-left of the character's position.
const Q_Degit::Glyph& Q_Degit::litGlyph(QChar c, qreal ratio) const
{
    static QHash<GlyphKey, Glyph> glyphs;
    const GlyphKey key{m_fontId, m_degitForeColor, ratio, c.unicode()};
    auto found = glyphs.constFind(key);
    if (found != glyphs.constEnd())
        return *found;
    if (glyphs.size() > 1024)
        glyphs.clear();
    const qreal baseline = -1 + m_fontAscent;
    const QRectF ink = QFontMetricsF(m_font).boundingRect(c).translated(0, baseline).adjusted(-1, -1, 1, 1);
    const QRect pixels = QRectF(ink.topLeft() * ratio, ink.size() * ratio).toAlignedRect();
    Glyph glyph{QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied), pixels.topLeft()};
    glyph.image.fill(Qt::transparent);
    QPainter painter(&glyph.image);
    painter.translate(-pixels.topLeft());
    painter.scale(ratio, ratio);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_degitForeColor));
    painter.drawText(QPointF(0, baseline), QString(c));
    painter.end();
    // Only the pixels with ink are kept: the rest would be drawn for nothing, over the
    // neighbouring characters too.
    const QRect inked = inkOf(glyph.image);
    glyph = inked.isEmpty() ? Glyph{} : Glyph{glyph.image.copy(inked), glyph.offset + inked.topLeft()};
    return *glyphs.insert(key, glyph);
}

void Q_Degit::paintEvent(QPaintEvent* event)
{
    ensurePicture();
    QPainter painter(this);
    const qreal scale = PaintScale::of(painter);
    if (PaintScale::isOne(scale))
        painter.drawImage(0, 0, logicalPicture());
    else
        paintScaled(painter, scale, event->rect());
}

void Q_Degit::resizeEvent(QResizeEvent*)
{
    // The kept picture grows with the window; new area shows the background colour.
    // (A picture not drawn yet is drawn at the new size when it is first needed.)
    ensurePicture();
    if (m_picture.isNull() || m_picture.size() == size())
        return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(toQColor(m_backColor));
    QPainter painter(&grown);
    painter.drawImage(0, 0, m_picture);
    painter.end();
    m_picture = grown;
}

void Q_Degit::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // a press on a cell never drags the board
}

void Q_Degit::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DblClick();
}
