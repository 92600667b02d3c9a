/*
 * Turns the bytes of a plug-in into a TicketPlugin, or into an error text. load() reads a bounded
 * amount and passes it to parse(), which checks size and encoding and gives the text to a fresh
 * Reader. The Reader works as a state machine over lines: the version line comes first, then
 * section headers switch the state that decides how the following lines are read. Rules that
 * concern the whole document, such as required entries, are checked after the last line. The
 * partly filled plug-in leaves the Reader only if no problem was recorded.
 */
#include "companion/TicketPlugin.h"

#include "base/RegularFile.h"
#include "companion/TicketLayoutParser.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace LVP4Res {

namespace {

enum class Section { None, Info, Comment, Companies, Layout };

// Expects text already trimmed and compares exactly, so "[Info]" is no header.
std::optional<Section> sectionHeader(const QString& trimmed)
{
    if (trimmed == u"[info]")
        return Section::Info;
    if (trimmed == u"[comment]")
        return Section::Comment;
    if (trimmed == u"[companies]")
        return Section::Companies;
    if (trimmed == u"[layout]")
        return Section::Layout;
    return std::nullopt;
}

// The returned pointer points into info and is valid only as long as that object is. Names are
// case-sensitive; an unknown one gives null.
std::int32_t* infoField(PlgInfo& info, const QString& key)
{
    struct Field {
        const char* name;
        std::int32_t PlgInfo::*member;
    };
    static const Field fields[] = {
        {"PreviewWidth", &PlgInfo::PreviewWidth},   {"PreviewHeight", &PlgInfo::PreviewHeight},
        {"CanDate", &PlgInfo::CanDate},             {"CanTime", &PlgInfo::CanTime},
        {"CanRouteNumber", &PlgInfo::CanRouteNumber}, {"CanStopName", &PlgInfo::CanStopName},
        {"CanBarcode", &PlgInfo::CanBarcode},       {"BarcodeCount", &PlgInfo::BarcodeCount},
        {"RouteMax", &PlgInfo::RouteMax},           {"BarcodeMode", &PlgInfo::BarcodeMode},
        {"StopRangeFrom", &PlgInfo::StopRangeFrom}, {"StopRangeTo", &PlgInfo::StopRangeTo},
        {"CorpSwitch", &PlgInfo::CorpSwitch},
    };
    for (const Field& f : fields)
        if (key == QLatin1String(f.name))
            return &(info.*f.member);
    return nullptr;
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    // Stateless decoding makes a character cut off at the end of the bytes an error instead of
    // keeping it for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // A byte order mark is not white space, so trimming would leave it and the version line would
    // not match.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

// Reads a document line by line; the first problem ends the reading.
class TicketPlugin::Reader {
public:
    // A non-empty m_problem is what stops the loop and blocks the result, so every failure must
    // carry a text. Members keep their state afterwards; one Reader serves one document.
    std::optional<TicketPlugin> read(const QString& document, QString* error)
    {
        const QStringList lines = document.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size() && m_problem.isEmpty(); ++i) {
            m_lineNumber = int(i + 1);
            QString line = lines[i];
            // Removed here because comment lines are stored untrimmed and would otherwise keep the
            // CR of a CR LF ending.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            take(line);
        }
        if (m_problem.isEmpty())
            finish();
        if (!m_problem.isEmpty()) {
            if (error)
                *error = m_problem;
            return std::nullopt;
        }
        return m_plugin;
    }

private:
    void take(const QString& line)
    {
        const QString trimmed = line.trimmed();
        // Must come before the skipping below: inside the comment, blank lines, lines starting
        // with '#' and unknown brackets such as "[note]" are text. Only a line that reads as one
        // of the four headers ends the comment.
        if (m_section == Section::Comment && !sectionHeader(trimmed)) {
            m_commentLines << line;
            return;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            return;
        // Only blank lines and '#' lines may precede the version line.
        if (!m_versionSeen)
            return version(trimmed);
        if (trimmed.startsWith(QLatin1Char('[')))
            return header(trimmed);
        switch (m_section) {
        case Section::None: return fail(QStringLiteral("text outside a section"));
        case Section::Info: return infoLine(trimmed);
        case Section::Companies: return companyLine(trimmed);
        case Section::Layout: return layoutLine(trimmed);
        // Not reached: comment text was stored above, and a header that ends the comment went to
        // header().
        case Section::Comment: break;
        }
    }

    void version(const QString& trimmed)
    {
        // At most six digits keeps the number within int. The comparison is numeric, so
        // "ticket-plugin 01" also counts as version 1.
        static const QRegularExpression form(QStringLiteral("^ticket-plugin\\s+(\\d{1,6})$"));
        const QRegularExpressionMatch m = form.match(trimmed);
        if (!m.hasMatch())
            return fail(QStringLiteral("the first line must be \"ticket-plugin %1\"")
                            .arg(FormatVersion));
        if (m.captured(1).toInt() != FormatVersion)
            return fail(QStringLiteral("unsupported format version %1").arg(m.captured(1)));
        m_versionSeen = true;
    }

    // Sections may come in any order, but each only once.
    void header(const QString& trimmed)
    {
        const std::optional<Section> next = sectionHeader(trimmed);
        if (!next)
            return fail(QStringLiteral("unknown section %1").arg(trimmed));
        if (m_seen.contains(int(*next)))
            return fail(QStringLiteral("section %1 given twice").arg(trimmed));
        m_seen.insert(int(*next));
        m_section = *next;
    }

    void infoLine(const QString& trimmed)
    {
        // Splits at the first '=': "PreviewWidth = 400" gives the key "PreviewWidth" and the value
        // 400, with spaces around both dropped.
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq < 0)
            return fail(QStringLiteral("expected name = value"));
        const QString key = trimmed.left(eq).trimmed();
        std::int32_t* field = infoField(m_plugin.m_information, key);
        if (!field)
            return fail(QStringLiteral("unknown information '%1'").arg(key));
        if (m_infoKeys.contains(key))
            return fail(QStringLiteral("'%1' given twice").arg(key));
        bool ok = false;
        // Fails for empty text, fractions and numbers beyond int. The size limits of the preview
        // are left to finish().
        const int value = trimmed.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("'%1' must be a whole number").arg(key));
        m_infoKeys.insert(key);
        *field = value;
    }

