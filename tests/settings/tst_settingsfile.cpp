// The settings file record on its own: item order and widths, strings in code page 932,
// and files that end early or carry nonsense.
#include "SettingsItemTexts.h"
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "settings/SettingsFile.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

namespace {

// Gives every item its own value, so that a swapped or shifted item shows.
struct DistinctValues {
    // Runs across all item types in visiting order: a third item becomes -3 as a 16-bit number,
    // 100003 as a 32-bit one and RGB(3, 7, 200) as a colour. Red is a single byte, so colours stay
    // distinct only while n is at most 255.
    int n = 0;
    void operator()(const char*, QString& text) { text = QStringLiteral("項目%1-path").arg(++n); }
    void operator()(const char*, std::int16_t& value) { value = std::int16_t(-(++n)); }
    void operator()(const char*, std::int32_t& value) { value = 100000 + (++n); }
    void operator()(const char*, OleColor& value) { value = RGB(++n, 7, 200); }
};



// The visitor is a fresh temporary, so counting restarts at 1 and two calls give equal records.
// Tests rely on this when they compare a read record with a newly made one.
SettingsFile distinctFile()
{
    SettingsFile file;
    SettingsFile::forEachItem(file, DistinctValues{});
    return file;
}

QByteArray bytesOf(const SettingsFile& file)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    file.write(buffer);
    return buffer.data();
}

SettingsFile fromBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    // Has to come before open(): QBuffer ignores setData() on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    SettingsFile file;
    file.read(buffer);
    return file;
}

// An empty result means the bytes were accepted. Exceptions other than CodedError pass through and
// fail the test.
std::optional<CodedError> readError(const QByteArray& bytes)
{
    try {
        fromBytes(bytes);
    } catch (const CodedError& error) {
        return error;
    }
    return std::nullopt;
}

// A device that takes only the first `room` bytes.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        // A block that does not fit is refused whole. With room for 100, a write of 60 succeeds, a
        // following 50 returns -1 and the remaining 40 stay free.
        if (length > m_room)
            return -1;
        m_room -= length;
        return length;
    }

private:
    qint64 m_room;
};

} // namespace

