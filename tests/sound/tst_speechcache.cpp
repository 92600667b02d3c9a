// The speech cache: one folder per run below the user's cache folder, bounded in size,
// gone at the end of the run, and a folder left by a killed run removed by the next.
#include "OtherUser.h"
#include "TestRegistry.h"

#include "base/ProgramInfo.h"
#include "sound/SpeechCache.h"
#include "sound/SpeechEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString writeFile(const QString& folder, const QString& name, int bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(bytes, 'w'));
    return path;
}

// The lock of a run that was killed: its file left behind by a process that held it
// and is gone.
void writeDeadLock(const QString& path)
{
    QProcess::execute(QStringLiteral("flock"), {path, QStringLiteral("true")});
}

} // namespace

class tst_speechcache : public QObject {
    Q_OBJECT
private slots:
    void liesInTheUserCacheFolder();
    void keepsWithinItsLimit_data();
    void keepsWithinItsLimit();
    void folderGoesWithTheRun();
    void staleFoldersAreRemoved();
    void linksAreNeverFollowed_data();
    void linksAreNeverFollowed();
    void anotherUsersCacheIsRefused_data();
    void anotherUsersCacheIsRefused();
    void linkPlantedByAnotherUserIsHarmless();
    void engineSynthesisesIntoItsCache();
};

void tst_speechcache::liesInTheUserCacheFolder()
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    QCOMPARE(SpeechCache::defaultRoot(), home.filePath(QStringLiteral("ruvano/speech")));
    {
        SpeechCache cache;
        QVERIFY(cache.isValid());
        QVERIFY(cache.folder().startsWith(home.filePath(QStringLiteral("ruvano/speech/run-"))));
    }
    QCOMPARE(QDir(home.filePath(QStringLiteral("ruvano/speech"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
    qputenv("XDG_CACHE_HOME", before);
}

void tst_speechcache::keepsWithinItsLimit_data()
{
    // Files a, b, c of the sizes given go in in that order; "a" is used again before
    // "c" arrives. The limit is 100 bytes.
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("all fit") << QList<int>{30, 30, 30} << QStringList{"a", "b", "c"};
    QTest::newRow("least recently used goes") << QList<int>{40, 40, 40} << QStringList{"a", "c"};
    QTest::newRow("several go") << QList<int>{40, 40, 90} << QStringList{"c"};
    QTest::newRow("a file beyond the limit stays alone") << QList<int>{10, 10, 150} << QStringList{"c"};
}

void tst_speechcache::keepsWithinItsLimit()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QStringList, kept);
    QTemporaryDir root;
    SpeechCache cache(root.path(), 100);
    const QStringList keys{"a", "b", "c"};
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << writeFile(cache.folder(), keys[i] + QStringLiteral(".wav"), sizes[i]);
        cache.insert(keys[i], files.last());
        if (i == 1)
            QCOMPARE(cache.use(QStringLiteral("a")), files[0]);
    }
    qint64 total = 0;
    for (int i = 0; i < 3; ++i) {
        const bool keep = kept.contains(keys[i]);
        QCOMPARE(cache.contains(keys[i]), keep);
        QCOMPARE(QFile::exists(files[i]), keep); // a dropped file is deleted too
        total += keep ? sizes[i] : 0;
    }
    QCOMPARE(cache.totalBytes(), total);
}

void tst_speechcache::folderGoesWithTheRun()
{
    QTemporaryDir root;
    QString folder;
    {
        SpeechCache cache(root.path());
        folder = cache.folder();
        writeFile(folder, QStringLiteral("1.wav"), 10);
        writeFile(folder, QStringLiteral("1.txt"), 10);
    }
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_speechcache::staleFoldersAreRemoved()
{
    QTemporaryDir root;
    const QDir dir(root.path());
    // Killed: its lock file is left, no process holds it. Without a lock: killed between the
    // two. Live: another cache of this process, which keeps its folder.
    QVERIFY(dir.mkdir(QStringLiteral("run-killed")));
    writeFile(dir.filePath(QStringLiteral("run-killed")), QStringLiteral("1.wav"), 100);
    writeDeadLock(dir.filePath(QStringLiteral("run-killed.lock")));
    QVERIFY(dir.mkdir(QStringLiteral("run-nolock")));
    QVERIFY(dir.mkdir(QStringLiteral("other")));
    SpeechCache live(root.path());

    SpeechCache next(root.path());
    QVERIFY(!dir.exists(QStringLiteral("run-killed")));
    QVERIFY(!dir.exists(QStringLiteral("run-killed.lock")));
    QVERIFY(!dir.exists(QStringLiteral("run-nolock")));
    QVERIFY(dir.exists(QStringLiteral("other"))); // not a run folder: not ours to remove
    QVERIFY(QFileInfo(live.folder()).isDir());
    QVERIFY(QFileInfo(next.folder()).isDir());
}

enum class Planted { StaleRunLink, RunSwappedForLink };
Q_DECLARE_METATYPE(Planted)

void tst_speechcache::linksAreNeverFollowed_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::newRow("link named like a stale run") << Planted::StaleRunLink;
    QTest::newRow("run folder swapped for a link") << Planted::RunSwappedForLink;
}

