#pragma once
// What an automatic ride needs of whatever steps the board: the route that is set and
// where the board is on it, and one press forward as the driver's button would do it.
// The program gives the console; a renderer gives its own stepping.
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
    // One press forward; done runs once it and everything it set off has finished, with
    // an empty text, or at once with the reason no press could be made.
    virtual void step(std::function<void(const QString& refusal)> done) = 0;
};
