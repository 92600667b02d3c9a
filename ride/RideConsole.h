#pragma once
// What an automatic ride needs of the console: the route that is set and where the
// board is on it, and a step that does what the driver's button does.
#include <QString>
#include <functional>

class RideConsole {
public:
    virtual ~RideConsole() = default;

    // A route has been set, so the board can step.
    virtual bool routeIsSet() const = 0;
    virtual int currentRow() const = 0;    // 0-based
    virtual int rowCount() const = 0;
    virtual QString fareFile() const = 0;  // the set route's .hy3
    virtual QString stopName(int row) const = 0;
    // One step forward; done runs once it and everything it set off has finished, with
    // false when the console took no step (its buttons are locked by display clear).
    virtual void step(std::function<void(bool taken)> done) = 0;
};
