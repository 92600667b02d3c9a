#pragma once
// What one ticket drawing may cost. Every plug-in within the file's limits draws in well
// under a frame: elements are drawn in order while they fit in the budget, and an element
// that would overrun it is left out (later, smaller ones are still drawn).
#include <QRect>
#include <QtGlobal>

namespace LVP4Res {

class DrawingBudget {
public:
    // Characters of all texts of one ticket, after the placeholders are filled in.
    static constexpr qsizetype MaxCharacters = 1024;
    // Barcodes encoded for one ticket.
    static constexpr int MaxBarcodes = 8;
    // Pixels painted for one ticket: each element counts the part of its area that lies
    // on the preview (a line its length times its width), whatever it covers.
    static constexpr qint64 MaxArea = 8'000'000;

    explicit DrawingBudget(const QRect& preview);

    // False once no text can be drawn any more, so that texts are not even filled in.
    bool hasCharacters() const { return m_characters < MaxCharacters; }

    // Each returns true and takes its share when the element fits in what is left.
    bool takeText(const QRect& rect, qsizetype characters);
    bool takeBarcode(const QRect& rect);
    bool takeBox(const QRect& rect);
    bool takeLine(const QPoint& from, const QPoint& to, int width);

private:
    bool takeArea(qint64 area);
    qint64 areaOnPreview(const QRect& rect) const;

    QRect m_preview;
    qsizetype m_characters = 0;
    int m_barcodes = 0;
    qint64 m_area = 0;
};

} // namespace LVP4Res
