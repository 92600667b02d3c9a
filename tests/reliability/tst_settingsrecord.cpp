#include "TestRegistry.h"

#include "ChildRun.h"

#include "base/Cp932.h"
#include "settings/SettingsFile.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A record with a value other than the default in every kind of item.
SettingsFile filledRecord()
{
    SettingsFile f;
    f.Text2 = {QStringLiteral("運賃 データ"), QStringLiteral("放送")};
    f.Check1 = 1;
    f.Command5 = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    f.Combo2 = 5;
    f.txtSelectPanel[1] = QStringLiteral("パネル.bmp");
    f.Combo3 = 2;
    f.txtSelectSound[10] = QStringLiteral("音.wav");
    f.Label10 = QStringLiteral("2024/02/05");
    f.ctrl.Left = 12345;
    f.form.Top = -30;
    f.customColors[16] = RGB(9, 9, 9);
    f.formats[39].FillZero = 1;
    return f;
}

QByteArray bytesOf(const SettingsFile& f)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    f.write(buffer);
    return buffer.data();
}

// The offset at which each item ends, in file order.
QList<qint64> itemEnds(const SettingsFile& f)
{
    struct Sizes {
        QList<qint64>& ends;
        qint64 at = 0;
        void operator()(const char*, const QString& text) { step(2 + Cp932::byteLength(text)); }
        void operator()(const char*, const std::int16_t&) { step(2); }
        void operator()(const char*, const std::int32_t&) { step(4); }
        void operator()(const char*, const OleColor&) { step(4); }
        void step(qint64 size) { ends << (at += size); }
    };
    QList<qint64> ends;
    SettingsFile::forEachItem(f, Sizes{ends});
    return ends;
}

} // namespace

// Settings files that were cut short or replaced by other bytes.
class TestSettingsRecord : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (ChildRun::skipsClass("TestSettingsRecord"))
            QSKIP("child run for another class");
    }
    // Cut at every item boundary and inside every item: the read is refused with the
    // past-the-end error and the record keeps what it held, never half a file.
    void truncatedAtEveryItemBoundary()
    {
        const SettingsFile written = filledRecord();
        const QByteArray full = bytesOf(written);
        const QList<qint64> ends = itemEnds(written);
        QCOMPARE(ends.last(), full.size());
        QList<qint64> cuts{0, 1};
        for (qint64 end : ends) {
            cuts << end << end - 1;
        }
        cuts.removeAll(full.size());
        for (qint64 cut : cuts) {
            QByteArray part = full.left(cut);
            QBuffer buffer(&part);
            buffer.open(QIODevice::ReadOnly);
            SettingsFile read;
            try {
                read.read(buffer);
                QFAIL(qPrintable(QStringLiteral("read a file cut at %1").arg(cut)));
            } catch (const CodedError& error) {
                QCOMPARE(error.code, SettingsErrors::PastEnd);
                QVERIFY(!error.text.isEmpty());
            }
            QCOMPARE(bytesOf(read), bytesOf(SettingsFile{}));
        }
    }

    void completeFileReadsBack()
    {
        QByteArray full = bytesOf(filledRecord());
        QBuffer buffer(&full);
        buffer.open(QIODevice::ReadOnly);
        SettingsFile read;
        read.read(buffer);
        QCOMPARE(bytesOf(read), full);
    }

    // Random bytes of many lengths: read or refused, and a record read from garbage
    // writes and reads back again.
    void garbageNeverBreaksTheReader()
    {
        QRandomGenerator random(4242);
        for (int round = 0; round < 400; ++round) {
            QByteArray junk(random.bounded(0, 2000), Qt::Uninitialized);
            for (char& c : junk)
                c = char(random.bounded(256));
            QBuffer buffer(&junk);
            buffer.open(QIODevice::ReadOnly);
            SettingsFile read;
            try {
                read.read(buffer);
            } catch (const CodedError& error) {
                QCOMPARE(error.code, SettingsErrors::PastEnd);
                continue;
            }
            QByteArray again = bytesOf(read);
            QBuffer second(&again);
            second.open(QIODevice::ReadOnly);
            SettingsFile reread;
            reread.read(second);
            QCOMPARE(bytesOf(reread), again);
        }
    }
};

RUVANO_TEST(TestSettingsRecord)
#include "tst_settingsrecord.moc"
