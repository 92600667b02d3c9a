/*
 * Starts the built program with --render as a child process and judges it from outside: by its
 * exit code, its text on standard error and the entries left in its working folder. Tests build a
 * ProgramCopy, start the child through startRender, wait for it to end and only then compare the
 * folder. A failed render has to leave the folder as it was, while an interrupted one has to leave
 * a single video that can be read back.
 */
#include "TestRegistry.h"
#include "render/VideoReadBack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// A copy of the program in a folder of its own (no settings file there) and a working
// folder holding the sample route 12, as a user would render it from a shell.
struct ProgramCopy {
    // Deletes the folder with all copies and rendered files when the struct goes, so a ProgramCopy
    // has to outlive the child working in it.
    QTemporaryDir root;
    QString program;
    QString work;

    ProgramCopy()
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("work"));
        program = root.filePath(QStringLiteral("prog/ruvano"));
        work = root.filePath(QStringLiteral("work"));
        // QFile::copy carries the permissions over, so the copied programs stay executable.
        QFile::copy(QStringLiteral(RUVANO_PROGRAM), program);
        QFile::copy(QStringLiteral(RUVANO_RENDER_PROGRAM), root.filePath(QStringLiteral("prog/ruvano-render")));
        for (const char* name : {"12.hy3", "12tp.csv"})
            QFile::copy(QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/") + QLatin1String(name),
                        QDir(work).filePath(QLatin1String(name)));
    }

    // Hidden entries count too, so a leftover temporary file with a leading dot shows up. QDir
    // sorts by name by default, which lets the tests compare with a fixed list.
    QStringList workEntries() const
    {
        return QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Returns without waiting for the child. Relative output names land in copy.work, and fileLimit is
// in bytes, with 0 for no limit.
void startRender(QProcess& process, const ProgramCopy& copy, const QStringList& arguments, qint64 fileLimit = 0)
{
    process.setWorkingDirectory(copy.work);
    // The modifier runs in the child before the program is loaded. An ignored signal and a
    // resource limit both survive exec, so they hold for the program and for whatever it starts in
    // turn.
    if (fileLimit > 0)
        process.setChildProcessModifier([fileLimit] {
            // A full disk: writes beyond the limit fail instead of ending the program.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(copy.program, QStringList{QStringLiteral("--render")} + arguments);
}

} // namespace

class tst_rendercommand : public QObject {
    Q_OBJECT
private slots:
    void failuresLeaveNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qint64>("fileLimit");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Valid route and timing, shared by rows whose fault lies elsewhere, so the message can
        // come only from the fault under test.
        const QStringList ride{QStringLiteral("--route"), QStringLiteral("12-1"), QStringLiteral("--timing"),
                               QStringLiteral("every"), QStringLiteral("2"), QStringLiteral("--until"), QStringLiteral("3")};
        QTest::newRow("missing folder") << QStringList{QStringLiteral("nowhere/ride.mp4")} + ride << qint64(0) << 1
                                        << "フォルダーがありません";
        // /proc exists but takes no new files, even from root, so this row does not depend on the
        // user running the test.
        QTest::newRow("unwritable folder") << QStringList{QStringLiteral("/proc/ride.mp4")} + ride << qint64(0) << 1
                                           << "書き込めません";
        QTest::newRow("unknown extension") << QStringList{QStringLiteral("ride.avi")} + ride << qint64(0) << 1 << "拡張子";
        // The limit is 98304 bytes for each file, which a 1280x720 video has to run into.
        QTest::newRow("full disk") << QStringList{QStringLiteral("ride.mp4"), QStringLiteral("--size"), QStringLiteral("1280x720")} + ride
                                   << qint64(96 * 1024) << 1 << "書き込めません";
        QTest::newRow("missing route") << QStringList{QStringLiteral("ride.mp4"), QStringLiteral("--route"), QStringLiteral("999-1")}
                                       << qint64(0) << 1 << "999";
        QTest::newRow("timetable without times")
            << QStringList{QStringLiteral("ride.mp4"), QStringLiteral("--route"), QStringLiteral("12-1"), QStringLiteral("--timing"),
                           QStringLiteral("timetable")}
            << qint64(0) << 1 << "12.hy3.stops がありません";
        QTest::newRow("bad option") << QStringList{QStringLiteral("ride.mp4"), QStringLiteral("--fps"), QStringLiteral("24")} + ride
                                    << qint64(0) << 2 << "--fps";
    }
    void failuresLeaveNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(qint64, fileLimit);
        QFETCH(QString, message);
        ProgramCopy copy;
        const QStringList before = copy.workEntries();
        // Declared after copy and so destroyed first: a child still running after a failed check
        // is killed before its folder is removed.
        QProcess process;
        startRender(process, copy, arguments, fileLimit);
        QVERIFY(process.waitForFinished(240000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardError());
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QTEST(process.exitCode(), "exitCode");
        QVERIFY2(output.contains(message), qPrintable(output));
        QCOMPARE(copy.workEntries(), before);
    }

    // Ctrl+C ends the video where it was: the file is complete and plays up to there.
    void interruptFinishesTheFile()
    {
        ProgramCopy copy;
        QProcess process;
        startRender(process, copy,
                    {QStringLiteral("ride.mkv"), QStringLiteral("--route"), QStringLiteral("12-1"), QStringLiteral("--timing"),
                     QStringLiteral("every"), QStringLiteral("600")});
        // Without a running child processId() is 0, and kill with 0 would signal the test's own
        // process group.
        QVERIFY(process.waitForStarted());
        // Each read empties the process buffer, so the pieces are gathered here; the awaited text
        // may arrive split over two reads.
        QString output;
        // Until the progress shows the first row on the board.
        QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromLocal8Bit(process.readAllStandardError())).contains(QStringLiteral("行 1/")),
                                 120000);
        ::kill(pid_t(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(120000));
        output += QString::fromLocal8Bit(process.readAllStandardError());
        // 130 is 128 plus 2, the number of SIGINT, as shells report it.
        QCOMPARE(process.exitCode(), 130);
        QVERIFY2(output.contains(QStringLiteral("中断しました")), qPrintable(output));
        QCOMPARE(copy.workEntries(), (QStringList{QStringLiteral("12.hy3"), QStringLiteral("12tp.csv"), QStringLiteral("ride.mkv")}));
        const VideoReadBack video = VideoReadBack::read(QDir(copy.work).filePath(QStringLiteral("ride.mkv")), false);
        QVERIFY(video.ok);
        QVERIFY(video.frameCount > 90);   // past the lamp test
    }

    // The renderer is a program beside the simulator: without it, --render says so.
    void withoutTheRendererSaysSo()
    {
        ProgramCopy copy;
        // Only the renderer goes, so the program itself still starts and has to report the
        // failure.
        QFile::remove(QFileInfo(copy.program).dir().filePath(QStringLiteral("ruvano-render")));
        QProcess process;
        startRender(process, copy, {QStringLiteral("ride.mp4"), QStringLiteral("--route"), QStringLiteral("12-1")});
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(output.contains(QStringLiteral("動画を書き出すプログラムを起動できません")) && output.contains(QStringLiteral("ruvano-render")),
                 qPrintable(output));
        QCOMPARE(copy.workEntries(), (QStringList{QStringLiteral("12.hy3"), QStringLiteral("12tp.csv")}));
    }
};

RUVANO_TEST(tst_rendercommand)
#include "tst_rendercommand.moc"
