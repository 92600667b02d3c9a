#pragma once
// The 16-dot Japanese bitmap faces that stand in for the Gothic and Mincho faces in the
// strip's work area, hand-tuned at that size as the dots of a real board are: full-width
// characters from the 16 x 16 faces (JIS X 0208), half-width ones from the 8 x 16 faces
// (JIS X 0201), each in a regular and a bold weight. Characters the faces lack are not
// drawn, so that the caller falls back to the outline faces for that cell.
#include "stopname/GlyphSource.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <optional>

struct FT_LibraryRec_;
struct FT_FaceRec_;

class BitmapFaces : public GlyphSource {
public:
    // Where the faces are looked for: the X11 misc font folder of each system data
    // folder, in the order of the data folders.
    static QStringList installedFolders();

    explicit BitmapFaces(QStringList folders = installedFolders());
    ~BitmapFaces() override;
    BitmapFaces(const BitmapFaces&) = delete;
    BitmapFaces& operator=(const BitmapFaces&) = delete;

    bool draw(QImage& workArea, const QString& text, QPoint position, const QString& face,
              bool bold) override;

private:
    enum Face { Gothic, GothicBold, Mincho, MinchoBold, HalfWidth, HalfWidthBold, FaceCount };

    struct Glyph {
        FT_FaceRec_* face = nullptr;
        unsigned index = 0;
    };

    std::optional<Glyph> glyphFor(char32_t character, bool mincho, bool bold);
    FT_FaceRec_* opened(Face face);
    FT_FaceRec_* openFile(Face face);
    static void blit(QImage& workArea, const Glyph& glyph, int penX, int top);

    QStringList m_folders;
    FT_LibraryRec_* m_library = nullptr;
    bool m_libraryTried = false;
    std::array<QByteArray, FaceCount> m_files;   // each open face's file, unpacked
    std::array<FT_FaceRec_*, FaceCount> m_faces{};
    std::array<bool, FaceCount> m_tried{};
};
