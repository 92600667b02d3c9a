#pragma once
// The filters handed to the companion library's file chooser: (description, pattern)
// pairs in code page 932, each text followed by one NUL, with one more NUL at the end.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace ChooserFilters {

QByteArray make(const std::vector<std::pair<QString, QString>>& pairs);

QByteArray sound();        // wav, mp3, mid
QByteArray panelImage();   // bmp, gif, jpg
QByteArray plugin();       // *.4SP

} // namespace ChooserFilters
