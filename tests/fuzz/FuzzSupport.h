#pragma once
// Shared set-up of the fuzz targets: one offscreen application for the whole run,
// message boxes answered without being shown, and a scratch folder for the files that
// the readers under test open.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// Creates the application (offscreen), registers the fonts and installs a message-box
// recorder that answers every box with its default button.
void initialise(int* argc, char*** argv);

// The scratch folder, created once and removed at exit.
QString scratchDir();

// Writes bytes to <scratchDir>/<name> and returns the full path.
QString writeScratchFile(const QString& name, const std::uint8_t* data, std::size_t size);

// Number of message boxes shown since the start.
int messageBoxCount();

// Splits a fuzz input into fields at each occurrence of a separator byte.
QList<QByteArray> splitFields(const std::uint8_t* data, std::size_t size, char separator,
                              int maxFields);

} // namespace FuzzSupport
