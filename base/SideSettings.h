#pragma once
// Side settings files (INI files beside the settings file, read with QSettings): they are
// read and written only when they are regular files, and every number read from them is
// a finite value inside its range, so that a hand-edited "nan" or "inf" never reaches
// the program.
#include <QString>

class QSettings;

namespace SideSettings {

// The file may be read: it is a regular file (a missing file reads as no values).
bool mayRead(const QString& path);
// The file may be written: it is absent, or a regular file whose mode allows writing.
bool mayWrite(const QString& path);

// The number stored under key, clamped to [low, high]; fallback when it is missing,
// not a number, or not finite.
double number(const QSettings& file, const QString& key, double fallback, double low, double high);

} // namespace SideSettings
