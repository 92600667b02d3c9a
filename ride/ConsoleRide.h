#pragma once
// The console as an automatic ride sees it: the set route and its row, and a press that
// clicks "送り" while the announcement list has an entry to come (its step flag steps
// the board) and "データ送り" otherwise, so that waits, sounds, the lamp test and remote
// commands queue with it as with the driver's hand.
#include "ride/RideConsole.h"

class OptionSettings;
class frmCtl;

class ConsoleRide : public RideConsole {
public:
    ConsoleRide(frmCtl& console, const OptionSettings& settings);

    bool routeIsSet() const override;
    int currentRow() const override;
    int rowCount() const override;
    QString fareFile() const override;
    QString stopName(int row) const override;
    void step(std::function<void(const QString& refusal)> done) override;

private:
    QString whyNot() const;

    frmCtl& m_console;
    const OptionSettings& m_settings;
};
