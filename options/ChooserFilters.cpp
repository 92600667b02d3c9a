/*
 * Builds the filter texts of the file choosers as single byte strings. Each named list goes
 * through make(), the one place that knows the layout.
 */
#include "options/ChooserFilters.h"

#include "base/Cp932.h"

namespace ChooserFilters {

QByteArray make(const std::vector<std::pair<QString, QString>>& pairs)
{
    QByteArray filter;
    for (const auto& [description, pattern] : pairs) {
        filter += Cp932::fromUnicode(description);
        // Appended as a char; as a string literal the NUL would end the text and add nothing.
        filter += '\0';
        filter += Cp932::fromUnicode(pattern);
        filter += '\0';
    }
    // After the last pattern's own NUL this makes two in a row, which ends the list.
    filter += '\0';
    return filter;
}

QByteArray sound()
{
    return make({{QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
                 {QStringLiteral("MP3サウンド(*.mp3)"), QStringLiteral("*.mp3")},
                 {QStringLiteral("MIDIシーケンス(*.mid)"), QStringLiteral("*.mid")}});
}

QByteArray panelImage()
{
    return make({{QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
                 {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
                 {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}});
}

QByteArray plugin()
{
    return make({{QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")}});
}

} // namespace ChooserFilters
