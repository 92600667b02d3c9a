/*
 * Draws a cell's text straight into the work area, whose height sets the font's pixel size.
 */
#include "stopname/OutlineFaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

bool OutlineFaces::draw(QImage& workArea, const QString& text, QPoint position, const QString& face,
                        bool bold)
{
    QFont font(face);
    font.setPixelSize(workArea.height());
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);

    QPainter painter(&workArea);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    // drawText places the baseline, so the ascent moves it down from the top-left corner.
    painter.drawText(position + QPoint(0, metrics.ascent()), text);
    return true;
}
