#pragma once
// Facts about the running program: its name (the file name without extension, which
// is also the board's model number), its folder, and the one rule for each of the
// places it uses: its settings, its data, its caches and its private runtime files.
#include <QString>

namespace ProgramInfo {

QString programName();  // "ruvano" for build/bin/ruvano, and for its renderer build/bin/ruvano-render
QString programDir();   // folder of the program file
// The program that writes a ride to a video file: "<programName>-render" beside it.
QString renderProgramPath();
// The folder of the settings file and its side files: the program's folder when the
// program may write there and is not installed (the build tree, a portable copy),
// else the user's configuration folder $XDG_CONFIG_HOME/ruvano, created on demand.
// An installed program (<prefix>/bin beside <prefix>/share/ruvano) always uses the
// user's folder, root included.
QString settingsDir();
// settingsDir + "/" + programName + suffix, e.g. ".voice.ini" for the voice settings.
QString sideFilePath(const QString& suffix);
QString settingsFilePath(); // sideFilePath(".in4")
// The side file of the simulator "ruvano" itself, for the programs beside it that
// share its settings (the fare data editor speaks with the simulator's voice).
QString simulatorSideFilePath(const QString& suffix);
// Fonts, panel pictures and samples: data/ beside the program (build tree), else
// ../share/ruvano relative to the program (installed), else the source tree's data/.
QString dataDir();
// The user's cache folder $XDG_CACHE_HOME/ruvano, created on demand, owner-only (0700).
// Empty when another user owns it or a link stands in its place.
QString cacheDir();
// A folder only this user may enter: $XDG_RUNTIME_DIR, else one the platform makes
// with owner-only access, else "run" in cacheDir(); never one that another user made.
// Empty when none can be had.
QString runtimeDir();
// For a session that gives no XDG_RUNTIME_DIR (a console login, a container): sets it
// to runtimeDir() before Qt looks for one, which it would otherwise warn about on
// standard error at every start. Nothing when the session gives one.
void provideRuntimeDir();

} // namespace ProgramInfo
