/*
 * Puts a widget face on a ChimeiStrip, which holds all the properties, the canvas and the scroll
 * state. Each accessor passes straight through to the strip, so two views of one strip show the
 * same values and a change made through either reaches both. Changes come back by the strip's
 * signals, which the constructor connects to repainting, resizing and PropertyChanged.
 */
#pragma once
// The stop-name strip as a window: a view of a ChimeiStrip (its own, or the board's).
#include "base/widgets/ColorConversion.h"
#include "stopname/ChimeiStrip.h"
#include "stopname/StripPainter.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

class ChimeiCtl_A : public QWidget {
    Q_OBJECT
public:
    // A strip of its own, or a view of strip (which outlives the view).
    explicit ChimeiCtl_A(QWidget* parent = nullptr, ChimeiStrip* strip = nullptr);

    // Hands out the strip itself; changes made on it directly reach the view through the same
    // signals as those made by the setters below.
    ChimeiStrip& strip() { return *m_strip; }
    const ChimeiStrip& strip() const { return *m_strip; }

    OleColor BackColor() const { return m_strip->BackColor(); }
    void setBackColor(OleColor c) { m_strip->setBackColor(c); }
    OleColor ForeColor() const { return m_strip->ForeColor(); }
    void setForeColor(OleColor c) { m_strip->setForeColor(c); }
    std::int16_t Speed() const { return m_strip->Speed(); }
    void setSpeed(std::int16_t s) { m_strip->setSpeed(s); }
    std::int32_t ScrollStartWait() const { return m_strip->ScrollStartWait(); }
    void setScrollStartWait(std::int32_t ms) { m_strip->setScrollStartWait(ms); }
    std::int16_t Mode() const { return m_strip->Mode(); }
    void setMode(std::int16_t m) { m_strip->setMode(m); }
    std::int16_t Appearance() const { return m_strip->Appearance(); }
    void setAppearance(std::int16_t a) { m_strip->setAppearance(a); }
    std::int16_t FontMode() const { return m_strip->FontMode(); }
    void setFontMode(std::int16_t m) { m_strip->setFontMode(m); }
    bool FontBold() const { return m_strip->FontBold(); }
    void setFontBold(bool on) { m_strip->setFontBold(on); }

    void SetChimei(const QString& text) { m_strip->SetChimei(text); }
    bool verticalForms() const { return m_strip->verticalForms(); }
    void setVerticalForms(bool on) { m_strip->setVerticalForms(on); }

    const QImage& canvas() const { return m_strip->canvas(); }
    int canvasTop() const { return m_strip->canvasTop(); }
    QRect clientRect() const { return m_strip->clientRect(); }
    ChimeiScroll::State scrollState() const { return m_strip->scrollState(); }
    void setClock(Clock& clock) { m_strip->setClock(clock); }
    void advanceScroll() { m_strip->advanceScroll(); }

    // Follows the strip's current frame size, so a layout has to be told when that changes;
    // frameResized does this.
    QSize sizeHint() const override { return m_strip->frameSize(); }

signals:
    // A property was set through its let operation.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Answers the strip's signal of the same name; it changes only the widget and leaves the strip
    // alone.
    void frameResized(QSize size);

    // Becomes null if the strip is destroyed, yet the accessors dereference it without a test,
    // which is why a strip passed in has to outlive the view.
    QPointer<ChimeiStrip> m_strip;
    StripPainter m_painter;
};
