#pragma once
// The settings of a first start (no settings file yet) made somewhere without fare
// data, such as the home folder an installed program starts in from the desktop menu:
// the folders and sounds of the bundled samples, filled in as ordinary settings that
// the options dialog shows and the exit saves. A start in a folder that holds fare
// data keeps the empty folder settings, which find that data where it lies.
#include <QString>

class OptionSettings;

namespace FirstStart {

// True when there is no settings file at settingsFile and workingDir holds no *.hy3.
bool wantsSamples(const QString& settingsFile, const QString& workingDir);
// Points the fare and announcement folders and the sounds at samplesDir.
void useSamples(OptionSettings& settings, const QString& samplesDir);

} // namespace FirstStart
