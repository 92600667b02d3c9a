#pragma once
// A save that is killed between writing a new file and putting it in place leaves its
// temporary file ("ruvano.in4.XXXXXX", "90.hy3.XXXXXX") beside the file. Such files are
// removed the next time the file is used: the settings file at start, a route's files
// when the editor opens or saves them.
#include <QString>

namespace SaveLeftovers {

// Removes the regular files named path + "." + six letters and digits of mixed
// kinds (as a temporary name is made; "backup" is not one) that are older than a save
// could take, so that a save running at this moment is not touched.
// Returns how many were removed.
int removeStale(const QString& path);

} // namespace SaveLeftovers
