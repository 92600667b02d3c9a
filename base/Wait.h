#pragma once
// Waits that the program's rules demand (the lamp test, a sound played to its end).
// While waiting, no user input is handled, so no other command can start, but the
// windows keep painting and timers keep running. No busy loop: the thread sleeps in
// an event loop between events.
#include <QtGlobal>
#include <functional>

class Clock;

namespace Wait {

// Blocks commands for ms milliseconds of the clock's time. On a driven clock the wait
// lasts until the clock is advanced past its end, or moves the time there at once when
// the clock advances on waits. The clock's holds are let go meanwhile.
void pause(Clock& clock, qint64 ms);

// Blocks commands until done() is true, checking every pollMs milliseconds of real
// time: for what happens outside the program's time (a sound device, a worker thread).
void until(const std::function<bool()>& done, int pollMs = 5);

// Handles the pending events once, user input included.
void processPendingEvents();

} // namespace Wait