class tst_SettingsFile : public QObject {
    Q_OBJECT
private slots:
    void everyItemSurvives_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        const auto written = itemTexts(distinctFile());
        // The round trip happens while the table is built; the rows then only compare texts, so a
        // failure names the item concerned.
        const auto read = itemTexts(fromBytes(bytesOf(distinctFile())));
        // Equal sizes are required before the loop, which indexes read by positions of written.
        QCOMPARE(read.size(), written.size());
        QCOMPARE(written.size(), 61 + 7 + 2 + 17 + 1 + 120);
        for (qsizetype i = 0; i < written.size(); ++i) {
            QCOMPARE(read[i].first, written[i].first);
            QTest::newRow(qPrintable(written[i].first)) << written[i].second << read[i].second;
        }
    }
    void everyItemSurvives()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QCOMPARE(read, written);
    }

    void lengthIsFixedBytesPlusTextBytes_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("textBytes");
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("ascii") << QStringLiteral("/home/bus/data") << qint64(14);
        // A slash takes one byte and each Japanese character two: five characters give 10 and two
        // give 4, 16 in all.
        QTest::newRow("japanese") << QStringLiteral("/運賃データ/系統") << qint64(1 + 10 + 1 + 4);
        QTest::newRow("wave dash") << QStringLiteral("～") << qint64(2);
        // Half-width kana take one byte each in code page 932, so five characters give 5.
        QTest::newRow("half-width kana") << QStringLiteral("ｽｸﾛｰﾙ") << qint64(5);
    }
    void lengthIsFixedBytesPlusTextBytes()
    {
        QFETCH(QString, folder);
        QFETCH(qint64, textBytes);
        SettingsFile file;
        file.Text2[0] = folder;
        const QByteArray bytes = bytesOf(file);
        // Text counts are part of FixedBytes, since a record with only empty texts is exactly that
        // long.
        QCOMPARE(qint64(bytes.size()), SettingsFile::FixedBytes + textBytes);
        // Text2[0] comes first in the file: a little-endian 16-bit count, then the text. The count
        // is in bytes, so two Japanese characters count as 4.
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData()), quint16(textBytes));
        QCOMPARE(bytes.mid(2, textBytes), Cp932::fromUnicode(folder));
        QCOMPARE(fromBytes(bytes).Text2[0], folder);
    }

    void layoutStartsAsDocumented()
    {
        SettingsFile file;
        file.Text2 = {QStringLiteral("A"), QStringLiteral("BC")};
        file.Check1 = 1;
        file.Command5[0] = RGB(0, 128, 0);
        file.Combo3 = -1;
        const QByteArray bytes = bytesOf(file);
        // Reads as count 1, "A", count 2, "BC", Check1 as a 16-bit 1, then the colour in four
        // bytes with red lowest, which puts 128 (0x80) in the second byte.
        const QByteArray head = QByteArray::fromHex("0100" "41" "0200" "4243" "0100" "00800000");
        QCOMPARE(bytes.left(head.size()), head);
        // 478 fixed bytes plus the 3 bytes of "A" and "BC".
        QCOMPARE(bytes.size(), 478 + 3);
    }

    void unselectedListStaysMinusOne()
    {
        SettingsFile file;
        file.Combo3 = -1;
        QCOMPARE(fromBytes(bytesOf(file)).Combo3, std::int16_t(-1));
    }

    void fileEndingEarlyIsRefused_data()
    {
        QTest::addColumn<int>("keep");
        const int full = int(bytesOf(distinctFile()).size());
        // The cuts fall before the first count (0), within it (1), right after it (2) and inside
        // the first text (5), then further along up to one missing byte.
        for (int keep : {0, 1, 2, 5, 100, 301, full / 2, full - 241, full - 1})
            QTest::newRow(qPrintable(QString::number(keep))) << keep;
    }
    void fileEndingEarlyIsRefused()
    {
        QFETCH(int, keep);
        const auto error = readError(bytesOf(distinctFile()).left(keep));
        QVERIFY(error);
        QCOMPARE(error->code, SettingsErrors::PastEnd);
        QVERIFY(!error->text.isEmpty());
    }

    void stringCountBeyondTheDataIsRefused()
    {
        QByteArray bytes = bytesOf(SettingsFile{});
        // Overwrites the first count with 65535, far more than the 478-byte record holds.
        qToLittleEndian<quint16>(0xFFFF, bytes.data());
        QVERIFY(readError(bytes));
    }

    void garbageNeverCrashes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("all 0xFF") << QByteArray(4000, char(0xFF));
        QTest::newRow("all zero, long") << QByteArray(4000, '\0');
        QTest::newRow("text file") << QByteArray("[Settings]\r\nFolder=C:\\data\r\n");
        QByteArray noise(1000, '\0');
        // A fixed formula, starting 11, 48, 85, so each run sees the same bytes.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 37 + 11) & 0xFF);
        QTest::newRow("noise") << noise;
    }
    void garbageNeverCrashes()
    {
        QFETCH(QByteArray, bytes);
        try {
            // Either outcome is accepted: a complete record or a PastEnd error. Zeros, for
            // instance, give empty texts and load, with the surplus ignored.
            const SettingsFile file = fromBytes(bytes);
            QCOMPARE(file.formats.size(), std::size_t(40));
        } catch (const CodedError& error) {
            QCOMPARE(error.code, SettingsErrors::PastEnd);
        }
    }

    void trailingBytesAreIgnored()
    {
        const QByteArray bytes = bytesOf(distinctFile()) + QByteArray("tail");
        QCOMPARE(itemTexts(fromBytes(bytes)), itemTexts(distinctFile()));
    }

    void refusedReadLeavesTheRecordAlone()
    {
        SettingsFile file;
        file.Text2[0] = QStringLiteral("kept");
        QBuffer buffer;
        // 200 bytes reach well past the first text, so a read that stored items as it went would
        // already have replaced "kept" when it failed.
        buffer.setData(bytesOf(distinctFile()).left(200));
        buffer.open(QIODevice::ReadOnly);
        QVERIFY_THROWS_EXCEPTION(CodedError, file.read(buffer));
        QCOMPARE(file.Text2[0], QStringLiteral("kept"));
    }

    void failedWriteIsReported()
    {
        // Smaller than even an empty record, so the write has to fail part-way.
        FullDevice device(100);
        try {
            distinctFile().write(device);
            QFAIL("a full device was not reported");
        } catch (const CodedError& error) {
            QCOMPARE(error.code, SettingsErrors::DeviceIo);
        }
    }

    void overlongTextIsCutAtACharacter()
    {
        SettingsFile file;
        file.Label10 = QString(40000, QChar(0x904B));   // 運, two bytes each
        const SettingsFile back = fromBytes(bytesOf(file));
        // 40000 characters would need 80000 bytes, but the 16-bit count stops at 65535. That is
        // 32767 whole characters (65534 bytes); the odd byte left over must not hold half a
        // character.
        QCOMPARE(back.Label10, QString(32767, QChar(0x904B)));
    }
};

RUVANO_TEST(tst_SettingsFile)
#include "tst_settingsfile.moc"
