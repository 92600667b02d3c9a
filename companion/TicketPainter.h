#pragma once
// Draws a ticket plug-in's layout with the values of one ticket.
#include "companion/TicketPlugin.h"

class QPainter;

namespace LVP4Res {

void drawTicket(QPainter& painter, const TicketPlugin& plugin, const TicketValues& values);

} // namespace LVP4Res
