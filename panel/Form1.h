#pragma once
// The board window: forty fare cells under printed ticket numbers, the stop-name strip,
// a hidden two-cell clock and the board picture, inside a frameless rounded window.
#include "base/widgets/ColorConversion.h"
#include "base/Records.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

class BoardScaler;
class BoardSurface;
class Q_Degit;
class ChimeiCtl_A;
class QLabel;
class QTimer;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    std::array<Q_Degit*, 41> Degit{};          // 1..40 fare cells; [0] a hidden spare cell
    std::array<QLabel*, 41> lblSeiriNum{};     // 1..40; [0] a hidden spare label
    ChimeiCtl_A* ChimeiCtl = nullptr;
    std::array<Q_Degit*, 2> TimeDegit{};       // hours, minutes; hidden
    QTimer* Timer1 = nullptr;                  // clock tick, 1000 ms, stopped at start
    std::array<QImage, 3> imgRes;              // built-in pictures for OFF, ON1, ON2

    // The window's background, drawn at the top-left without scaling (grey beyond it).
    void setPicture(const QImage& picture);
    const QImage& picture() const;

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

    // Where the built-in board picture is read from.
    static QString builtInPanelPath();
    // The built-in picture lit from behind for backlight ON1 (1) or ON2 (2).
    static QString builtInLitPanelPath(int state);
    // The dark plate of the LED look, unlit (0) or lit for ON1 (1) or ON2 (2).
    static QString builtInDarkPanelPath(int state);
    // The colour beyond a picture smaller than the window.
    static constexpr OleColor BeyondPictureColor = RGB(192, 192, 192);

signals:
    // A close request (the window manager's close, Alt+F4) reached the board. The board
    // stays open for the whole run; whoever ends the run decides what to do.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void createFareCells();
    void createLabels();
    void createClock();
    void applyDigitRulesToAll(std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero);
    void applyView();
    void applyOutline();
    // The face's child under a window point (none on the face's background).
    QWidget* boardChildAt(QPointF windowPoint) const;
    void restoreConsole();

    BoardSurface* m_surface = nullptr;
    BoardScaler* m_scaler = nullptr;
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
