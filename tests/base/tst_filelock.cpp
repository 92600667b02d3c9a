// The kernel-held lock file: one holder at a time, let go with its process however
// that ends, and refused where the file cannot be made.
#include "TestRegistry.h"

#include "base/FileLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_filelock : public QObject {
    Q_OBJECT
private slots:
    void oneHolderAtATime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.lock"));
        {
            FileLock first(path);
            QCOMPARE(first.tryLock(), FileLock::Result::Taken);
            QCOMPARE(first.tryLock(), FileLock::Result::Taken);
            FileLock second(path);
            QCOMPARE(second.tryLock(), FileLock::Result::Held);
            QVERIFY(!second.isLocked());
        }
        QVERIFY(!QFile::exists(path));
        FileLock again(path);
        QCOMPARE(again.tryLock(), FileLock::Result::Taken);
    }

    // Another process holds it (flock -o: the lock stays with flock itself, not with the
    // command it runs); once that process is killed the lock is free, though its file is
    // still there.
    void goesWithItsProcess()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.lock"));
        QProcess holder;
        holder.start(QStringLiteral("flock"), {QStringLiteral("-o"), path, QStringLiteral("sh"), QStringLiteral("-c"),
                                               QStringLiteral("echo held; exec cat")});
        QVERIFY(holder.waitForReadyRead());
        FileLock lock(path);
        QCOMPARE(lock.tryLock(), FileLock::Result::Held);
        holder.kill();
        QVERIFY(holder.waitForFinished());
        holder.closeWriteChannel(); // ends the command it ran, which lost the lock with it
        QVERIFY(QFile::exists(path));
        QCOMPARE(lock.tryLock(), FileLock::Result::Taken);
    }

    void failsWhereNoFileCanBe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << QStringLiteral("missing/run.lock");
        QTest::newRow("link") << QStringLiteral("link.lock");
    }
    void failsWhereNoFileCanBe()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("link.lock"))));
        FileLock lock(dir.filePath(name));
        QCOMPARE(lock.tryLock(), FileLock::Result::Failed);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("elsewhere"))));
    }
};

RUVANO_TEST(tst_filelock)
#include "tst_filelock.moc"
