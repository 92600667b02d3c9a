#pragma once
// One layout line of a plug-in: a keyword followed by key=value attributes, values
// bare or in double quotes (\" and \\ inside quotes). Typed getters check ranges and
// remember the first problem.
#include <QColor>
#include <QHash>
#include <QString>
#include <optional>

namespace LVP4Res {

class TicketAttributes {
public:
    // Nothing when the line does not split into a keyword and attributes.
    static std::optional<TicketAttributes> split(const QString& line, QString* error);

    const QString& keyword() const { return m_word; }

    int integer(const char* key, int low, int high, std::optional<int> fallback = {});
    bool flag(const char* key, bool fallback);
    QString text(const char* key, std::optional<QString> fallback = {});
    QColor colour(const char* key, const QColor& fallback);
    std::optional<QColor> optionalColour(const char* key);
    // One of the given words; its index.
    int choice(const char* key, const QStringList& words, int fallback);

    // The first problem met, or an attribute that no getter asked for.
    std::optional<QString> problem() const;

private:
    std::optional<QString> take(const char* key);
    void fail(const QString& why);

    QString m_word;
    QHash<QString, QString> m_values;
    QString m_firstProblem;
};

} // namespace LVP4Res
