/*
 * Rewrites text so that what code page 932 lacks is replaced by the closest thing it holds. Text
 * that already fits is returned at once; otherwise it is walked character by character, trying a
 * table of common forms, then Unicode's compatibility form, then a filler mark. Look-alikes count
 * as fitting in firstUnencodable, so they pass through unchanged.
 */
#include "base/Cp932Nearest.h"

#include "base/Cp932.h"

#include <QHash>

namespace Cp932 {

namespace {

// Characters whose common form is not their compatibility form.
const QHash<char32_t, QString>& commonForms()
{
    static const QHash<char32_t, QString> forms{
        // Punctuation the code page holds in another form.
        {U'\u2212', QStringLiteral("－")}, {U'\u301C', QStringLiteral("～")}, {U'\u2016', QStringLiteral("∥")},
        {U'\u2014', QStringLiteral("―")}, {U'\u2013', QStringLiteral("-")},  {U'\u00A2', QStringLiteral("￠")},
        {U'\u00A3', QStringLiteral("￡")}, {U'\u00AC', QStringLiteral("￢")}, {U'\u00A6', QStringLiteral("￤")},
        // Kanji variants met in names of places and people.
        {U'\U00020BB7', QStringLiteral("吉")}, {U'\U0002123D', QStringLiteral("土")},
        {U'\U0002363A', QStringLiteral("橋")}, {U'\U0002550E', QStringLiteral("崎")},
        {U'\u37E2', QStringLiteral("崎")},     {U'\u5D5C', QStringLiteral("崎")},
        {U'\u9DD7', QStringLiteral("鴎")},     {U'\u525D', QStringLiteral("剥")},
        {U'\u9830', QStringLiteral("頬")},     {U'\u5861', QStringLiteral("填")},
        {U'\u5C5B', QStringLiteral("屏")},     {U'\u9A52', QStringLiteral("騨")},
        {U'\u79B0', QStringLiteral("祢")},     {U'\u7E4B', QStringLiteral("繋")},
        {U'\u5DE2', QStringLiteral("巣")},     {U'\u6A6B', QStringLiteral("横")},
    };
    return forms;
}

bool fits(const QString& text)
{
    // Empty text has no unencodable character either, so it is ruled out separately; otherwise a
    // character could be replaced by nothing.
    return !text.isEmpty() && firstUnencodable(text) < 0;
}

QString replacementFor(const QString& character)
{
    // A surrogate pair becomes one code point here, so U+20BB7 matches its table key.
    const char32_t code = character.toUcs4().value(0);
    if (const auto found = commonForms().constFind(code); found != commonForms().cend() && fits(*found))
        return *found;
    // The compatibility form may be longer than one character: the ligature U+FB01 becomes "fi".
    const QString compatible = character.normalized(QString::NormalizationForm_KC);
    if (compatible != character && fits(compatible))
        return compatible;
    return QStringLiteral("〓");
}

} // namespace

QString nearestForm(const QString& text, std::vector<Replacement>* replaced)
{
    if (firstUnencodable(text) < 0)
        return text;
    QString result;
    result.reserve(text.size());
    // Each check opens the converter, so a character is checked once per text.
    QHash<QString, bool> fitting;
    for (qsizetype i = 0; i < text.size();) {
        // Both halves of a surrogate pair are taken together, since neither can be encoded alone.
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, width);
        i += width;
        auto known = fitting.find(character);
        if (known == fitting.end())
            known = fitting.insert(character, fits(character));
        if (*known) {
            result += character;
            continue;
        }
        const QString to = replacementFor(character);
        // Recorded at each occurrence, so a character replaced twice gives two entries. Entries
        // already in the caller's list stay.
        if (replaced)
            replaced->push_back(Replacement{character, to});
        result += to;
    }
    return result;
}

} // namespace Cp932
