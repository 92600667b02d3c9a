#pragma once
// The stop-name strip: a vertical column of 16 x 16-dot characters that shows a name of
// up to six cells centred and scrolls a longer one upward in an endless loop.
#include "base/Clock.h"
#include "base/widgets/ColorConversion.h"
#include "stopname/ChimeiProperties.h"
#include "stopname/ChimeiScroll.h"
#include "stopname/DotGlyph.h"
#include "stopname/GlyphCache.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>

class ChimeiCtl_A : public QWidget {
    Q_OBJECT
public:
    explicit ChimeiCtl_A(QWidget* parent = nullptr);

    OleColor BackColor() const;
    void setBackColor(OleColor c);           // erases the canvas
    OleColor ForeColor() const;
    void setForeColor(OleColor c);           // later dots only
    std::int16_t Speed() const;              // 1/200 pixel per step
    void setSpeed(std::int16_t s);
    std::int32_t ScrollStartWait() const;    // ms
    void setScrollStartWait(std::int32_t ms);
    std::int16_t Mode() const;
    void setMode(std::int16_t m);
    std::int16_t Appearance() const;
    void setAppearance(std::int16_t a);
    std::int16_t FontMode() const;
    void setFontMode(std::int16_t m);
    bool FontBold() const;
    void setFontBold(bool on);
    // The brackets, small kana and stops of names drawn later in the forms of vertical
    // text; off by default, which keeps the forms mirrored at the diagonal.
    bool verticalForms() const { return verticalForms_; }
    void setVerticalForms(bool on) { verticalForms_ = on; }

    // Shows a name at once and returns; a long name scrolls on a timer.
    // The empty text clears the strip (a running scroll goes on, invisibly).
    void SetChimei(const QString& text);

    // The canvas (Picture1) and where it sits in the frame's client area.
    const QImage& canvas() const { return picture1_; }
    int canvasTop() const { return canvasTop_; }
    QRect clientRect() const;                // the frame's inside, in widget pixels
    ChimeiScroll::State scrollState() const { return scroll_.state(); }

    // The clock the scroll and its start wait run on: a real clock of the strip's own
    // until the program's is given. A running scroll starts over on the new clock.
    void setClock(Clock& clock);
    // Brings the scroll up to the clock's time; the frame timer calls it.
    void advanceScroll();

    QSize sizeHint() const override;

signals:
    // A property was set through its let operation.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays a cell's dots onto the canvas without repainting; false when it has none.
    bool drawCell(int x, int y, const QString& text);
    void clearCanvas();
    void resizeFrame(const QSize& size);
    void startScroll();
    void stopScroll();
    void scheduleTick();
    void showTop(int top);
    int borderWidth() const;
    // The canvas as round LEDs at a scale above one, kept until the canvas changes.
    const QImage& leds(qreal scale);
    ChimeiScroll::Track track() const;

    DotGlyph glyph_;                  // owns the work area Picture3
    GlyphCache cells_;                // the cells glyph_ has sampled
    QImage picture1_;                 // the canvas
    QImage leds_;                     // the canvas drawn as LEDs, in device pixels
    qint64 ledsCanvasKey_ = 0;
    qreal ledsScale_ = 1.0;
    QSize picture2_;                  // the frame's size
    int canvasTop_ = 0;
    OleColor backColor_ = ChimeiProperties::DefaultBackColor;
    OleColor foreColor_ = ChimeiProperties::DefaultForeColor;
    std::int16_t speed_ = ChimeiProperties::DefaultSpeed;
    std::int32_t scrollStartWait_ = ChimeiProperties::DefaultScrollStartWait;
    std::int16_t mode_ = ChimeiProperties::DefaultMode;
    std::int16_t appearance_ = ChimeiProperties::DefaultAppearance;
    std::int16_t fontMode_ = ChimeiProperties::DefaultFontMode;
    bool fontBold_ = ChimeiProperties::DefaultFontBold;
    bool verticalForms_ = false;

    ChimeiScroll scroll_;
    Clock ownClock_;
    Clock* clock_ = &ownClock_;
    std::unique_ptr<ClockTimer> tick_;
};
