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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

// Reads a document line by line; the first problem ends the reading.
class TicketPlugin::Reader {
public:
    std::optional<TicketPlugin> read(const QString& document, QString* error)
    {
        const QStringList lines = document.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size() && problem.isEmpty(); ++i) {
            lineNumber = int(i + 1);
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            take(line);
        }
        if (problem.isEmpty())
            finish();
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return std::nullopt;
        }
        return plugin;
    }

private:
    void take(const QString& line)
    {
        const QString trimmed = line.trimmed();
        if (section == Section::Comment && !sectionHeader(trimmed)) {
            commentLines << line;
            return;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            return;
        if (!versionSeen)
            return version(trimmed);
        if (trimmed.startsWith(QLatin1Char('[')))
            return header(trimmed);
        switch (section) {
        case Section::None: return fail(QStringLiteral("text outside a section"));
        case Section::Info: return infoLine(trimmed);
        case Section::Companies: return companyLine(trimmed);
        case Section::Layout: return layoutLine(trimmed);
        case Section::Comment: break;
        }
    }

    void version(const QString& trimmed)
    {
        static const QRegularExpression form(QStringLiteral("^ticket-plugin\\s+(\\d{1,6})$"));
        const QRegularExpressionMatch m = form.match(trimmed);
        if (!m.hasMatch())
            return fail(QStringLiteral("the first line must be \"ticket-plugin %1\"")
                            .arg(FormatVersion));
        if (m.captured(1).toInt() != FormatVersion)
            return fail(QStringLiteral("unsupported format version %1").arg(m.captured(1)));
        versionSeen = true;
    }

    void header(const QString& trimmed)
    {
        const std::optional<Section> next = sectionHeader(trimmed);
        if (!next)
            return fail(QStringLiteral("unknown section %1").arg(trimmed));
        if (seen.contains(int(*next)))
            return fail(QStringLiteral("section %1 given twice").arg(trimmed));
        seen.insert(int(*next));
        section = *next;
    }

    void infoLine(const QString& trimmed)
    {
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq < 0)
            return fail(QStringLiteral("expected name = value"));
        const QString key = trimmed.left(eq).trimmed();
        std::int32_t* field = infoField(plugin.information, key);
        if (!field)
            return fail(QStringLiteral("unknown information '%1'").arg(key));
        if (infoKeys.contains(key))
            return fail(QStringLiteral("'%1' given twice").arg(key));
        bool ok = false;
        const int value = trimmed.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("'%1' must be a whole number").arg(key));
        infoKeys.insert(key);
        *field = value;
    }

    void companyLine(const QString& trimmed)
    {
        if (plugin.companyNames.size() >= MaxCompanies)
            return fail(QStringLiteral("more than %1 companies").arg(MaxCompanies));
        if (trimmed.size() > MaxCompanyLength)
            return fail(QStringLiteral("company name longer than %1").arg(MaxCompanyLength));
        plugin.companyNames << trimmed;
    }

    void layoutLine(const QString& trimmed)
    {
        if (plugin.layout.size() >= std::size_t(MaxElements))
            return fail(QStringLiteral("more than %1 layout elements").arg(MaxElements));
        QString why;
        std::optional<TicketElement> element = parseTicketElement(trimmed, &why);
        if (!element)
            return fail(why);
        plugin.layout.push_back(std::move(*element));
    }

    void finish()
    {
        lineNumber = 0;
        if (!versionSeen)
            return fail(QStringLiteral("no version line"));
        if (!seen.contains(int(Section::Info)))
            return fail(QStringLiteral("no [info] section"));
        const PlgInfo& info = plugin.information;
        if (!infoKeys.contains(QStringLiteral("PreviewWidth"))
            || !infoKeys.contains(QStringLiteral("PreviewHeight")))
            return fail(QStringLiteral("PreviewWidth and PreviewHeight are required"));
        if (info.PreviewWidth < 1 || info.PreviewWidth > MaxPreviewSize
            || info.PreviewHeight < 1 || info.PreviewHeight > MaxPreviewSize)
            return fail(QStringLiteral("the preview must be 1 to %1 pixels each way")
                            .arg(MaxPreviewSize));
        while (!commentLines.isEmpty() && commentLines.first().trimmed().isEmpty())
            commentLines.removeFirst();
        while (!commentLines.isEmpty() && commentLines.last().trimmed().isEmpty())
            commentLines.removeLast();
        plugin.commentText = commentLines.join(QLatin1Char('\n'));
        if (plugin.commentText.size() > MaxCommentLength)
            return fail(QStringLiteral("comment longer than %1 characters").arg(MaxCommentLength));
    }

    void fail(const QString& why)
    {
        problem = lineNumber > 0 ? QStringLiteral("line %1: %2").arg(lineNumber).arg(why) : why;
    }

    TicketPlugin plugin;
    Section section = Section::None;
    QSet<int> seen;
    QSet<QString> infoKeys;
    QStringList commentLines;
    bool versionSeen = false;
    int lineNumber = 0;
    QString problem;
};

std::optional<TicketPlugin> TicketPlugin::parse(const QByteArray& utf8, QString* error)
{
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
    if (companyNames.isEmpty())
        return {};
    if (index < 0 || index >= companyNames.size())
        return companyNames.first();
    return companyNames[index];
}

} // namespace LVP4Res
