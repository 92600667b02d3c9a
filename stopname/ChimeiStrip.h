#pragma once
// The stop-name strip's state, free of any widget: its properties, the canvas of dots
// (Picture1) and where it sits in the frame, and the scroll of a long name, which runs
// on timers. Every change of what the strip shows is announced with the part of the
// strip it touches.
#include "base/Clock.h"
#include "base/Colors.h"
#include "stopname/ChimeiProperties.h"
#include "stopname/ChimeiScroll.h"
#include "stopname/DotGlyph.h"
#include "stopname/GlyphCache.h"

#include <QImage>
#include <QObject>
#include <cstdint>
#include <memory>

class ChimeiStrip : public QObject {
    Q_OBJECT
public:
    explicit ChimeiStrip(QObject* parent = nullptr);

    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor c);           // erases the canvas
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor c);           // later dots only
    std::int16_t Speed() const { return m_speed; }   // 1/200 pixel per step
    void setSpeed(std::int16_t s);
    std::int32_t ScrollStartWait() const { return m_scrollStartWait; }   // ms
    void setScrollStartWait(std::int32_t ms);
    std::int16_t Mode() const { return m_mode; }
    void setMode(std::int16_t m);
    std::int16_t Appearance() const { return m_appearance; }
    void setAppearance(std::int16_t a);
    std::int16_t FontMode() const { return m_fontMode; }
    void setFontMode(std::int16_t m);
    bool FontBold() const { return m_fontBold; }
    void setFontBold(bool on);

    // Shows a name at once and returns; a long name scrolls on a timer.
    // The empty text clears the strip (a running scroll goes on, invisibly).
    void SetChimei(const QString& text);
    // The brackets, small kana and stops of names drawn later in the forms of vertical
    // text; off by default, which keeps the forms mirrored at the diagonal.
    bool verticalForms() const { return m_verticalForms; }
    void setVerticalForms(bool on) { m_verticalForms = on; }

    // The canvas (Picture1) and where it sits in the frame's client area.
    const QImage& canvas() const { return m_picture1; }
    int canvasTop() const { return m_canvasTop; }
    QSize frameSize() const { return m_picture2; }
    QRect clientRect() const;                // the frame's inside, in strip pixels
    int borderWidth() const;
    ChimeiScroll::State scrollState() const { return m_scroll.state(); }

    // The clock the scroll and its start wait run on: a real clock of the strip's own
    // until the program's is given. A running scroll starts over on the new clock.
    void setClock(Clock& clock);
    // Brings the scroll up to the clock's time; the frame timer calls it.
    void advanceScroll();

signals:
    // A property was set through its let operation.
    void PropertyChanged(const QString& name);
    // What the strip shows changed within area (strip pixels).
    void changed(const QRect& area);
    void frameResized(QSize size);

private:
    // Lays a cell's dots onto the canvas without repainting; false when it has none.
    bool drawCell(int x, int y, const QString& text);
    void clearCanvas();
    void resizeFrame(const QSize& size);
    void startScroll();
    void stopScroll();
    void scheduleTick();
    void showTop(int top);
    // What a change of the canvas or of its place touches: the frame's inside and its
    // inner edge.
    QRect canvasArea() const;
    ChimeiScroll::Track track() const;

    DotGlyph m_glyph;                  // owns the work area Picture3
    GlyphCache m_cells;                // the cells m_glyph has sampled
    QImage m_picture1;                 // the canvas
    QSize m_picture2;                  // the frame's size
    int m_canvasTop = 0;
    OleColor m_backColor = ChimeiProperties::DefaultBackColor;
    OleColor m_foreColor = ChimeiProperties::DefaultForeColor;
    std::int16_t m_speed = ChimeiProperties::DefaultSpeed;
    std::int32_t m_scrollStartWait = ChimeiProperties::DefaultScrollStartWait;
    std::int16_t m_mode = ChimeiProperties::DefaultMode;
    std::int16_t m_appearance = ChimeiProperties::DefaultAppearance;
    std::int16_t m_fontMode = ChimeiProperties::DefaultFontMode;
    bool m_fontBold = ChimeiProperties::DefaultFontBold;
    bool m_verticalForms = false;

    ChimeiScroll m_scroll;
    Clock m_ownClock;
    Clock* m_clock = &m_ownClock;
    std::unique_ptr<ClockTimer> m_tick;
};