    // The order of the lines is the index that company() takes. Blank lines and lines beginning
    // with '#' or '[' are handled before this point, so no name can start with those two
    // characters.
    void companyLine(const QString& trimmed)
    {
        if (m_plugin.m_companyNames.size() >= MaxCompanies)
            return fail(QStringLiteral("more than %1 companies").arg(MaxCompanies));
        if (trimmed.size() > MaxCompanyLength)
            return fail(QStringLiteral("company name longer than %1").arg(MaxCompanyLength));
        m_plugin.m_companyNames << trimmed;
    }

    void layoutLine(const QString& trimmed)
    {
        // Tested before adding: the 500th element is accepted, the 501st refused.
        if (m_plugin.m_layout.size() >= std::size_t(MaxElements))
            return fail(QStringLiteral("more than %1 layout elements").arg(MaxElements));
        QString why;
        std::optional<TicketElement> element = parseTicketElement(trimmed, &why);
        if (!element)
            return fail(why);
        m_plugin.m_layout.push_back(std::move(*element));
    }

    void finish()
    {
        // Line number 0 makes fail() leave out the "line n:" prefix, since these faults belong to
        // no single line.
        m_lineNumber = 0;
        // An empty document ends up here, as its single blank line is skipped.
        if (!m_versionSeen)
            return fail(QStringLiteral("no version line"));
        if (!m_seen.contains(int(Section::Info)))
            return fail(QStringLiteral("no [info] section"));
        const PlgInfo& info = m_plugin.m_information;
        if (!m_infoKeys.contains(QStringLiteral("PreviewWidth"))
            || !m_infoKeys.contains(QStringLiteral("PreviewHeight")))
            return fail(QStringLiteral("PreviewWidth and PreviewHeight are required"));
        // Both ends are allowed: 1 and 2000 pass, 0 and 2001 do not.
        if (info.PreviewWidth < 1 || info.PreviewWidth > MaxPreviewSize
            || info.PreviewHeight < 1 || info.PreviewHeight > MaxPreviewSize)
            return fail(QStringLiteral("the preview must be 1 to %1 pixels each way")
                            .arg(MaxPreviewSize));
        // Drops blank lines at both ends but keeps inner ones: "", "A", "", "B", "" becomes A, a
        // blank line, B. The length limit below applies to what remains.
        while (!m_commentLines.isEmpty() && m_commentLines.first().trimmed().isEmpty())
            m_commentLines.removeFirst();
        while (!m_commentLines.isEmpty() && m_commentLines.last().trimmed().isEmpty())
            m_commentLines.removeLast();
        m_plugin.m_commentText = m_commentLines.join(QLatin1Char('\n'));
        if (m_plugin.m_commentText.size() > MaxCommentLength)
            return fail(QStringLiteral("comment longer than %1 characters").arg(MaxCommentLength));
    }

    void fail(const QString& why)
    {
        m_problem = m_lineNumber > 0 ? QStringLiteral("line %1: %2").arg(m_lineNumber).arg(why) : why;
    }

    TicketPlugin m_plugin;
    Section m_section = Section::None;
    // Sections already opened, stored as int so that QSet can hash them.
    QSet<int> m_seen;
    QSet<QString> m_infoKeys;
    QStringList m_commentLines;
    bool m_versionSeen = false;
    int m_lineNumber = 0;
    QString m_problem;
};

std::optional<TicketPlugin> TicketPlugin::parse(const QByteArray& utf8, QString* error)
{
    // Checked before decoding, so an oversized input costs no conversion: 262144 bytes pass,
    // 262145 do not.
    if (utf8.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("larger than %1 bytes").arg(MaxFileSize);
        return std::nullopt;
    }
    const std::optional<QString> document = strictUtf8(utf8);
    if (!document) {
        if (error)
            *error = QStringLiteral("not UTF-8 text");
        return std::nullopt;
    }
    return Reader().read(*document, error);
}

std::optional<TicketPlugin> TicketPlugin::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!RegularFile::openForReading(file, {}, error))
        return std::nullopt;
    // One byte more than allowed is enough to know the file is too large.
    return parse(file.read(MaxFileSize + 1), error);
}

QString TicketPlugin::company(int index) const
{
    if (m_companyNames.isEmpty())
        return {};
    // With three companies, index 2 gives the third, while 3 and -1 both give the first.
    if (index < 0 || index >= m_companyNames.size())
        return m_companyNames.first();
    return m_companyNames[index];
}

} // namespace LVP4Res
