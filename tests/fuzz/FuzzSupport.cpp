/*
 * Sets up the process state that the fuzz targets share, then turns raw input bytes into files or
 * fields for them. The scratch folder is a function-local static, created on first use, which
 * initialise() forces so that a failure aborts before any input runs. The box counter is raised by
 * the recorder installed there and is never reset between inputs.
 */
#include "FuzzSupport.h"

#include "base/widgets/Fonts.h"
#include "base/widgets/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace FuzzSupport {

namespace {
int shownBoxes = 0;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

void initialise(int* argc, char*** argv)
{
    // Set before QApplication is constructed, because Qt picks its platform plug-in then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The application lives for the whole fuzzing run and is never destroyed: the
    // fuzzer ends the process with exit(), after Qt's own statics are gone.
    new QApplication(*argc, *argv);
    Fonts::registerFaces();
    MessageBox::setRecorder([](const MessageBox::Shown& shown) {
        ++shownBoxes;
        return shown.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::No
                                                           : MessageBox::Answer::Ok;
    });
    if (!scratch().isValid())
        std::abort();
}

QString scratchDir()
{
    return scratch().path();
}

QString writeScratchFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = scratch().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

int messageBoxCount()
{
    return shownBoxes;
}

QList<QByteArray> splitFields(const std::uint8_t* data, std::size_t size, char separator,
                              int maxFields)
{
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QByteArray> fields = all.split(separator);
    // Folds surplus pieces back into the last field, separators included: "a,b,c,d" with maxFields
    // 3 gives "a", "b", "c,d". maxFields must be at least 1.
    while (fields.size() > maxFields) {
        fields[maxFields - 1] += separator + fields.takeAt(maxFields);
    }
    while (fields.size() < maxFields)
        fields.append(QByteArray());
    return fields;
}

} // namespace FuzzSupport
