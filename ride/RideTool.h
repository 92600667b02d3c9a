#pragma once
// The automatic ride as the program carries it: the ride on the console, its window
// "自動運行" (opened by OpenKey) and its remote commands.
#include "ride/RideRemote.h"

#include <QKeySequence>
#include <QObject>
#include <memory>

class AutoRide;
class Clock;
class ConsoleRide;
class OptionSettings;
class RideWindow;
class QWidget;
class frmCtl;

class RideTool : public QObject {
    Q_OBJECT
public:
    static inline const QKeySequence OpenKey{Qt::Key_F5};

    // runFile: the window's choices (RideSettings::filePathBeside the settings file).
    RideTool(Clock& clock, frmCtl& console, const OptionSettings& settings, const QString& runFile);
    ~RideTool() override;

    void showWindow();
    // OpenKey opens the window while window (a top-level window) is active.
    void addOpenKey(QWidget& window);
    AutoRide& ride() { return *m_ride; }
    // Made the first time it is needed, so that a start does not build it; it gives the
    // ride the choices kept in the run file.
    RideWindow& window();
    // "auto start|stop|speed N|status": what follows "auto".
    RideRemote::Reply remote(const QString& arguments);

private:
    std::unique_ptr<ConsoleRide> m_console;
    std::unique_ptr<AutoRide> m_ride;
    QString m_runFile;
    Clock& m_clock;
    std::unique_ptr<RideWindow> m_window;
};
