/*
 * Loads the shipped font files into Qt and maps the platform face names to free fonts.
 */
#include "base/widgets/Fonts.h"

#include "base/ProgramInfo.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace Fonts {

namespace {
struct Substitution {
    const QString& named;
    const char* installed;
};
} // namespace

void registerFaces()
{
    const QDir dir(QDir(ProgramInfo::dataDir()).filePath("fonts"));
    // Files are registered in name order, so the order does not depend on the folder's listing.
    for (const QString& file : dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(dir.filePath(file));

    const Substitution table[] = {
        {Gothic, "IPAGothic"},
        {Mincho, "IPAMincho"},
        {PGothic, "IPAPGothic"},
    };
    // Qt turns to the substitute when the named face is not available.
    for (const Substitution& s : table)
        QFont::insertSubstitution(s.named, QString::fromLatin1(s.installed));
}

} // namespace Fonts
