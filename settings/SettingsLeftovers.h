#pragma once
// A save that is killed between writing the new settings file and putting it in place
// leaves its temporary file ("ruvano.in4.XXXXXX") beside the settings file. Such files
// are removed at the next start.
#include <QString>

namespace SettingsLeftovers {

// Removes the regular files named settingsPath + "." + six letters and digits of mixed
// kinds (as a temporary name is made; "backup" is not one) that are older than a save
// could take, so that a save running at this moment is not touched.
// Returns how many were removed.
int removeStale(const QString& settingsPath);

} // namespace SettingsLeftovers
