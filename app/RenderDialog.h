#pragma once
// The board menu's "動画に書き出す...": the choices of `ruvano --render` in a dialog,
// then the ride rendered by the program started again with them (its own board, off
// the screen, on the saved settings), with a progress dialog whose キャンセル ends the
// video where it has got to, as Ctrl+C does.
#include "render/RenderOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class RenderDialog : public QDialog {
    Q_OBJECT
public:
    // route: the route on the board ("12-1"), or empty.
    RenderDialog(const QString& route, QWidget* parent = nullptr);

    // The choices as options, or the reason they do not make a ride.
    std::variant<RenderOptions, QString> options() const;

    // Asks for the choices and renders; returns once the render has ended.
    static void run(const QString& route, QWidget* parent);

private:
    void chooseOutput();
    void chooseTrack();

    QLineEdit* m_output;
    QLineEdit* m_route;
    QComboBox* m_size;
    QComboBox* m_fps;
    QComboBox* m_timing;
    QDoubleSpinBox* m_seconds;
    QLineEdit* m_track;
    QSpinBox* m_until;
    QCheckBox* m_alpha;
};
