#pragma once
// The faces the program names, mapped onto what is shipped in data/fonts or installed.
#include <QString>

namespace Fonts {

inline const QString Gothic = QStringLiteral("ＭＳ ゴシック");
inline const QString Mincho = QStringLiteral("ＭＳ 明朝");
inline const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString LabelDigits = QStringLiteral("ラピナ数字平体");
inline const QString DegitA = QStringLiteral("Q_DegitA");
inline const QString DegitB = QStringLiteral("Q_DegitB");
inline const QString DegitC = QStringLiteral("Q_DegitC");

// Registers every font file of data/fonts and the substitutions for the
// platform faces. Call once after the application object exists.
void registerFaces();

} // namespace Fonts
