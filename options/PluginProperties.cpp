/*
 * Turns what a plug-in reports about itself into display lines: first what it can print, then the
 * barcode details if it has them, and last the company switch.
 */
#include "options/PluginProperties.h"

namespace PluginProperties {

namespace {
QString verdict(bool able)
{
    return able ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
}

QStringList barcodeLines(const LVP4Res::PlgInfo& info)
{
    // A mode other than 1 is shown as route number plus direction flag.
    return {QStringLiteral("バーコード本数 ---> ") + QString::number(info.BarcodeCount),
            QStringLiteral("バーコード系統方式 ") +
                (info.BarcodeMode == 1 ? QStringLiteral("---> 連番式") : QStringLiteral("---> 系統番号＋往復フラグ")),
            QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(info.RouteMax),
            QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.StopRangeFrom) + QStringLiteral(" ～ ") +
                QString::number(info.StopRangeTo)};
}
} // namespace

QStringList lines(const LVP4Res::PlgInfo& info)
{
    // Only the exact value 1 counts as able; other non-zero values read as not able.
    QStringList list = {
        QStringLiteral("日付の印字 ") + verdict(info.CanDate == 1),
        QStringLiteral("時刻の印字 ") + verdict(info.CanTime == 1),
        QStringLiteral("系統番号の印字 ") + verdict(info.CanRouteNumber == 1),
        QStringLiteral("停名の印字 ") + verdict(info.CanStopName == 1),
        QStringLiteral("バーコード印字 ") + verdict(info.CanBarcode == 1),
    };
    if (info.CanBarcode == 1)
        list += barcodeLines(info);
    // Tested with > 0, as in SetPlgin() before it fills the company list.
    list += QStringLiteral("社名切り替え:") + verdict(info.CorpSwitch > 0);
    return list;
}

} // namespace PluginProperties
