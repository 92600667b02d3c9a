#pragma once
// The tool window "自動運行": where the positions come from, the speed, 開始 and 停止,
// the ride's clock, the next stop and how far it is, and what the ride is waiting for.
// Its choices are kept in the run side file.
#include "ride/RideSettings.h"

#include <QWidget>
#include <optional>

class AutoRide;
class Clock;
class ClockTimer;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class RideConsole;

class RideWindow : public QWidget {
    Q_OBJECT
public:
    // The shown clock moves on the ride's clock.
    RideWindow(Clock& clock, AutoRide& ride, RideConsole& console, const QString& settingsPath,
               QWidget* parent = nullptr);

    // Shows the window, or brings it to the front.
    void showOrRaise();

private:
    void build();
    void showSettings(const RideSettings& s);
    RideSettings chosen() const;
    // The ride takes the window's choices, and the run file keeps them.
    void keepSettings();
    void saveSettings();
    void chooseTrackFile();
    // What the window shows at once when the ride changes; the rest on each refresh.
    struct Shown {
        int state = -1;
        QString message;
        std::optional<int> nextStop;
        bool operator==(const Shown&) const = default;
    };
    void rideChanged();
    Shown shownNow() const;
    void showState();
    QString clockText() const;
    QString nextStopText() const;

    AutoRide& m_ride;
    RideConsole& m_console;
    QString m_settingsPath;
    QRadioButton* m_timetable;
    QRadioButton* m_gpsd;
    QRadioButton* m_trackFile;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QComboBox* m_speed;
    QDoubleSpinBox* m_radius;
    QPushButton* m_start;
    QPushButton* m_stop;
    QLabel* m_state;
    QLabel* m_clock;
    QLabel* m_next;
    QLabel* m_message;
    ClockTimer* m_refresh;
    Shown m_shown;
};
