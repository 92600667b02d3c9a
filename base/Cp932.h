#pragma once
// Conversion between Qt text and code page 932 (Shift_JIS with the Windows mapping:
// 0x8160 <-> U+FF5E, 0x817C <-> U+FF0D). Every byte string that leaves or enters the
// program goes through these two functions.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace Cp932 {

// Bytes that do not form a valid character become U+FFFD; never fails.
QString toUnicode(QByteArrayView bytes);
// The same text written into text, which keeps its storage when that is large enough
// and not shared.
void toUnicode(QByteArrayView bytes, QString& text);

// Characters without a code-page-932 form become '?'; the look-alikes below are written
// as the code-page-932 character they stand for.
QByteArray fromUnicode(const QString& text);

// Index (in UTF-16 units) of the first character without a code-page-932 form, or -1
// when every character has one. A look-alike has one.
qsizetype firstUnencodable(QStringView text);
// Every such index, in order.
QList<qsizetype> unencodable(QStringView text);

// Characters that input methods and other systems give for a code-page-932 one that
// looks the same: 〜 (U+301C) for ～, − (U+2212) for －, ‖ for ∥, — for ―, ¢ £ ¬ for
// ￠ ￡ ￢. Each one found in a text, with its index (UTF-16 units).
struct Lookalike {
    qsizetype index;
    QChar given;
    QChar written;
};
QList<Lookalike> lookalikes(QStringView text);
// The text with every look-alike replaced by its code-page-932 character.
QString withoutLookalikes(QString text);

// Length in bytes of the code-page-932 form of text.
qsizetype byteLength(const QString& text);

} // namespace Cp932
