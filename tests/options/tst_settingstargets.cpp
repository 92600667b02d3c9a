// The settings file where it is not a plain writable file: a FIFO, a link to one, a
// read-only file, and the temporary files a killed save leaves behind.
#include "TestRegistry.h"

#include "OptionsFixture.h"

#include "base/widgets/MessageBox.h"
#include "base/SaveLeftovers.h"
#include "options/mdlIniIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Collects the text of every message box shown while the object lives and answers Ok at once, so
// no test waits for a user. The recorder holds a pointer to this object, so a Boxes has to stay
// where it was built.
struct Boxes {
    QStringList texts;
    Boxes()
    {
        MessageBox::setRecorder([this](const MessageBox::Shown& box) {
            texts << box.text;
            return MessageBox::Answer::Ok;
        });
    }
    // Takes the recorder out before texts is destroyed; otherwise a later box would write through
    // a dangling pointer.
    ~Boxes() { MessageBox::setRecorder({}); }
};

// lstat looks at the entry itself and does not follow a link, so a link to a FIFO gives false. A
// missing path gives false as well.
bool isFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Follows links. The mask drops the file type and keeps the permission, setuid, setgid and sticky
// bits. The -1 for a failed stat can equal no real mode.
int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Empties an existing file first. A failed open is silent; the file is closed, and so flushed,
// when the function returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// An unreadable file and an empty one both give an empty array, so only a comparison with
// non-empty bytes proves anything.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for its namesake.
// Each row works in its own temporary directory, so no files pass from one to the next.
class tst_SettingsTargets : public QObject {
    Q_OBJECT
private slots:
    // Loading from a FIFO would wait for a writer for ever; it is an unreadable file.
    void fifoIsNotRead_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("FIFO") << false;
        QTest::newRow("link to a FIFO") << true;
    }
    void fifoIsNotRead()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        // Without the link this is the settings path itself. With it the FIFO gets another name,
        // which leaves the settings name free for the link.
        const QString fifo = dir.filePath(throughLink ? "elsewhere" : "ruvano.in4");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QString path = dir.filePath("ruvano.in4");
        if (throughLink)
            QVERIFY(QFile::link(fifo, path));
        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::LoadIni(f.dialog, path);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")), qPrintable(boxes.texts[0]));
        // The failed load has to stop before it hands anything on to the console.
        QCOMPARE(f.console.setCtrlCalls, 0);
    }

    // A save never replaces a special file, also behind a link, nor a file whose mode
    // forbids writing; it reports code 75 and leaves the thing as it was.
    void specialTargetsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link";
        QTest::newRow("mode 444") << "readonly";
    }
    void specialTargetsAreLeftAlone()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        // Differs from path only in the link case. In the read-only case it names the settings
        // file and no FIFO is made.
        const QString fifo = dir.filePath(how == "link" ? "device" : "ruvano.in4");
        if (how == "readonly") {
            // The content has to be written before the chmod, since mode 0444 would refuse an
            // ordinary user's open for writing.
            writeFile(path, "old settings");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
            if (how == "link")
                QVERIFY(QFile::link(fifo, path));
        }
        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::SaveIni(f.dialog, path);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")), qPrintable(boxes.texts[0]));
        // A rename needs write permission on the directory only, so it would replace a 0444 file
        // without complaint. Old bytes and old mode together show that the save held back by
        // itself.
        if (how == "readonly") {
            QCOMPARE(readFile(path), QByteArray("old settings"));
            QCOMPARE(modeOf(path), 0444);
        } else {
            QVERIFY(isFifo(fifo));
            // The link must still be a link: a rename onto path would have put a regular file in
            // its place and left the FIFO untouched.
            QCOMPARE(QFileInfo(path).isSymLink(), how == "link");
        }
        // Counts what lies in the directory, so a forgotten temporary would show. QDir::System is
        // needed to list FIFOs; the link case has two entries, the FIFO and the link.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), how == "link" ? 2 : 1);
    }

    // The new file takes the old file's permission bits instead of the umask's.
    void saveKeepsTheMode_data()
    {
        // With umask 022 a file created as 0666 ends as 0644, which matches none of these rows.
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0664") << 0664;
    }
    void saveKeepsTheMode()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        writeFile(path, "old settings");
        // chmod is not subject to the umask, so the old file has exactly the row's bits.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::SaveIni(f.dialog, path);
        QCOMPARE(boxes.texts, QStringList());
        // The old content is 12 bytes long, so this size shows that new settings were really
        // written before the mode is compared.
        QVERIFY(readFile(path).size() >= 478);
        QCOMPARE(modeOf(path), mode);
    }

    // A save killed before its rename leaves "ruvano.in4.XXXXXX"; the next start removes
    // such files once they are old enough not to belong to a save running now.
    void staleTemporariesAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("removed");
        // The rows change one thing at a time: age, suffix length, kind of characters, base name.
        // A six-character suffix of only small letters or only digits stays, however old, because
        // a user may have chosen it.
        QTest::newRow("stale temporary") << "ruvano.in4.Ab12xZ" << 3600 << true;
        QTest::newRow("fresh temporary") << "ruvano.in4.Ab12xZ" << 0 << false;
        QTest::newRow("five letters") << "ruvano.in4.Ab12x" << 3600 << false;
        QTest::newRow("digits and capitals") << "ruvano.in4.AB12XZ" << 3600 << true;
        QTest::newRow("a word of six letters") << "ruvano.in4.backup" << 3600 << false;
        QTest::newRow("six digits") << "ruvano.in4.202612" << 3600 << false;
        QTest::newRow("other program") << "other.in4.Ab12xZ" << 3600 << false;
    }
    void staleTemporariesAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(int, ageSeconds);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString settings = dir.filePath("ruvano.in4");
        const QString leftover = dir.filePath(name);
        writeFile(leftover, QByteArray(300, '\0'));
        QFile file(leftover);
        // setFileTime needs an open file, and ReadWrite opens it without truncating. The time is
        // set after the content is written, as writing would renew it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
        file.close();
        // The settings file itself is never created here, so the clean-up has to work from its
        // name alone. The result is the number of files removed.
        QCOMPARE(SaveLeftovers::removeStale(settings), removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(leftover), !removed);
    }
};

RUVANO_TEST(tst_SettingsTargets)
#include "tst_settingstargets.moc"
