/*
 * Holds what the board shows and where each part lies, and announces changes in board coordinates.
 * Cells, clocks and strip report changes in their own coordinates; the constructor connects them
 * so that their areas are shifted to their place and passed on as changed(). The setters store
 * first and emit afterwards, so a directly connected listener already reads the new state.
 */
#include "panel/BoardModel.h"

#include "base/widgets/Fonts.h"

namespace {

constexpr int Columns = 8;
constexpr int Rows = 5;
constexpr std::array<int, Columns> CellLeft = {129, 185, 242, 298, 355, 411, 467, 524};
constexpr std::array<int, Rows> CellTop = {47, 86, 124, 163, 202};
constexpr std::array<int, Rows> LabelTop = {30, 67, 106, 145, 184};
// Labels have their own table because they do not line up exactly with the cells: the second label
// of the second row starts at 184, its cell at 185.
constexpr std::array<std::array<int, Columns>, Rows> LabelLeft = {{
    {129, 186, 240, 297, 355, 411, 467, 524},
    {129, 184, 240, 297, 354, 409, 465, 522},
    {129, 185, 240, 297, 355, 411, 467, 524},
    {129, 185, 241, 297, 355, 411, 467, 524},
    {129, 185, 241, 297, 355, 411, 467, 524},
}};
constexpr QSize CellSize(52, 20);
constexpr QSize LabelSize(52, 16);
constexpr std::array<QPoint, 2> ClockAt = {QPoint(363, 2), QPoint(390, 2)};
constexpr QSize ClockSize(26, 20);
constexpr qreal LabelPoints = 12.75;

// Cells count from 1, row by row: k = 8 is row 0, column 7, and k = 9 is row 1, column 0. For k =
// 0 the column would be -1, so callers check the range first.
int rowOf(int k) { return (k - 1) / Columns; }
int columnOf(int k) { return (k - 1) % Columns; }

QFont labelFont()
{
    QFont font(Fonts::LabelDigits);
    font.setPointSizeF(LabelPoints);
    font.setBold(true);
    return font;
}

QString fullWidthNumber(int n)
{
    QString text = QString::number(n);
    // Shifts each digit to its full-width form: '1' (0x31) becomes 0xFF11.
    for (QChar& c : text)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return text;
}

} // namespace

BoardModel::BoardModel(QObject* parent) : QObject(parent)
{
    // The model is the Qt parent of the cells and deletes them. Spare cell 0 is not watched, so
    // its changes are never announced.
    for (int k = 0; k <= CellCount; ++k) {
        m_cells[std::size_t(k)] = new DegitCell(this);
        m_labels[std::size_t(k)] = {fullWidthNumber(k), labelFont(), k != 0};
        if (k != 0)
            watchCell(*m_cells[std::size_t(k)], cellRect(k).topLeft(), false);
    }
    DegitCell::StoredProperties twoPositions;
    twoPositions.Keta = 2;
    for (int i = 0; i < 2; ++i) {
        m_clock[std::size_t(i)] = new DegitCell(this);
        m_clock[std::size_t(i)]->applyStored(twoPositions);
        m_clock[std::size_t(i)]->setSize(ClockSize);
        // Connected last, so the set-up above announces nothing.
        watchCell(*m_clock[std::size_t(i)], ClockAt[std::size_t(i)], true);
    }
    m_strip = new ChimeiStrip(this);
    connect(m_strip, &ChimeiStrip::changed, this,
            [this](const QRect& area) { emit changed(area.translated(stripAt())); });
}

void BoardModel::watchCell(DegitCell& cell, QPoint at, bool isClock)
{
    connect(&cell, &DegitCell::changed, this, [this, at, isClock](const QRect& area) {
        // m_clockShown is read when the signal arrives, not when connected. Changes to a hidden
        // clock are dropped; setClockShown announces the whole clock area when it appears.
        if (!isClock || m_clockShown)
            emit changed(area.translated(at));
    });
}

QRect BoardModel::cellRect(int k)
{
    // The spare and numbers out of range get a cell-sized place at the origin, which keeps the
    // tables from being read out of bounds.
    if (k < 1 || k > CellCount)
        return QRect(QPoint(0, 0), CellSize);
    return QRect(QPoint(CellLeft[std::size_t(columnOf(k))], CellTop[std::size_t(rowOf(k))]), CellSize);
}

QRect BoardModel::labelRect(int k)
{
    if (k < 1 || k > CellCount)
        return QRect(QPoint(0, 0), LabelSize);
    return QRect(QPoint(LabelLeft[std::size_t(rowOf(k))][std::size_t(columnOf(k))], LabelTop[std::size_t(rowOf(k))]),
                 LabelSize);
}

QRect BoardModel::clockRect(int i)
{
    return QRect(ClockAt.at(std::size_t(i)), ClockSize);
}

QPoint BoardModel::stripAt()
{
    return QPoint(32, 25);
}

void BoardModel::setClockShown(bool shown)
{
    if (shown == m_clockShown)
        return;
    m_clockShown = shown;
    // The union is 53 x 20 at (363, 2), including the one-pixel gap between hours and minutes.
    emit changed(clockRect(0) | clockRect(1));
}

void BoardModel::setLabelText(int k, const QString& text)
{
    // at() throws for a bad k before anything is stored or emitted.
    m_labels.at(std::size_t(k)).text = text;
    emit labelChanged(k);
    emit changed(labelRect(k));
}

void BoardModel::setLabelFace(int k, const QString& face)
{
    m_labels.at(std::size_t(k)).font.setFamily(face);
    emit labelChanged(k);
    emit changed(labelRect(k));
}

void BoardModel::setLabelVisible(int k, bool visible)
{
    m_labels.at(std::size_t(k)).visible = visible;
    emit labelChanged(k);
    emit changed(labelRect(k));
}

void BoardModel::setLabelColor(OleColor color)
{
    m_labelColor = color;
    emit labelColorChanged();
    // Starts as a null rectangle, which a union ignores. The result is one area of 447 x 170 at
    // (129, 30), so the cells between the labels are repainted too.
    QRect labels;
    for (int k = 1; k <= CellCount; ++k)
        labels |= labelRect(k);
    emit changed(labels);
}

void BoardModel::setBacklight(int state)
{
    // Choosing the same state again emits nothing. The picture is set separately, through
    // setPicture.
    if (state == m_backlight)
        return;
    m_backlight = state;
    emit backlightChanged(state);
}

void BoardModel::setPicture(const QImage& picture, const QString& file)
{
    m_picture = picture;
    // Stored along with the picture, so an omitted file name clears that of an earlier built-in
    // picture.
    m_pictureFile = file;
    emit changed(QRect(QPoint(0, 0), Size));
}

void BoardModel::setBuiltInPicture(int state, const QImage& picture, const QString& file)
{
    // Only stores the picture; one already on display stays until showBuiltInPicture is called.
    m_builtIn.at(std::size_t(state)) = {picture, file};
}

void BoardModel::showBuiltInPicture(int state)
{
    const BuiltIn& shown = m_builtIn.at(std::size_t(state));
    setPicture(shown.picture, shown.file);
}
