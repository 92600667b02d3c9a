#pragma once
// The settings file: written once at exit, read once at start-up. The file lies beside
// the program (ProgramInfo::settingsFilePath()); tests pass their own path.
#include "base/ProgramInfo.h"

#include <QString>

class frmOption;
struct SettingsFile;

namespace mdlIniIo {

// Gathers the digit formats of Form1.Degit(1..40), the options (GetOptionInfo), the
// console (GetCtrlDataInfo) and the board (GetFormInfo), then writes the file. The
// previous file is replaced only by a completely written one; a failure shows
// "エラー Code:" with the number and "内容:" with the text.
void SaveIni(frmOption& options, const QString& path = ProgramInfo::settingsFilePath());

// Reads the file and restores the board's cells and strip colours, the options
// (SetOptionInfo), the console (SetCtrlDataInfo) and the board (SetFormInfo), then runs
// SetProp. A missing file is passed over silently; a file that cannot be read or holds
// a refused value stops loading at that point with the error box.
void LoadIni(frmOption& options, const QString& path = ProgramInfo::settingsFilePath());

// The two halves, for callers that want the record itself.
void gatherSettings(frmOption& options, SettingsFile& file);
void applySettings(frmOption& options, const SettingsFile& file);

} // namespace mdlIniIo
