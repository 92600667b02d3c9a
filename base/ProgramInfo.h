#pragma once
// Facts about the running program: its name (the file name without extension, which
// is also the board's model number), its folder and where its data lies.
#include <QString>

namespace ProgramInfo {

QString programName();  // "ruvano" for build/bin/ruvano
QString programDir();   // folder of the program file
QString settingsDir();      // the folder of the settings file and its side files
// settingsDir + "/" + programName + suffix, e.g. ".voice.ini" for the voice settings.
QString sideFilePath(const QString& suffix);
QString settingsFilePath(); // sideFilePath(".in4")
// The side file of the simulator "ruvano" itself, for the programs beside it that
// share its settings (the fare data editor speaks with the simulator's voice).
QString simulatorSideFilePath(const QString& suffix);
QString dataDir();      // data/ beside the program, else the source tree's data/

} // namespace ProgramInfo
