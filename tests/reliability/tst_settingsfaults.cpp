#include "TestRegistry.h"

#include "ChildRun.h"

#include "app/Startup.h"
#include "base/widgets/MessageBox.h"
#include "settings/SettingsFile.h"
#include "options/frmOption.h"
#include "options/mdlIniIo.h"
#include "route/frmCtl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The options as the settings file would store them.
QByteArray optionBytes(const frmOption& options)
{
    SettingsFile f;
    options.GetOptionInfo(f);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    f.write(buffer);
    return buffer.data();
}

// Limits the size of every file this process writes, as a full disk would, for as
// long as it lives. Root is bound by the limit too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// The settings file when the disk or the folder fails, and when the file is damaged.
class TestSettingsFaults : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QList<MessageBox::Shown> m_boxes;

    // Closes the console as the user does, answering "Yes"; true when the program ended.
    bool exitProgram(Startup& program)
    {
        bool ended = false;
        program.console().setEndProgram([&ended] { ended = true; });
        program.console().close();
        return QTest::qWaitFor([&ended] { return ended; }, 5000);
    }

    QList<MessageBox::Shown> errorBoxes() const
    {
        QList<MessageBox::Shown> errors;
        for (const MessageBox::Shown& box : m_boxes)
            if (box.text.startsWith(QStringLiteral("エラー Code:")))
                errors << box;
        return errors;
    }

private slots:
    void init()
    {
        if (ChildRun::skipsClass("TestSettingsFaults"))
            QSKIP("child run for another class");
        m_boxes.clear();
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            m_boxes << shown;
            return shown.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::Yes
                                                               : MessageBox::Answer::Ok;
        });
    }
    void cleanup() { MessageBox::setRecorder({}); }

    // The settings folder cannot exist, because a regular file holds its name: the
    // save error is shown and the program still ends.
    void folderThatIsAFile()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("設定 フォルダー"));
        writeAll(blocker, "not a folder");
        const QString path = blocker + QStringLiteral("/ruvano.in4");
        {
            Startup program(path);
            QVERIFY(errorBoxes().isEmpty()); // a missing file is passed over silently
            QVERIFY(exitProgram(program));
        }
        const QList<MessageBox::Shown> errors = errorBoxes();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].text.contains(QStringLiteral("\r\n内容:")));
        QVERIFY(!errors[0].text.contains(QStringLiteral("モジュール")));
        QCOMPARE(errors[0].buttons, MessageBox::Buttons::Ok);
        QCOMPARE(readAll(blocker), QByteArray("not a folder"));
    }

    // The disk fills up while the file is written: the error is shown, the program
    // ends and the settings of the last good exit are still there.
    void diskFullKeepsOldFile()
    {
        const QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("ruvano.in4"));
        {
            Startup first(path);
            first.settings().Text2[0] = QStringLiteral("/運賃/最初");
            QVERIFY(exitProgram(first));
        }
        QVERIFY(errorBoxes().isEmpty());
        const QByteArray good = readAll(path);
        QVERIFY(good.size() > SettingsFile::FixedBytes);
        {
            Startup second(path);
            QCOMPARE(second.settings().Text2[0], QStringLiteral("/運賃/最初"));
            second.settings().Text2[0] = QStringLiteral("/運賃/二回目");
            const FileSizeLimit full(64);
            QVERIFY(exitProgram(second));
        }
        QCOMPARE(errorBoxes().size(), 1);
        QCOMPARE(readAll(path), good);
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(own.path()).entryList(QDir::Files), QStringList{QStringLiteral("ruvano.in4")});
    }

    // A file cut short at any item boundary or inside an item: one error box naming
    // the loader, and every setting keeps its default.
    void truncatedFileKeepsDefaults()
    {
        const QString good = m_dir.filePath(QStringLiteral("full.in4"));
        {
            Startup first(good);
            first.settings().Text2[1] = QStringLiteral("放送 データ");
            first.settings().Combo2 = 7;
            first.settings().Command9[1] = RGB(1, 2, 3);
            QVERIFY(exitProgram(first));
        }
        const QByteArray full = readAll(good);
        const QString cutPath = m_dir.filePath(QStringLiteral("cut.in4"));
        Startup program(cutPath);
        const QByteArray defaults = optionBytes(program.options());
        CtrlDataInfo consoleBefore;
        program.console().GetCtrlDataInfo(consoleBefore);

        for (qsizetype cut = 0; cut < full.size(); cut += (cut < 40 ? 1 : 7)) {
            m_boxes.clear();
            writeAll(cutPath, full.left(cut));
            mdlIniIo::LoadIni(program.options(), cutPath);
            const QString where = QStringLiteral("cut at %1").arg(cut);
            QVERIFY2(errorBoxes().size() == 1, qPrintable(where));
            QVERIFY2(errorBoxes()[0].text.endsWith(QStringLiteral("モジュール:mdlIniIo.LoadIni()")),
                     qPrintable(where));
            QVERIFY2(optionBytes(program.options()) == defaults, qPrintable(where));
            CtrlDataInfo consoleAfter;
            program.console().GetCtrlDataInfo(consoleAfter);
            QVERIFY2(consoleAfter.HScroll1_0 == consoleBefore.HScroll1_0
                         && consoleAfter.EntryPaneIndex == consoleBefore.EntryPaneIndex,
                     qPrintable(where));
        }
    }

    // Garbage in place of the settings file: at most one error box, never a crash,
    // and the program still ends and writes a good file.
    void garbageFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("garbage.in4"));
        QRandomGenerator random(7);
        for (int round = 0; round < 12; ++round) {
            QByteArray junk(random.bounded(1, 3000), Qt::Uninitialized);
            for (char& c : junk)
                c = char(random.bounded(256));
            writeAll(path, junk);
            m_boxes.clear();
            Startup program(path);
            QVERIFY(errorBoxes().size() <= 1);
            QVERIFY(exitProgram(program));
        }
        QVERIFY(readAll(path).size() >= SettingsFile::FixedBytes);
    }
};

RUVANO_TEST(TestSettingsFaults)
#include "tst_settingsfaults.moc"
