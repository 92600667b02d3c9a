// Tickets drawn through the plug-in bridge with arbitrary field values: stop name,
// date and time texts of any bytes, any route, ticket, row and company numbers, on
// the sample plug-ins and on one that puts every field into every kind of barcode.
#include "FuzzSupport.h"

#include "base/Cp932.h"
#include "companion/LVP4Res.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>

namespace {

// Every placeholder in texts, and every field in every barcode type.
const char* const EveryField =
    "ticket-plugin 1\n"
    "[info]\nPreviewWidth = 300\nPreviewHeight = 160\nCanDate = 1\nCanTime = 1\n"
    "CanRouteNumber = 1\nCanStopName = 1\nCanBarcode = 1\nCorpSwitch = 1\n"
    "[comment]\nfuzz\n"
    "[companies]\nA\nB\n"
    "[layout]\n"
    "text x=0 y=0 w=300 h=20 text=\"{stop}{date}{time}{company}\"\n"
    "text x=0 y=20 w=300 h=20 spacing=-50 text=\"{route:9}{ticket:9}{row:9}{year}{month:2}{day:2}\"\n"
    "text x=-100 y=40 w=100 h=20 size=500 bold=1 text=\"{hour:2}{minute:2}{second:2}{route}\"\n"
    "barcode x=0 y=60 w=300 h=30 type=codabar data=\"{stop}{route}{ticket}\"\n"
    "barcode x=0 y=90 w=300 h=30 type=code39 data=\"{date}{time}{row}\"\n"
    "barcode x=0 y=120 w=300 h=30 type=code128 data=\"{company}{stop}{route:9}\"\n";

QList<QByteArray> plugins;

QByteArray pluginPath(const QString& path)
{
    return Cp932::fromUnicode(path);
}

std::int32_t readInt32(const std::uint8_t* p)
{
    std::int32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::int16_t readInt16(const std::uint8_t* p)
{
    std::int16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins");
    for (const QString& name : QDir(samples).entryList({QStringLiteral("*.4SP")}, QDir::Files))
        plugins << pluginPath(QDir(samples).filePath(name));
    const QString own = FuzzSupport::writeScratchFile(
        QStringLiteral("every.4SP"), reinterpret_cast<const std::uint8_t*>(EveryField),
        std::strlen(EveryField));
    plugins << pluginPath(own);
    for (const QByteArray& path : plugins) {
        LVP4Res::PlgInfo info;
        if (LVP4Res::LV4_GetPlgInfo(path, info) == 0)
            std::abort(); // a seed plug-in no longer reads: the target would test nothing
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Eleven leading bytes: the plug-in, the route (32-bit), ticket, row and company
    // (16-bit each); then stop name, date and time separated by NUL bytes.
    if (size < 11)
        return 0;
    const QByteArray& path = plugins[data[0] % plugins.size()];
    const std::int32_t route = readInt32(data + 1);
    const std::int16_t ticket = readInt16(data + 5);
    const std::int16_t row = readInt16(data + 7);
    const std::int16_t company = readInt16(data + 9);
    const QList<QByteArray> texts = FuzzSupport::splitFields(data + 11, size - 11, '\0', 3);

    LVP4Res::PlgInfo info;
    LVP4Res::LV4_GetPlgInfo(path, info);
    QImage ticketImage(info.PreviewWidth, info.PreviewHeight, QImage::Format_RGB32);
    ticketImage.fill(Qt::white);
    QPainter painter(&ticketImage);
    if (LVP4Res::LV4_DrawSeiriken(path, &painter, texts[0], texts[1], texts[2], route, ticket,
                                  row, company) == 0)
        std::abort();
    return 0;
}
