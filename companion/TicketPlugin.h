#pragma once
// A ticket plug-in (*.4SP): a declarative UTF-8 text that describes what the plug-in
// can print, its comment, its company names and the ticket's layout. Reading one never
// runs anything; a document that breaks any rule is refused as a whole.
#include "companion/LVP4Res.h"
#include "companion/TicketLayout.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace LVP4Res {

class LVP4RES_API TicketPlugin {
public:
    static constexpr int FormatVersion = 1;
    static constexpr qsizetype MaxFileSize = 256 * 1024;
    static constexpr int MaxPreviewSize = 2000;
    static constexpr int MaxElements = 500;
    static constexpr int MaxCompanies = 64;
    static constexpr qsizetype MaxCompanyLength = 100;
    static constexpr qsizetype MaxCommentLength = 16 * 1024;

    // Nothing when the document is not a valid plug-in; error then says why and where.
    static std::optional<TicketPlugin> parse(const QByteArray& utf8, QString* error = nullptr);
    static std::optional<TicketPlugin> load(const QString& path, QString* error = nullptr);

    const PlgInfo& info() const { return m_information; }
    const QString& comment() const { return m_commentText; }
    const QStringList& companies() const { return m_companyNames; }
    const std::vector<TicketElement>& elements() const { return m_layout; }

    // The company an index of the company list names; an index that names none
    // (-1 = nothing selected) gives the first company, no companies give empty text.
    QString company(int index) const;

private:
    class Reader;

    PlgInfo m_information;
    QString m_commentText;
    QStringList m_companyNames;
    std::vector<TicketElement> m_layout;
};

} // namespace LVP4Res
