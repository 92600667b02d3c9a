#include "stopname/BitmapFaces.h"

#include "base/Cp932.h"
#include "base/widgets/Fonts.h"
#include "stopname/JisCode.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <vector>

namespace {

struct FaceFile {
    const char* stem;
    const char* charsetRegistry;
};

// Regular and bold Gothic, regular and bold Mincho, regular and bold half-width.
constexpr FaceFile FaceFiles[] = {
    {"shnmk16", "JISX0208.1983"},     {"shnmk16b", "JISX0208.1983"},
    {"shnmk16min", "JISX0208.1983"},  {"shnmk16minb", "JISX0208.1983"},
    {"shnm8x16r", "JISX0201.1976"},   {"shnm8x16rb", "JISX0201.1976"},
};

constexpr int CellPixels = 16;
// Far above the largest face file (about 650 KB unpacked); anything bigger is no face.
constexpr qint64 MaxFaceBytes = 16 << 20;

// The whole file, unpacked when it is gzip-compressed; empty when unreadable or too big.
// FreeType could read the packed file itself, but each glyph would then unpack the
// stream again from its start.
QByteArray faceBytes(const QString& path)
{
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return {};
    QByteArray bytes;
    char chunk[1 << 16];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0 && bytes.size() <= MaxFaceBytes)
        bytes.append(chunk, got);
    const bool whole = got == 0 && bytes.size() <= MaxFaceBytes;
    gzclose(file);
    return whole ? bytes : QByteArray();
}

} // namespace

QStringList BitmapFaces::installedFolders()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("fonts/X11/misc"));
    return folders;
}

BitmapFaces::BitmapFaces(QStringList folders)
    : m_folders(std::move(folders))
{
}

BitmapFaces::~BitmapFaces()
{
    for (FT_Face face : m_faces)
        if (face)
            FT_Done_Face(face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

bool BitmapFaces::draw(QImage& workArea, const QString& text, QPoint position, const QString& face,
                       bool bold)
{
    // Every character must have a glyph before any is drawn: a cell is drawn by one
    // source as a whole.
    std::vector<Glyph> glyphs;
    for (const char32_t character : text.toUcs4()) {
        const std::optional<Glyph> glyph = glyphFor(character, face == Fonts::Mincho, bold);
        if (!glyph)
            return false;
        glyphs.push_back(*glyph);
    }
    int penX = position.x();
    for (const Glyph& glyph : glyphs) {
        blit(workArea, glyph, penX, position.y());
        penX += int(glyph.face->glyph->advance.x >> 6);
    }
    return true;
}

std::optional<BitmapFaces::Glyph> BitmapFaces::glyphFor(char32_t character, bool mincho, bool bold)
{
    const QString text = QString::fromUcs4(&character, 1);
    const QByteArray bytes = Cp932::fromUnicode(text);
    if (bytes == "?" && text != QStringLiteral("?"))
        return std::nullopt;   // no code-page-932 form at all
    const std::optional<JisCode::Code> code = JisCode::fromCp932(bytes);
    if (!code)
        return std::nullopt;

    Face which = HalfWidth;
    if (code->set == JisCode::Set::X0208)
        which = mincho ? Mincho : Gothic;
    if (bold)
        which = Face(which + 1);
    FT_Face face = opened(which);
    if (!face)
        return std::nullopt;
    const unsigned index = FT_Get_Char_Index(face, code->value);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return std::nullopt;
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP
        || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return std::nullopt;
    return Glyph{face, index};
}

FT_Face BitmapFaces::opened(Face face)
{
    if (!m_tried[face]) {
        m_tried[face] = true;
        m_faces[face] = openFile(face);
    }
    return m_faces[face];
}

FT_Face BitmapFaces::openFile(Face which)
{
    // The library is made on the first face asked for, so that a strip that never
    // shows a name costs nothing.
    if (!m_libraryTried) {
        m_libraryTried = true;
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }
    if (!m_library)
        return nullptr;

    const FaceFile& file = FaceFiles[which];
    for (const QString& folder : m_folders) {
        for (const char* suffix : {".pcf.gz", ".pcf"}) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(file.stem) + QLatin1String(suffix));
            if (!QFile::exists(path))
                continue;
            QByteArray bytes = faceBytes(path);
            FT_Face face = nullptr;
            if (bytes.isEmpty()
                || FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(bytes.constData()),
                                      FT_Long(bytes.size()), 0, &face) != 0)
                continue;
            // Only a 16-pixel face of the expected character set will do: its glyphs
            // are looked up by JIS code and drawn as they are.
            const char* encoding = nullptr;
            const char* registry = nullptr;
            const bool fits = face->num_fixed_sizes > 0 && face->available_sizes[0].height == CellPixels
                              && face->num_charmaps > 0
                              && FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0
                              && qstricmp(registry, file.charsetRegistry) == 0
                              && FT_Select_Size(face, 0) == 0
                              && FT_Set_Charmap(face, face->charmaps[0]) == 0;
            if (fits) {
                m_files[which] = std::move(bytes);   // FreeType reads the glyphs from here
                return face;
            }
            FT_Done_Face(face);
        }
    }
    return nullptr;
}

void BitmapFaces::blit(QImage& workArea, const Glyph& glyph, int penX, int top)
{
    const FT_GlyphSlot slot = glyph.face->glyph;
    // Reload: the slot holds the glyph loaded last, which may be another character.
    FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_DEFAULT);
    const FT_Bitmap& bitmap = slot->bitmap;
    const int ascent = int(glyph.face->size->metrics.ascender >> 6);
    const int left = penX + slot->bitmap_left;
    const int upper = top + ascent - slot->bitmap_top;
    const QRgb black = qRgb(0, 0, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* bits = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const QPoint at(left + int(col), upper + int(row));
            if ((bits[col / 8] & (0x80 >> (col % 8))) && workArea.rect().contains(at))
                workArea.setPixel(at, black);
        }
    }
}
