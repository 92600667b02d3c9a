// Ticket plug-in files of any content, through the bridge calls that the options page
// and the presentation make: the file is refused, or its information, comment and
// company names are read and a ticket is drawn from its layout.
#include "FuzzSupport.h"

#include "base/Cp932.h"
#include "companion/LVP4Res.h"
#include "companion/TicketPlugin.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

#include <cstdlib>

namespace {
QPlainTextEdit* comment = nullptr;
QComboBox* companies = nullptr;
int fileNumber = 0;

void checkInfo(const LVP4Res::PlgInfo& info)
{
    using LVP4Res::TicketPlugin;
    if (info.PreviewWidth < 0 || info.PreviewWidth > TicketPlugin::MaxPreviewSize
        || info.PreviewHeight < 0 || info.PreviewHeight > TicketPlugin::MaxPreviewSize)
        std::abort();
}

void drawTicket(const QByteArray& path, const LVP4Res::PlgInfo& info)
{
    QImage ticket(qMax(1, info.PreviewWidth), qMax(1, info.PreviewHeight), QImage::Format_RGB32);
    ticket.fill(Qt::white);
    QPainter painter(&ticket);
    const std::int32_t drawn = LVP4Res::LV4_DrawSeiriken(
        path, &painter, Cp932::fromUnicode(QStringLiteral("市役所前")), "2024/02/05", "12:34:56",
        12, 3, 4, 0);
    if (drawn == 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    comment = new QPlainTextEdit;
    companies = new QComboBox;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A new name for every input, so that the plug-in cache never answers with an
    // earlier input written within the same millisecond.
    const QString file = FuzzSupport::writeScratchFile(
        QStringLiteral("p%1.4SP").arg(++fileNumber), data, size);
    const QByteArray path = Cp932::fromUnicode(file);
    LVP4Res::PlgInfo info;
    if (LVP4Res::LV4_GetPlgInfo(path, info) != 0) {
        checkInfo(info);
        LVP4Res::LV4_SetPlgComment(path, comment);
        companies->clear();
        LVP4Res::LV4_SetCorpAddList(path, companies);
        drawTicket(path, info);
    }
    QFile::remove(file);
    return 0;
}
