#pragma once
// Text from outside (open data) made fit for code page 932: every character that the
// code page lacks is replaced by its nearest common form, so that a name can still be
// stored and shown. Each replacement is handed back, for the caller to report.
#include <QString>
#include <vector>

namespace Cp932 {

struct Replacement {
    QString from; // the character as it was (one code point)
    QString to;   // what took its place
};

// The character's compatibility form where that fits (㉑ -> 21, ｶ stays), the code
// page's own form of a dash or a wave (U+2212 -> U+FF0D), a common form of a kanji
// variant (𠮷 -> 吉, 鷗 -> 鴎), else the geta mark 〓, the printer's mark for a missing
// character. Characters the code page has stay as they are.
QString nearestForm(const QString& text, std::vector<Replacement>* replaced = nullptr);

} // namespace Cp932
