#pragma once
// An entry of the route's announcement list, by the name the tape's module gives it.
#include "routedata/TapeEntry.h"

namespace mdlQ_Tape {

using TapeEntry = ::TapeEntry;

} // namespace mdlQ_Tape
