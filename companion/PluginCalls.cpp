// The ticket plug-in calls: every one reads the plug-in through the cache.
#include "companion/LVP4Res.h"

#include "companion/PluginCache.h"
#include "companion/TicketPainter.h"

#include "base/Cp932.h"

#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>

namespace LVP4Res {

namespace {

// Paths arrive as CP932 bytes and are decoded before the cache sees them. A null result becomes
// the 0 that the calls below return.
std::shared_ptr<const TicketPlugin> pluginAt(const QByteArray& path)
{
    return cachedPlugin(Cp932::toUnicode(path));
}

} // namespace

std::int32_t LV4_GetPlgInfo(const QByteArray& path, PlgInfo& info)
{
    // The shared pointer held here keeps the plug-in alive until the call ends, even if the cache
    // lets go of its own copy meanwhile.
    const std::shared_ptr<const TicketPlugin> plugin = pluginAt(path);
    if (!plugin)
        return 0;
    // Written only on success; when 0 is returned, the caller's info is left as it was.
    info = plugin->info();
    return 1;
}

std::int32_t LV4_SetPlgComment(const QByteArray& path, QPlainTextEdit* box)
{
    const std::shared_ptr<const TicketPlugin> plugin = pluginAt(path);
    if (!plugin || !box)
        return 0;
    box->setPlainText(plugin->comment());
    return 1;
}

std::int32_t LV4_SetCorpAddList(const QByteArray& path, QComboBox* list)
{
    const std::shared_ptr<const TicketPlugin> plugin = pluginAt(path);
    if (!plugin || !list)
        return 0;
    // This appends: entries already in the list stay, so a second call on the same list adds the
    // names again.
    list->addItems(plugin->companies());
    return 1;
}

std::int32_t LV4_DrawSeiriken(const QByteArray& path, QPainter* dc, const QByteArray& stopName,
                              const QByteArray& date, const QByteArray& time, std::int32_t route,
                              std::int16_t ticket, std::int16_t row, std::int16_t company)
{
    const std::shared_ptr<const TicketPlugin> plugin = pluginAt(path);
    if (!plugin || !dc || !dc->isActive())
        return 0;
    // The initialisers are positional and must follow the member order of TicketValues. The
    // company index becomes a name here, so the drawing code never sees the index.
    const TicketValues values{Cp932::toUnicode(stopName), Cp932::toUnicode(date),
                              Cp932::toUnicode(time), plugin->company(company),
                              route, ticket, row};
    drawTicket(*dc, *plugin, values);
    return 1;
}

} // namespace LVP4Res
