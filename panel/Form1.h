#pragma once
// The board window: forty fare cells under printed ticket numbers, the stop-name strip,
// a hidden two-cell clock and the board picture, inside a frameless rounded window.
#include "base/Records.h"

#include <QImage>
#include <QWidget>
#include <array>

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
};
