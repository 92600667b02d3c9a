#pragma once
// Parsed plug-ins, kept per path until the file's size or modification time changes,
// so that drawing a ticket at every stop does not read the file again.
#include "companion/TicketPlugin.h"

#include <memory>

namespace LVP4Res {

// The plug-in at path, or null when the path names no readable, valid plug-in.
std::shared_ptr<const TicketPlugin> cachedPlugin(const QString& path);

} // namespace LVP4Res
