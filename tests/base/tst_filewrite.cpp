// The one writer: what it refuses, what it keeps of the file it replaces, and how it
// names a failure. And the reader guard's bounded whole read.
#include "TestRegistry.h"

#include "base/FileWrite.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unreadable file and an empty one both give an empty array. The saving tests expect "old" or
// "new", so a file that has vanished still fails them.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the mode with chmod because the mode a new file gets depends on the umask, and does so
// last, since the mode may forbid writing. A QVERIFY that fails in here returns only from this
// helper; the test is marked as failed, but its caller runs on.
void put(const QString& path, const QByteArray& bytes, int mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

// The word struct is needed in front of the type, as the function stat has the same name. Links
// are followed. If the call fails the result stays all zero, which matches none of the modes the
// tests expect.
struct stat statOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

// These types travel through the test tables as QVariant, which has to know them.
Q_DECLARE_METATYPE(std::optional<FileWrite::Failure>)
Q_DECLARE_METATYPE(FileWrite::ReadOnlyTargets)
Q_DECLARE_METATYPE(RegularFile::Contents::Failure)

class TestFileWrite : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void save_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<FileWrite::ReadOnlyTargets>("readOnly");
        // An empty value stands for a save that succeeds, both in this column and in what save()
        // returns.
        QTest::addColumn<std::optional<FileWrite::Failure>>("failure");
        const auto refuse = FileWrite::ReadOnlyTargets::Refuse;
        QTest::newRow("0644") << 0644 << refuse << std::optional<FileWrite::Failure>();
        QTest::newRow("0640") << 0640 << refuse << std::optional<FileWrite::Failure>();
        QTest::newRow("0600") << 0600 << refuse << std::optional<FileWrite::Failure>();
        QTest::newRow("0444 refused") << 0444 << refuse << std::optional(FileWrite::Failure::ReadOnly);
        QTest::newRow("0400 refused") << 0400 << refuse << std::optional(FileWrite::Failure::ReadOnly);
        // The same mode as the refused row, with only the caller's choice changed: the content is
        // replaced and the file is still 0444 afterwards.
        QTest::newRow("0444 replaced when asked") << 0444 << FileWrite::ReadOnlyTargets::Replace
                                                  << std::optional<FileWrite::Failure>();
    }

    // Whoever runs it, root included: a read-only file is refused unless the caller
    // asks, and a replaced file keeps its mode.
    void save()
    {
        QFETCH(int, mode);
        QFETCH(FileWrite::ReadOnlyTargets, readOnly);
        QFETCH(std::optional<FileWrite::Failure>, failure);
        // The row's tag in the name gives each row a file of its own, so a read-only file from one
        // row does not stand in the way of the next.
        const QString path = m_dir.filePath(QStringLiteral("save-%1").arg(QTest::currentDataTag()));
        put(path, "old", mode);
        const std::optional<FileWrite::Error> error = FileWrite::save(path, "new", readOnly);
        // Reduces the error to its kind, in the same optional type as the column, so that success
        // and failure are compared in one step.
        QCOMPARE(error ? std::optional(error->failure) : std::nullopt, failure);
        QCOMPARE(bytesOf(path), failure ? QByteArray("old") : QByteArray("new"));
        // The mask drops the file-type bits that st_mode also carries and keeps the permission
        // bits.
        QCOMPARE(int(statOf(path).st_mode & 07777), mode);
        if (error)
            QVERIFY(error->text().contains(path));
    }

    // A link to a regular file stays a link; the file it names is replaced.
    void linkStaysALink()
    {
        const QString target = m_dir.filePath(QStringLiteral("link-target"));
        const QString link = m_dir.filePath(QStringLiteral("link"));
        put(target, "old", 0644);
        QVERIFY(QFile::link(target, link));
        QVERIFY(!FileWrite::save(link, "new"));
        // Renaming a new file over the link's own name would put a regular file here and leave the
        // target with its old text.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(target), QByteArray("new"));
    }

    // Saving another user's file as root leaves it theirs.
    void ownerKept()
    {
        // Only root may give a file away, so for other users the test is skipped, not failed.
        if (::geteuid() != 0)
            QSKIP("needs root to give a file to another user");
        const QString path = m_dir.filePath(QStringLiteral("owned"));
        put(path, "old", 0640);
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        QVERIFY(!FileWrite::save(path, "new"));
        QCOMPARE(statOf(path).st_uid, uid_t(65534));
        QCOMPARE(statOf(path).st_gid, gid_t(65534));
        QCOMPARE(int(statOf(path).st_mode & 07777), 0640);
    }

    // A write the file-size limit stops is named as such, with the system's words, and
    // the old file stays; so does one into a folder that is missing.
    void failureNamed()
    {
        const QString path = m_dir.filePath(QStringLiteral("limited"));
        put(path, "old", 0644);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // The default action of this signal ends the process. Ignored, it lets the write return
        // EFBIG, which save() can then report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered, so the process may raise it again without special
        // rights. The 10000 bytes saved below do not fit in 4096.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::optional<FileWrite::Error> error = FileWrite::save(path, QByteArray(10000, 'x'));
        // The limit and the signal's handler belong to the whole process. Both are put back before
        // the first check, as a failing one returns at once and would leave them to the tests that
        // follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(error);
        QCOMPARE(error->failure, FileWrite::Failure::TooLarge);
        QCOMPARE(error->systemError, EFBIG);
        QVERIFY(!error->reason.contains(QStringLiteral("Unknown")));
        QCOMPARE(bytesOf(path), QByteArray("old"));
        // No temporary file may be left beside the old one; hidden names are listed too, so one
        // starting with a dot before "limited" is the only kind this pattern would not match.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("limited.*")}, QDir::Files | QDir::Hidden), QStringList());

        const std::optional<FileWrite::Error> missing = FileWrite::save(m_dir.filePath(QStringLiteral("no/such")), "x");
        QVERIFY(missing);
        QCOMPARE(missing->failure, FileWrite::Failure::Create);
    }

    void readAll_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<RegularFile::Contents::Failure>("failure");
        QTest::newRow("under the bound") << QByteArray("12345") << qint64(6) << RegularFile::Contents::Failure::None;
        // The bound itself is allowed: 6 bytes pass with a bound of 6, and 7 are refused.
        QTest::newRow("at the bound") << QByteArray("123456") << qint64(6) << RegularFile::Contents::Failure::None;
        QTest::newRow("over the bound") << QByteArray("1234567") << qint64(6) << RegularFile::Contents::Failure::TooLarge;
        QTest::newRow("empty") << QByteArray() << qint64(6) << RegularFile::Contents::Failure::None;
    }

    void readAll()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, bound);
        QFETCH(RegularFile::Contents::Failure, failure);
        const QString path = m_dir.filePath(QStringLiteral("read-%1").arg(QTest::currentDataTag()));
        put(path, content, 0644);
        const RegularFile::Contents contents = RegularFile::readAll(path, bound);
        QCOMPARE(contents.failure, failure);
        // A failed read hands out no part of the content, yet the size is still reported: the row
        // over the bound gives no bytes and a size of 7.
        QCOMPARE(contents.bytes, contents.ok() ? content : QByteArray());
        QCOMPARE(contents.size, qint64(content.size()));
        // There is a reason exactly when the read failed.
        QCOMPARE(contents.why.isEmpty(), contents.ok());
        QCOMPARE(RegularFile::readAll(m_dir.filePath(QStringLiteral("missing")), bound).failure,
                 RegularFile::Contents::Failure::Missing);
        // A folder exists but is not a regular file, so it is told apart from the missing name
        // above.
        QCOMPARE(RegularFile::readAll(m_dir.path(), bound).failure, RegularFile::Contents::Failure::NotRegular);
    }
};

RUVANO_TEST(TestFileWrite)
#include "tst_filewrite.moc"
