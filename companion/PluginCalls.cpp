// The ticket plug-in calls.
#include "companion/LVP4Res.h"

namespace LVP4Res {

std::int32_t LV4_GetPlgInfo(const QByteArray&, PlgInfo&)
{
    return 0;
}

std::int32_t LV4_SetPlgComment(const QByteArray&, QPlainTextEdit*)
{
    return 0;
}

std::int32_t LV4_SetCorpAddList(const QByteArray&, QComboBox*)
{
    return 0;
}

std::int32_t LV4_DrawSeiriken(const QByteArray&, QPainter*, const QByteArray&, const QByteArray&,
                              const QByteArray&, std::int32_t, std::int16_t, std::int16_t,
                              std::int16_t)
{
    return 0;
}

} // namespace LVP4Res
