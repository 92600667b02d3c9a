#pragma once
// The automatic ride as the program carries it: the ride on the console, its window
// "自動運行", F5 on the given windows to open it, and its remote commands.
#include "ride/RideRemote.h"

#include <QObject>
#include <memory>
#include <vector>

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
    RideTool(Clock& clock, frmCtl& console, const OptionSettings& settings, const QString& runFile,
             const std::vector<QWidget*>& windowsWithKey);
    ~RideTool() override;

    void showWindow();
    AutoRide& ride() { return *m_ride; }
    RideWindow& window() { return *m_window; }
    RideRemote::Reply remote(const QString& arguments);

private:
    std::unique_ptr<ConsoleRide> m_console;
    std::unique_ptr<AutoRide> m_ride;
    std::unique_ptr<RideWindow> m_window;
};
