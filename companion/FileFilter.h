#pragma once
// Turns the chooser filter of the companion calls (NUL-separated description and
// pattern pairs, closed by one more NUL) into the name filters of a Qt file dialog.
#include "companion/LVP4Res.h"

#include <QStringList>

namespace LVP4Res {

// "Waveサウンド(*.wav)" + "*.wav" gives "Waveサウンド(*.wav)"; the patterns of a pair
// (separated by ';') all go into the parentheses. An empty filter gives no entries.
LVP4RES_API QStringList toNameFilters(const QByteArray& filter);

} // namespace LVP4Res
