// Settings files (.in4) of any content. The plain record reads them or refuses them
// with its error, and a record read once writes and reads back unchanged. The whole
// start-up load then applies the same file to the board and the options dialog: an
// error box at most, never a crash.
#include "FuzzSupport.h"

#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"
#include "options/frmOption.h"
#include "options/mdlIniIo.h"
#include "panel/Form1.h"

#include <QBuffer>

#include <cstdlib>

namespace {
OptionSettings* settings = nullptr;
Form1* board = nullptr;
frmOption* options = nullptr;

QByteArray bytesOf(const SettingsFile& file)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    file.write(buffer);
    return buffer.data();
}

bool readRecord(QByteArray bytes, SettingsFile& file)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        file.read(buffer);
    } catch (const CodedError&) {
        return false;
    }
    return true;
}

// What was read once is in the program's own form: writing it and reading it back
// gives the same bytes again.
void checkRecord(const std::uint8_t* data, std::size_t size)
{
    SettingsFile first;
    if (!readRecord(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), first))
        return;
    const QByteArray written = bytesOf(first);
    SettingsFile second;
    if (!readRecord(written, second) || bytesOf(second) != written)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    settings = new OptionSettings;
    board = new Form1;
    options = new frmOption(*settings, *board);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkRecord(data, size);

    *settings = OptionSettings();
    options->loadSettings();
    const QString path = FuzzSupport::writeScratchFile(QStringLiteral("ruvano.in4"), data, size);
    mdlIniIo::LoadIni(*options, path);
    return 0;
}
