#pragma once
// Turns one line of a plug-in's [layout] section into a drawing element.
#include "companion/TicketLayout.h"

namespace LVP4Res {

// Nothing when the line is not a valid element; error then says why.
std::optional<TicketElement> parseTicketElement(const QString& line, QString* error);

} // namespace LVP4Res
