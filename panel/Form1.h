#pragma once
// The board window: forty fare cells under printed ticket numbers, the stop-name strip,
// a hidden two-cell clock and the board picture, inside a frameless rounded window.
#include "base/Colors.h"
#include "base/Records.h"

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
    void DeleteRgn();                          // the outline belongs to the window
    void applyRoundedOutline();                // 12 x 12 corner ellipses

    // Text colour of the forty ticket-number labels.
    void setLabelsForeColor(OleColor color);

    // The double-click handler of the fare cells, for cell k (1..40).
    void Degit_DblClick(int k);
    // One clock tick: hours and minutes of the current time into the clock cells.
    void Timer1_Timer();

    // Where the built-in board picture is read from.
    static QString builtInPanelPath();
    // The colour beyond a picture smaller than the window.
    static constexpr OleColor BeyondPictureColor = RGB(192, 192, 192);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createFareCells();
    void createLabels();
    void createClock();
    void applyDigitRulesToAll(std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero);
    void restoreConsole();

    QImage m_picture;
    QPointer<QWidget> m_console;
    // Where the left button went down on the background, until the press moves far
    // enough to become a drag.
    std::optional<QPoint> m_pressAt;
    // Where the mouse took hold of the window, while it is dragged by hand (when the
    // window manager does not move windows itself).
    std::optional<QPoint> m_dragOffset;
};
