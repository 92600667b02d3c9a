#pragma once
// from-gtfs: lists the stop patterns of a GTFS-JP feed, or makes a route's fare data and
// announcement list from one of its trips. Returns the exit status.
#include "datatool/Arguments.h"

namespace DataTool {

int fromGtfs(const Arguments& arguments);

} // namespace DataTool
