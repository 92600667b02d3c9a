#include "base/SideSettings.h"

#include "base/RegularFile.h"

#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace SideSettings {

namespace {

void writeCopy(const QString& copy, const QByteArray& bytes)
{
    QFile file(copy);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

File::File(QString path)
    : m_path(std::move(path))
{
    const QString copy = m_copyFolder.filePath(QStringLiteral("side.ini"));
    const RegularFile::Contents contents = RegularFile::readAll(m_path, MaxFileBytes);
    if (contents.ok() && m_copyFolder.isValid())
        writeCopy(copy, contents.bytes);
    m_values = std::make_unique<QSettings>(copy, QSettings::IniFormat);
}

File::~File() = default;

std::optional<FileWrite::Error> File::save()
{
    m_values->sync();
    // No values at all leave no copy: that is an empty file.
    const RegularFile::Contents copy = RegularFile::readAll(m_values->fileName(), MaxFileBytes);
    const bool read = copy.ok() || copy.failure == RegularFile::Contents::Failure::Missing;
    // A file that did not read as INI is written anew with the values it is given.
    if (!m_copyFolder.isValid() || m_values->status() == QSettings::AccessError || !read)
        return FileWrite::Error{FileWrite::Failure::Create, m_path, QStringLiteral("一時ファイルを作れません。")};
    return FileWrite::save(m_path, copy.bytes);
}

double number(const QSettings& file, const QString& key, double fallback, double low, double high)
{
    bool ok = false;
    const double value = file.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace SideSettings
