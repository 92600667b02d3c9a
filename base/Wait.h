#pragma once
// Waits that the program's rules demand (the lamp test, a sound played to its end).
// While waiting, no user input is handled, so no other command can start, but the
// windows keep painting and timers keep running. No busy loop: the thread sleeps in
// an event loop between events.
#include <functional>

namespace Wait {

// Blocks commands for ms milliseconds.
void pause(int ms);

// Blocks commands until done() is true, checking every pollMs milliseconds.
void until(const std::function<bool()>& done, int pollMs = 5);

// Handles the pending events once, user input included.
void processPendingEvents();

} // namespace Wait
