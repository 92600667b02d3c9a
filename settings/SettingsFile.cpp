/*
 * Stores and restores the settings through one walk over the items, which passes each to a Writer
 * or a Reader. The item's type selects the overload and so its width in the file. Both directions
 * share the walk, so their order cannot drift apart, and a short write or read throws.
 */
#include "settings/SettingsFile.h"

#include "base/Cp932.h"

#include <QIODevice>
#include <QtEndian>

namespace {

CodedError writeFailure(const QIODevice& device)
{
    return {SettingsErrors::DeviceIo,
            QStringLiteral("設定ファイルに書き込めません。（%1）").arg(device.errorString())};
}

CodedError pastEnd()
{
    return {SettingsErrors::PastEnd, QStringLiteral("ファイルの終わりを越えて読み込もうとしました。")};
}

class Writer {
public:
    explicit Writer(QIODevice& device) : m_device(device) {}

    void operator()(const char*, const QString& text) const
    {
        const QByteArray stored = storedForm(text);
        // The cast loses nothing, because storedForm keeps the size within 16 bits.
        bytesOut(std::uint16_t(stored.size()));
        put(stored);
    }
    void operator()(const char*, std::int16_t value) const { bytesOut(std::uint16_t(value)); }
    void operator()(const char*, std::int32_t value) const { bytesOut(std::uint32_t(value)); }
    void operator()(const char*, OleColor value) const { bytesOut(std::uint32_t(value)); }

private:
    template <class T>
    void bytesOut(T value) const
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        put(QByteArray(raw, sizeof(T)));
    }

    void put(const QByteArray& bytes) const
    {
        // Catches a partial write as well as the -1 of a failed one.
        if (m_device.write(bytes) != bytes.size())
            throw writeFailure(m_device);
    }

    // A count holds at most 65535 bytes; a longer text is cut at a whole character.
    static QByteArray storedForm(const QString& text)
    {
        constexpr qsizetype Limit = 0xFFFF;
        QString kept = text;
        QByteArray bytes = Cp932::fromUnicode(kept);
        while (bytes.size() > Limit) {
            // A character takes at most two bytes, so half the excess never cuts too much: 4 bytes
            // over removes 2 characters. The minimum of 1 keeps the loop moving when the excess is
            // a single byte.
            kept.chop(qMax<qsizetype>(1, (bytes.size() - Limit) / 2));
            bytes = Cp932::fromUnicode(kept);
        }
        return bytes;
    }

    QIODevice& m_device;
};

class Reader {
public:
    explicit Reader(QIODevice& device) : m_device(device) {}

    void operator()(const char*, QString& text) const
    {
        const std::uint16_t count = bytesIn<std::uint16_t>();
        text = Cp932::toUnicode(take(count));
    }
    void operator()(const char*, std::int16_t& value) const { value = std::int16_t(bytesIn<std::uint16_t>()); }
    void operator()(const char*, std::int32_t& value) const { value = std::int32_t(bytesIn<std::uint32_t>()); }
    void operator()(const char*, OleColor& value) const { value = bytesIn<std::uint32_t>(); }

private:
    template <class T>
    T bytesIn() const
    {
        // The temporary bytes live until the end of the full expression, so the pointer stays
        // valid during the conversion.
        return qFromLittleEndian<T>(take(sizeof(T)).constData());
    }

    // Exactly count bytes, or a failure: a count never reaches past the data.
    QByteArray take(qint64 count) const
    {
        const QByteArray bytes = m_device.read(count);
        if (bytes.size() != count)
            throw pastEnd();
        return bytes;
    }

    QIODevice& m_device;
};

} // namespace

void SettingsFile::write(QIODevice& device) const
{
    forEachItem(*this, Writer(device));
}

void SettingsFile::read(QIODevice& device)
{
    // Reads into a separate record, so a failure part way leaves this one unchanged.
    SettingsFile incoming;
    forEachItem(incoming, Reader(device));
    *this = incoming;
}
