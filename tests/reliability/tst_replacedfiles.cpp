/*
 * Checks how the program copes when a sound, picture or plug-in file changes between being chosen
 * and being used. Each test copies or creates a good file in a temporary folder, uses it once to
 * prove that it works, damages it through change(), then uses it again. The _data slots supply the
 * kinds of damage, and a recorder set before each row collects the message boxes so that the tests
 * can assert which errors were reported. The sound and plug-in tests finish with a good file, to
 * show that the fault leaves nothing stuck.
 */
#include "TestRegistry.h"

#include "ChildRun.h"

#include "app/Startup.h"
#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "options/frmOption.h"
#include "panel/Backlight.h"
#include "panel/Form1.h"
#include "route/PreviewBox.h"
#include "route/frmCtl.h"
#include "sound/mdlSndAPI.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

const QString Samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");

// An unreadable sample gives empty bytes rather than a failure here.
QByteArray sampleBytes(const QString& name)
{
    QFile file(Samples + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a file chosen in the options turns into before it is used.
enum class Change { Deleted, Garbage, Empty, Folder, Truncated, Other };

// Applies a change to the file at path; other is the content of a different valid file.
void change(const QString& path, Change how, const QByteArray& other = {})
{
    // Read before the file is removed, because Truncated needs the old content later on.
    const QByteArray original = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A failed QVERIFY marks the test as failed but returns only from this function, so the
    // calling test still carries on.
    QVERIFY(QFile::remove(path));
    if (how == Change::Deleted)
        return;
    // The path still exists after this, but as something that cannot be read as a file.
    if (how == Change::Folder) {
        QVERIFY(QDir().mkdir(path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    switch (how) {
    case Change::Garbage:
        file.write(QByteArray("これは音でも画像でもありません。\r\n").repeated(40));
        break;
    case Change::Truncated:
        // Integer division: a file of 100 bytes keeps its first 33. The start survives, so the
        // header may still name a valid format.
        file.write(original.left(original.size() / 3));
        break;
    case Change::Other:
        file.write(other);
        break;
    // Empty ends up here: opening for writing has already created a file of zero bytes.
    default:
        break;
    }
}

// A bitmap header that claims a picture far larger than memory allows.
QByteArray hugeBitmapHeader()
{
    // A real 2 x 2 bitmap supplies a well-formed header, and only its two dimensions are
    // overwritten. The width sits at byte 18, after the 14-byte file header and the 4-byte size
    // field, and the height follows at 22. The result claims 60000 x 60000, or 3.6 billion pixels,
    // with data for four.
    QImage tiny(2, 2, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "BMP");
    const qint32 side = 60000;
    std::memcpy(bytes.data() + 18, &side, 4); // width
    std::memcpy(bytes.data() + 22, &side, 4); // height
    return bytes;
}

QImage filled(QColor colour)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Lets QTest store the enum in data columns and QFETCH take it out again. The macro specialises a
// global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

// Sound, picture and plug-in files that are deleted or replaced after they were
// chosen in the options and before they are used.
class TestReplacedFiles : public QObject {
    Q_OBJECT
private:
    // Emptied by init() before every data row, so a count covers that row alone.
    QList<MessageBox::Shown> m_boxes;

private slots:
    void init()
    {
        if (ChildRun::skipsClass("TestReplacedFiles"))
            QSKIP("child run for another class");
        m_boxes.clear();
        // Questions are answered "Yes" and everything else "Ok". The lambda holds this object's
        // pointer, which is why cleanup() takes the recorder away again.
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            m_boxes << shown;
            return shown.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::Yes
                                                               : MessageBox::Answer::Ok;
        });
    }
    // Runs after failed rows too, so a sound left playing by an early return does not reach the
    // next row.
    void cleanup()
    {
        mdlSndAPI::CloseAllSounds();
        MessageBox::setRecorder({});
    }

    void sound_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<Change>("how");
        for (const char* name : {"beep.wav", "pinpon.mp3", "melody.mid"}) {
            const QString s = QString::fromLatin1(name);
            QTest::addRow("%s deleted", name) << s << Change::Deleted;
            QTest::addRow("%s garbage", name) << s << Change::Garbage;
            QTest::addRow("%s empty", name) << s << Change::Empty;
            QTest::addRow("%s folder", name) << s << Change::Folder;
            QTest::addRow("%s truncated", name) << s << Change::Truncated;
        }
    }
    // A waited sound whose file went bad: the call returns, nothing plays, and the
    // channel plays the next good sound.
    void sound()
    {
        QFETCH(QString, sample);
        QFETCH(Change, how);
        QTemporaryDir dir;
        // Only the extension comes from the sample: "beep.wav" becomes a name with a space and
        // Japanese characters that ends in ".wav".
        const QString path = dir.filePath(QStringLiteral("選んだ 音.") + sample.section('.', -1));
        QVERIFY(QFile::copy(Samples + QLatin1Char('/') + sample, path));
        // Playing the intact copy first shows that a later silence comes from the change and not
        // from the sample.
        mdlSndAPI::PlaySoundFile(path, QStringLiteral("S2"), 0, 0);
        QVERIFY(mdlSndAPI::IsSoundPlaying(QStringLiteral("S2")));
        // Without this the first sound could still occupy S2 and make the check after the change
        // meaningless.
        mdlSndAPI::CloseAllSounds();

        change(path, how);
        mdlSndAPI::PlaySoundFile(path, QStringLiteral("S2"), 1, 0);
        // A third of a sound may still be playable, so either outcome is accepted for a truncated
        // file.
        if (how != Change::Truncated)
            QVERIFY(!mdlSndAPI::IsSoundPlaying(QStringLiteral("S2")));
        mdlSndAPI::PlaySoundFile(Samples + QStringLiteral("/beep.wav"), QStringLiteral("S2"), 0, 0);
        QVERIFY(mdlSndAPI::IsSoundPlaying(QStringLiteral("S2")));
        QVERIFY(m_boxes.isEmpty());
    }

    // The last column separates the two outcomes: no regular file at the path stays silent, while
    // a file that exists but does not decode gives one error box.
    void picture_data()
    {
        QTest::addColumn<Change>("how");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<bool>("reported");
        QTest::newRow("deleted") << Change::Deleted << QByteArray() << false;
        QTest::newRow("folder") << Change::Folder << QByteArray() << false;
        QTest::newRow("text") << Change::Garbage << QByteArray() << true;
        QTest::newRow("empty") << Change::Empty << QByteArray() << true;
        QTest::newRow("huge") << Change::Other << hugeBitmapHeader() << true;
    }
    // The ON1 user picture went bad: the board keeps the picture it showed, the
    // labels still take their colour, and only an unreadable file is reported.
    void picture()
    {
        QFETCH(Change, how);
        QFETCH(QByteArray, replacement);
        QFETCH(bool, reported);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("パネル ON1.bmp"));
        QVERIFY(filled(Qt::blue).save(path, "BMP"));
        OptionSettings settings;
        settings.setOption3(1, true);
        settings.setOption3(2, true);
        settings.txtSelectPanel[1] = path;
        Form1 board;
        Backlight::Option4_Click(board, settings, 1);
        // Sets the baseline: the same pixel must still be blue after the second click, when the
        // file can no longer supply it.
        QCOMPARE(board.picture().pixelColor(5, 5), QColor(Qt::blue));

        change(path, how, replacement);
        Backlight::Option4_Click(board, settings, 1);
        QCOMPARE(board.picture().pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(m_boxes.size(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(m_boxes[0].title, QStringLiteral("エラー"));
    }

    void plugin_data()
    {
        QTest::addColumn<Change>("how");
        QTest::newRow("deleted") << Change::Deleted;
        QTest::newRow("garbage") << Change::Garbage;
        QTest::newRow("folder") << Change::Folder;
        QTest::newRow("truncated") << Change::Truncated;
        QTest::newRow("other plug-in") << Change::Other;
    }
    // The ticket plug-in went bad between choosing it and a stop: the stop is still
    // presented, the preview stays blank, and a plug-in put back draws again.
    void plugin()
    {
        QFETCH(Change, how);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("整理券 プラグイン.4SP"));
        QVERIFY(QFile::copy(Samples + QStringLiteral("/plugins/barcode.4SP"), path));
        Startup program(dir.filePath(QStringLiteral("ruvano.in4")));
        OptionSettings& s = program.settings();
        s.chkUseSeiriPrev = 1;
        s.txtSeiriPlgDir = path;
        QVERIFY(program.options().SetPlgin(path) != 0);
        QVERIFY(program.route().LoadFareFile(Samples, QStringLiteral("12"), 1));
        frmCtl& console = program.console();
        // Held by reference so that isBlank() looks at the present content of the preview at each
        // call.
        const QImage& preview = console.picSeirikenPrev->buffer();
        const auto isBlank = [&preview] {
            const QImage white = [&] {
                QImage w(preview.size(), preview.format());
                w.fill(Qt::white);
                return w;
            }();
            return preview == white;
        };
        // The intact plug-in has to draw something first, or a blank preview later would prove
        // nothing. Each stage moves to another stop: 2 with the good file, 3 with the changed one,
        // 4 with the restored one.
        console.DispData(2);
        QVERIFY(!isBlank());

        // The bytes of the second plug-in are passed for every row, but change() writes them only
        // for Other.
        change(path, how, sampleBytes(QStringLiteral("plugins/simple.4SP")));
        console.DispData(3);
        QCOMPARE(program.route().FareTable[3].StopName.isEmpty(), false);
        // Another valid plug-in is expected to draw, so Other is the one row whose preview is not
        // blank.
        QCOMPARE(isBlank(), how != Change::Other);
        QVERIFY(m_boxes.isEmpty());

        // QFile::copy does not overwrite, so whatever stands at the path has to go first, and a
        // folder needs rmdir. The result of remove is not checked because in the deleted row there
        // is nothing to remove.
        if (how == Change::Folder)
            QVERIFY(QDir().rmdir(path));
        else
            QFile::remove(path);
        QVERIFY(QFile::copy(Samples + QStringLiteral("/plugins/barcode.4SP"), path));
        console.DispData(4);
        QVERIFY(!isBlank());
    }
};

RUVANO_TEST(TestReplacedFiles)
#include "tst_replacedfiles.moc"
