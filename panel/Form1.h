#pragma once
// The board window: forty fare cells under printed ticket numbers, the stop-name strip,
// a hidden two-cell clock and the board picture, inside a frameless rounded window.
#include "base/widgets/ColorConversion.h"
#include "base/Records.h"
#include "panel/BoardModel.h"
#include "panel/BoardRenderer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

class Q_Degit;
class ChimeiCtl_A;
class QLabel;
class QTimer;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    // What the board shows; callers change the board through it.
    BoardModel& model() { return *m_model; }
    const BoardModel& model() const { return *m_model; }

    // The views of the board's parts, by the names of their windows: fare cells 1..40
    // (0 a hidden spare), labels 1..40 (0 a hidden spare), the hidden clock's hours (0)
    // and minutes (1), and the strip.
    Q_Degit* Degit(int k) const { return m_degit.at(std::size_t(k)); }
    QLabel* lblSeiriNum(int k) const { return m_labels.at(std::size_t(k)); }
    Q_Degit* TimeDegit(int i) const { return m_clock.at(std::size_t(i)); }
    ChimeiCtl_A* ChimeiCtl() const { return m_chimei; }
    QTimer* Timer1 = nullptr;                  // clock tick, 1000 ms, stopped at start

    // The window's background, drawn at the top-left without scaling (grey beyond it).
    void setPicture(const QImage& picture) { m_model->setPicture(picture); }
    const QImage& picture() const { return m_model->picture(); }

    // The console that is disabled while the digit settings dialog is open.
    void setControlPanel(QWidget* console);

    void GetFormInfo(FormInfo& info) const;    // left, top in twips
    void SetFormInfo(const FormInfo& info);
    void applyRoundedOutline();                // 12 x 12 corner ellipses

    // The board at a zoom of 1 to 4 (other values are brought into that range): the
    // window is zoom times the board's size and everything on it is drawn natively at
    // that scale; the cells, labels and strip keep their logical geometry.
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // The board alone on the screen it is on, at the largest whole zoom that fits (or
    // the largest scale that fits), centred on black; off restores the zoomed window.
    void setFullScreen(bool on);
    bool fullScreen() const { return m_fullScreen; }
    // The full-screen scale for a screen of this size.
    static qreal fullScreenScale(QSize room);
    // Device pixels per board pixel at the moment (the zoom or the full-screen scale).
    qreal drawingScale() const;
    static constexpr int MaxZoom = 4;

    // Text colour of the forty ticket-number labels.
    void setLabelsForeColor(OleColor color);

    // The double-click handler of the fare cells, for cell k (1..40).
    void Degit_DblClick(int k);
    // One clock tick: hours and minutes of the current time into the clock cells.
    void Timer1_Timer();

    // The colour beyond a picture smaller than the window.
    static constexpr OleColor BeyondPictureColor = BoardModel::BeyondPictureColor;

    // Where the built-in board picture is read from.
    static QString builtInPanelPath();
    // The built-in picture as it looks unlit (0) and lit from behind for backlight ON1
    // (1) or ON2 (2): the unlit plate dimmer than the picture of the board model, the
    // plate and its printing brighter for each level.
    static QString builtInLitPanelPath(int state);
    // The dark plate of the LED look, unlit (0) or lit for ON1 (1) or ON2 (2).
    static QString builtInDarkPanelPath(int state);

signals:
    // A close request (the window manager's close, Alt+F4) reached the board. The board
    // stays open for the whole run; whoever ends the run decides what to do.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void createFareCells();
    void createLabels();
    void createClock();
    void showLabel(int k);
    void showLabelColor();
    void applyDigitRulesToAll(std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero);
    void applyView();
    void applyOutline();
    // Whether the board is drawn by the window at a scale (the views are hidden) rather
    // than by the views themselves.
    bool drawnScaled() const;
    // Where the board lies in the window, and the board point under a window point.
    QRectF boardRect() const;
    QPointF toBoard(QPointF windowPoint) const;
    void modelChanged(const QRect& area);
    void updateChanged();
    // Whether a board point lies on a cell, a shown label or the strip, and the fare
    // cell under it (0 for none).
    bool onBoardPart(QPointF boardPoint) const;
    int fareCellAt(QPointF boardPoint) const;
    void restoreConsole();

    BoardModel* m_model = nullptr;
    BoardRenderer m_renderer;
    QWidget* m_face = nullptr;    // the views at their places, shown at zoom 1
    std::array<Q_Degit*, 41> m_degit{};
    std::array<QLabel*, 41> m_labels{};
    std::array<Q_Degit*, 2> m_clock{};
    ChimeiCtl_A* m_chimei = nullptr;
    qreal m_scale = 1;            // device pixels per board pixel in the window
    QPointF m_offset;             // where the board's top-left lies in the window
    QRegion m_changed;            // board areas changed since the window last heard of them
    bool m_changeQueued = false;
    int m_zoom = 1;
    bool m_fullScreen = false;
    bool m_rounded = false;
    QPoint m_normalPos;       // where the window stands outside full screen
    QPointer<QWidget> m_console;
    // Where the left button went down on the background, until the press moves far
    // enough to become a drag.
    std::optional<QPoint> m_pressAt;
    // Where the mouse took hold of the window, while it is dragged by hand (when the
    // window manager does not move windows itself).
    std::optional<QPoint> m_dragOffset;
};
