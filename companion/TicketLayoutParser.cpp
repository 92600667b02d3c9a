/*
 * Builds one drawing element from one layout line. The line is split into attributes, the keyword
 * selects a builder, and the builder pulls its values through the range-checking getters. Errors
 * travel two ways: a bad template or unknown keyword is written to error at once, while bad or
 * missing values are collected inside the attributes and fetched at the end. An element is
 * returned only when both ways are clear.
 */
#include "companion/TicketLayoutParser.h"

#include "companion/TicketAttributes.h"

namespace LVP4Res {

namespace {

// Coordinates may lie somewhat outside the ticket; sizes stay within a sane bound.
constexpr int MinCoordinate = -2000;
constexpr int MaxCoordinate = 4000;
constexpr int MaxSize = 2000;

// All four values are required. A size of at least 1 means the rectangle is never empty.
QRect rect(TicketAttributes& a)
{
    const int x = a.integer("x", MinCoordinate, MaxCoordinate);
    const int y = a.integer("y", MinCoordinate, MaxCoordinate);
    const int w = a.integer("w", 1, MaxSize);
    const int h = a.integer("h", 1, MaxSize);
    return QRect(x, y, w, h);
}

// An empty text parses to a template without pieces, so nothing is returned only for a text that
// breaks the template rules.
std::optional<TicketTemplate> templateText(TicketAttributes& a, const char* key, QString* error)
{
    const QString text = a.text(key); // a missing text is reported by problem()
    QString why;
    std::optional<TicketTemplate> parsed = TicketTemplate::parse(text, &why);
    if (!parsed)
        *error = QStringLiteral("'%1': %2").arg(QLatin1String(key), why);
    return parsed;
}

Qt::Alignment alignment(TicketAttributes& a)
{
    // The tables are indexed by the position of the word in the lists below, so both must keep the
    // same order. Index 1, centre and middle, is the default.
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const int h = a.choice("align", {"left", "center", "right"}, 1);
    const int v = a.choice("valign", {"top", "middle", "bottom"}, 1);
    return horizontal[h] | vertical[v];
}

std::optional<TicketElement> text(TicketAttributes& a, QString* error)
{
    TicketText t;
    t.rect = rect(a);
    t.face = a.text("font", QStringLiteral("ＭＳ ゴシック"));
    t.pixelSize = a.integer("size", 1, 500, 12);
    t.bold = a.flag("bold", false);
    t.spacing = a.integer("spacing", -50, 200, 0);
    t.alignment = alignment(a);
    t.color = a.colour("color", Qt::black);
    const std::optional<TicketTemplate> content = templateText(a, "text", error);
    // Returning here skips problem(), so a template error is reported even if an earlier attribute
    // was also wrong.
    if (!content)
        return std::nullopt;
    t.text = *content;
    return t;
}

std::optional<TicketElement> line(TicketAttributes& a)
{
    TicketLine l;
    l.from = QPoint(a.integer("x1", MinCoordinate, MaxCoordinate),
                    a.integer("y1", MinCoordinate, MaxCoordinate));
    l.to = QPoint(a.integer("x2", MinCoordinate, MaxCoordinate),
                  a.integer("y2", MinCoordinate, MaxCoordinate));
    l.width = a.integer("width", 1, 100, 1);
    l.dashed = a.flag("dashed", false);
    l.color = a.colour("color", Qt::black);
    return l;
}

std::optional<TicketElement> box(TicketAttributes& a)
{
    TicketBox b;
    b.rect = rect(a);
    // The range starts at 0 here, whereas a line must be at least 1 wide.
    b.lineWidth = a.integer("width", 0, 100, 1);
    b.radius = a.integer("radius", 0, MaxSize, 0);
    b.color = a.colour("color", Qt::black);
    b.fill = a.optionalColour("fill");
    return b;
}

std::optional<TicketElement> barcode(TicketAttributes& a, QString* error)
{
    TicketBarcode b;
    b.rect = rect(a);
    // The word's index is cast straight to the enum: codabar is 0, code39 is 1, code128 is 2. A
    // new type must be added at the same position in both places.
    b.type = BarcodeType(a.choice("type", {"codabar", "code39", "code128"}, 0));
    b.color = a.colour("color", Qt::black);
    const std::optional<TicketTemplate> data = templateText(a, "data", error);
    if (!data)
        return std::nullopt;
    b.data = *data;
    return b;
}

// Keywords are compared exactly, so "Text" is an unknown element.
std::optional<TicketElement> element(TicketAttributes& a, QString* error)
{
    if (a.keyword() == u"text")
        return text(a, error);
    if (a.keyword() == u"line")
        return line(a);
    if (a.keyword() == u"box")
        return box(a);
    if (a.keyword() == u"barcode")
        return barcode(a, error);
    *error = QStringLiteral("unknown element '%1'").arg(a.keyword());
    return std::nullopt;
}

} // namespace

std::optional<TicketElement> parseTicketElement(const QString& source, QString* error)
{
    std::optional<TicketAttributes> attributes = TicketAttributes::split(source, error);
    if (!attributes)
        return std::nullopt;
    std::optional<TicketElement> result = element(*attributes, error);
    if (!result)
        return std::nullopt;
    // This has to follow element(): until the getters have taken their values, every attribute
    // would look unknown. For example "line x1=0 y1=0 x2=9 y2=0 colour=#000000" leaves colour
    // behind and is refused here.
    if (const std::optional<QString> problem = attributes->problem()) {
        *error = *problem;
        return std::nullopt;
    }
    return result;
}

} // namespace LVP4Res
