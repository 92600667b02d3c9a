// Files that are not regular files (FIFOs, folders, links to them), the write-side check
// of a file to be replaced, side settings values, and message boxes with very long text.
#include "ModalDriver.h"
#include "TestRegistry.h"

#include "base/widgets/MessageBox.h"
#include "base/MessageText.h"
#include "base/RegularFile.h"
#include "base/SideSettings.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each value is a state of one path before a test looks at it. The two link kinds also create a
// separate target that the path points to, and Missing creates nothing, so the path is just a
// name.
enum class Kind { Regular, Fifo, Folder, LinkToRegular, LinkToFifo, Missing, ReadOnlyRegular };

// Makes name in dir the kind of thing asked for and returns its path.
QString make(const QTemporaryDir& dir, const QString& name, Kind kind)
{
    const QString path = dir.filePath(name);
    const QByteArray native = QFile::encodeName(path);
    auto writeRegular = [](const QString& at) {
        QFile file(at);
        if (file.open(QIODevice::WriteOnly))
            file.write("content");
    };
    switch (kind) {
    case Kind::Regular: writeRegular(path); break;
    case Kind::ReadOnlyRegular:
        // The content goes in before the mode changes, since an ordinary user could no longer open
        // the file for writing at 0444.
        writeRegular(path);
        ::chmod(native.constData(), 0444);
        break;
    case Kind::Fifo: ::mkfifo(native.constData(), 0644); break;
    case Kind::Folder: QDir(dir.path()).mkdir(name); break;
    case Kind::LinkToRegular:
        // The target gets a name of its own, because the path itself has to be the link. The
        // static QFile::link takes the existing file first and the name of the new link second.
        writeRegular(path + ".target");
        QFile::link(path + ".target", path);
        break;
    case Kind::LinkToFifo:
        ::mkfifo(QFile::encodeName(path + ".target").constData(), 0644);
        QFile::link(path + ".target", path);
        break;
    case Kind::Missing: break;
    }
    return path;
}

} // namespace

// QTest data columns carry these enums inside a QVariant, which needs both known as metatypes. The
// macro has to stand at global scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(RegularFile::Target)

class OutsideFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A link counts as what it points to: one to a regular file opens, one to a FIFO is refused
    // like the FIFO itself.
    void openForReading_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("regular file") << Kind::Regular << true;
        QTest::newRow("link to a regular file") << Kind::LinkToRegular << true;
        QTest::newRow("FIFO") << Kind::Fifo << false;
        QTest::newRow("link to a FIFO") << Kind::LinkToFifo << false;
        QTest::newRow("folder") << Kind::Folder << false;
        QTest::newRow("missing") << Kind::Missing << false;
    }

    // A FIFO without a writer would block a plain open() for good; here it is refused.
    void openForReading()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, opens);
        // The row's tag doubles as the file name, so the rows don't collide in the one folder that
        // all tests of this class share.
        const QString path = make(m_dir, QString::fromLatin1(QTest::currentDataTag()), kind);
        QFile file(path);
        QString why;
        QCOMPARE(RegularFile::openForReading(file, {}, &why), opens);
        QCOMPARE(file.isOpen(), opens);
        QCOMPARE(RegularFile::isRegular(path), opens);
        // The descriptor variant has to agree with the QFile variant on every row. A descriptor
        // that was handed out belongs to the caller, so the test closes it.
        const int fd = RegularFile::openDescriptor(path);
        QCOMPARE(fd >= 0, opens);
        if (fd >= 0)
            ::close(fd);
        if (opens) {
            // Reading the full content shows that the checks made while opening have not moved the
            // read position or consumed bytes.
            QCOMPARE(file.readAll(), QByteArray("content"));
        } else {
            // A refusal has to come with a reason in the out parameter, not just with false.
            QVERIFY(!why.isEmpty());
        }
    }

    void checkTarget_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<RegularFile::Target>("target");
        QTest::newRow("regular file") << Kind::Regular << RegularFile::Target::Writable;
        QTest::newRow("link to a regular file") << Kind::LinkToRegular << RegularFile::Target::Writable;
        // A regular file without write permission has its own answer, apart from NotRegular, so a
        // caller can tell the two refusals apart.
        QTest::newRow("mode 444") << Kind::ReadOnlyRegular << RegularFile::Target::ReadOnly;
        QTest::newRow("FIFO") << Kind::Fifo << RegularFile::Target::NotRegular;
        QTest::newRow("link to a FIFO") << Kind::LinkToFifo << RegularFile::Target::NotRegular;
        QTest::newRow("folder") << Kind::Folder << RegularFile::Target::NotRegular;
        QTest::newRow("missing") << Kind::Missing << RegularFile::Target::Absent;
    }

    void checkTarget()
    {
        QFETCH(Kind, kind);
        QFETCH(RegularFile::Target, target);
        // Several tags are the same as in openForReading_data, and those entries may still lie in
        // the shared folder. Without the prefix, mkfifo or mkdir would meet a name already taken.
        const QString path = make(m_dir, QStringLiteral("target-") + QTest::currentDataTag(), kind);
        QCOMPARE(RegularFile::checkTarget(path), target);
    }

    void deviceNodeIsNotRegular()
    {
        // The null device can normally be written to, so this shows that the kind of file decides
        // and not the permission.
        QCOMPARE(RegularFile::checkTarget(QStringLiteral("/dev/null")), RegularFile::Target::NotRegular);
        // Reading this device never reaches an end, so a reader that accepted it and asked for the
        // whole content would not finish.
        QFile file(QStringLiteral("/dev/zero"));
        QVERIFY(!RegularFile::openForReading(file));
    }

    void sideSettingsNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("read");
        QTest::newRow("in range") << "1.5" << 1.5;
        // Finite numbers outside the range move to the nearer bound: with 0.5 to 2.0, a stored 9
        // reads as 2.0 and -9 as 0.5.
        QTest::newRow("clamped high") << "9" << 2.0;
        QTest::newRow("clamped low") << "-9" << 0.5;
        // Values that are not finite give the default 1.0, not a bound. Clamping alone would turn
        // inf into 2.0 and could let nan through, as every ordering comparison with nan is false.
        QTest::newRow("nan") << "nan" << 1.0;
        QTest::newRow("inf") << "inf" << 1.0;
        QTest::newRow("-inf") << "-inf" << 1.0;
        QTest::newRow("text") << "fast" << 1.0;
        // 1e999 is beyond the range of a double, so it has to end at the default like inf,
        // although it is written as a plain number.
        QTest::newRow("huge exponent") << "1e999" << 1.0;
    }

    void sideSettingsNumber()
    {
        QFETCH(QString, stored);
        QFETCH(double, read);
        const QString path = m_dir.filePath(QStringLiteral("side-%1.ini").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is written by hand so that the raw text reaches the parser. Key Speed in
        // section [Voice] is what QSettings calls Voice/Speed.
        file.write("[Voice]\nSpeed=" + stored.toLatin1() + "\n");
        // Closing flushes the buffered text; QSettings opens the same path by itself and could
        // otherwise find an empty file.
        file.close();
        const QSettings settings(path, QSettings::IniFormat);
        const double value = SideSettings::number(settings, QStringLiteral("Voice/Speed"), 1.0, 0.5, 2.0);
        QVERIFY(std::isfinite(value));
        QCOMPARE(value, read);
    }

    void messageTextFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shortened");
        // One slash and 65534 letters make 65535 characters.
        const QString path = QStringLiteral("/") + QString(65534, QLatin1Char('a'));
        QTest::newRow("ordinary") << QStringLiteral("エラー Code:75\r\n内容:読めません") << false;
        // The limit is inclusive: a line of exactly MaxLineLength characters is left alone, and
        // one more character gets it shortened.
        QTest::newRow("line at the limit") << QString(MessageText::MaxLineLength, QChar(0x3042)) << false;
        QTest::newRow("line past the limit") << QString(MessageText::MaxLineLength + 1, QChar(0x3042)) << true;
        QTest::newRow("65535-character path") << QStringLiteral("エラー\r\n") + path << true;
        QTest::newRow("many lines") << QStringLiteral("行\n").repeated(MessageText::MaxLines + 5) << true;
        // Each of these characters takes two UTF-16 units, so the line has 600 units and a cut by
        // count alone could fall inside a pair.
        QTest::newRow("surrogate pairs") << QString::fromUcs4(U"𠮷").repeated(300) << true;
    }

    void messageTextFit()
    {
        QFETCH(QString, text);
        QFETCH(bool, shortened);
        const MessageText::Fitted fitted = MessageText::fit(text);
        QCOMPARE(fitted.shortened, shortened);
        if (!shortened) {
            // A text that fits comes back unchanged, including its "\r\n" line ends.
            QCOMPARE(fitted.shown, text);
            return;
        }
        const QStringList lines = fitted.shown.split(QLatin1Char('\n'));
        // A shortened text may have one line more than MaxLines, and below, a line may have one
        // character more than MaxLineLength.
        QVERIFY(lines.size() <= MessageText::MaxLines + 1);
        for (const QString& line : lines) {
            QVERIFY(line.size() <= MessageText::MaxLineLength + 1);
            // A high surrogate at the end of a line or a low one at its start would be half of a
            // split pair. The check for an empty line comes first because back() and front() need
            // at least one character.
            QVERIFY(line.isEmpty() || !line.back().isHighSurrogate());
            QVERIFY(line.isEmpty() || !line.front().isLowSurrogate());
        }
    }

    // The real box with a 65535-character folder in its text: it fits on the screen with
    // its button, and the whole text is still there in its details.
    void longMessageBoxFitsTheScreen()
    {
        const QString text = QStringLiteral("エラー Code:75\r\n内容:設定ファイルにアクセスできません。（/")
                             + QString(65534, QLatin1Char('x')) + QStringLiteral("）");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect boxGeometry;
        QRect buttonGeometry;
        QString details;
        // The handler is set up before show(), which does not return until the box is closed. It
        // copies what the checks need into locals, because the box may be gone by then.
        whenModal([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return;
            // The frame includes the title bar and borders, which have to fit on the screen as
            // well.
            boxGeometry = box->frameGeometry();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                buttonGeometry = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            details = box->detailedText();
            box->accept();
        });
        MessageBox::show(nullptr, text);
        // This also catches the case where the handler never met a QMessageBox, since the
        // rectangle then stays empty.
        QVERIFY(!boxGeometry.isEmpty());
        QVERIFY2(boxGeometry.height() <= screen.height(), qPrintable(QString::number(boxGeometry.height())));
        QVERIFY(boxGeometry.width() <= screen.width());
        // If no OK button was found, the rectangle is still null, and contains() is false for a
        // null rectangle.
        QVERIFY(screen.contains(buttonGeometry));
        // The box keeps line breaks as "\n".
        QCOMPARE(details.remove(QLatin1Char('\r')), QString(text).remove(QLatin1Char('\r')));
    }
};

RUVANO_TEST(OutsideFilesTest)
#include "tst_outsidefiles.moc"
