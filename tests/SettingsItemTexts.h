#pragma once
// Every item of a settings-file record as text, under a name that is unique within the
// file, so that two records can be compared item by item with readable failures.
#include "settings/SettingsFile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <type_traits>

struct ItemTexts {
    QList<QPair<QString, QString>> items;
    template <class T>
    void operator()(const char* name, const T& value)
    {
        const QString key = QStringLiteral("%1 #%2").arg(QLatin1String(name)).arg(items.size() + 1);
        if constexpr (std::is_same_v<T, QString>)
            items.append({key, value});
        else
            items.append({key, QString::number(value)});
    }
};

inline QList<QPair<QString, QString>> itemTexts(const SettingsFile& file)
{
    ItemTexts texts;
    SettingsFile::forEachItem(file, texts);
    return texts.items;
}
