#pragma once
// The lines of the plug-in property list: what a ticket plug-in can print.
#include "companion/LVP4Res.h"

#include <QStringList>

namespace PluginProperties {

// Six lines, ten when the plug-in prints a barcode.
QStringList lines(const LVP4Res::PlgInfo& info);

} // namespace PluginProperties