// Another folder of the user's, linked from the cache where a run folder is looked for,
// keeps its files: the link goes, what it points to stays.
void tst_speechcache::linksAreNeverFollowed()
{
    QFETCH(Planted, planted);
    QTemporaryDir root;
    QTemporaryDir precious;
    const QString kept = writeFile(precious.path(), QStringLiteral("precious.txt"), 10);
    const QDir dir(root.path());
    if (planted == Planted::StaleRunLink) {
        QVERIFY(QFile::link(precious.path(), dir.filePath(QStringLiteral("run-1-dead"))));
        writeDeadLock(dir.filePath(QStringLiteral("run-1-dead.lock")));
        SpeechCache cache(root.path());
        QVERIFY(cache.isValid());
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("run-1-dead"))).isSymLink());
    } else {
        SpeechCache cache(root.path());
        QVERIFY(cache.isValid());
        QVERIFY(QDir().rename(cache.folder(), cache.folder() + QStringLiteral(".moved")));
        QVERIFY(QFile::link(precious.path(), cache.folder()));
    }
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(QDir(precious.path()).entryList(QDir::Files), QStringList{QStringLiteral("precious.txt")});
}

void tst_speechcache::anotherUsersCacheIsRefused_data()
{
    QTest::addColumn<bool>("othersOwnIt");
    QTest::addColumn<bool>("valid");
    QTest::newRow("own cache") << false << true;
    QTest::newRow("cache another user made") << true << false;
}

// A cache in a shared folder: the user's own is made owner-only; one that another user
// made first (who could plant or swap run folders in it) is not used at all.
void tst_speechcache::anotherUsersCacheIsRefused()
{
    QFETCH(bool, othersOwnIt);
    QFETCH(bool, valid);
    QTemporaryDir shared;
    QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
    const QString cache = shared.filePath(QStringLiteral("ruvano"));
    const QString root = cache + QStringLiteral("/speech");
    QVERIFY(QDir().mkpath(root));
    QVERIFY(QFile::setPermissions(root, QFileDevice::Permissions(0x7755)));
    if (othersOwnIt) {
        if (::geteuid() != 0)
            QSKIP("needs root to make a folder that another user owns");
        // A user id of no one on this system, given to the folders as that user's.
        QVERIFY(::chown(QFile::encodeName(cache).constData(), 4242, 4242) == 0);
        QVERIFY(::chown(QFile::encodeName(root).constData(), 4242, 4242) == 0);
    }
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", shared.path().toUtf8());
    {
        SpeechCache speech;
        QCOMPARE(speech.isValid(), valid);
        if (valid) {
            QCOMPARE(QFileInfo(cache).permissions() & 0x0077, QFileDevice::Permissions());
            QCOMPARE(QFileInfo(root).permissions() & 0x0077, QFileDevice::Permissions());
            QCOMPARE(QFileInfo(speech.folder()).permissions() & 0x0077, QFileDevice::Permissions());
        } else {
            QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        }
    }
    qputenv("XDG_CACHE_HOME", before);
}

// The attack as another user makes it: in a shared folder open to all (mode 1777), a
// second user makes the cache's folders first and plants there, named like a stale run,
// a link to a folder of ours. The cache they made is not used, and our folder keeps its
// files.
void tst_speechcache::linkPlantedByAnotherUserIsHarmless()
{
    if (!OtherUser::available())
        QSKIP("needs root to act as a second user");
    QTemporaryDir shared;
    QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    QTemporaryDir precious;
    writeFile(precious.path(), QStringLiteral("precious.txt"), 10);
    const QString root = shared.filePath(QStringLiteral("ruvano/speech"));
    const QString planted = root + QStringLiteral("/run-1-dead");
    QVERIFY(OtherUser::run(QStringLiteral("mkdir"), {QStringLiteral("-p"), root}));
    QVERIFY(OtherUser::run(QStringLiteral("ln"), {QStringLiteral("-s"), precious.path(), planted}));
    QVERIFY(OtherUser::run(QStringLiteral("flock"), {planted + QStringLiteral(".lock"), QStringLiteral("true")}));
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", shared.path().toUtf8());
    bool valid = true;
    {
        SpeechCache speech;
        valid = speech.isValid();
    }
    qputenv("XDG_CACHE_HOME", before);
    QVERIFY(!valid);
    QCOMPARE(QDir(precious.path()).entryList(QDir::Files), QStringList{QStringLiteral("precious.txt")});
    QVERIFY(QFileInfo(planted).isSymLink());
}

void tst_speechcache::engineSynthesisesIntoItsCache()
{
    QTemporaryDir dir;
    SpeechPaths paths;
    paths.voiceSettingsFile = dir.filePath(QStringLiteral("voice.ini"));
    paths.cacheRoot = dir.filePath(QStringLiteral("cache"));
    QString folder;
    {
        SpeechEngine engine(paths);
        if (!engine.isAvailable())
            QSKIP("Open JTalk with its dictionary and voice is not installed");
        QSignalSpy started(&engine, &SpeechEngine::speechStarted);
        engine.prepare({QStringLiteral("次は、市役所前です。")});
        QTRY_VERIFY_WITH_TIMEOUT(!engine.isPreparing(), 20000);
        const QString file = engine.preparedFile(QStringLiteral("次は、市役所前です。"));
        QVERIFY(file.startsWith(paths.cacheRoot + QStringLiteral("/run-")));
        folder = QFileInfo(file).absolutePath();
        // Only the synthesised audio stays; the text handed to the synthesiser is gone.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    }
    QVERIFY(!QFileInfo::exists(folder));
}

RUVANO_TEST(tst_speechcache)
#include "tst_speechcache.moc"
