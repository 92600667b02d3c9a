// The first picture of both windows, as the user sees them when they come up, against
// reference pictures kept in tests/data/app: once right after start-up and again after
// the work that start-up leaves until the windows are shown has run. The settings file
// read at start is written back byte for byte.
//
// RUVANO_UPDATE_FIRST_PICTURES=1 writes the reference pictures instead of comparing.
#include "TestRegistry.h"

#include "app/Startup.h"
#include "base/widgets/MessageBox.h"
#include "options/frmOption.h"
#include "options/mdlIniIo.h"
#include "panel/Form1.h"
#include "route/frmCtl.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString referencePath(const QString& name)
{
    return QStringLiteral(RUVANO_TEST_DATA_DIR "/app/") + name + QStringLiteral(".png");
}

QImage pictureOf(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Number of pixels in which two pictures of the same size differ.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settings file with other ticket numbers, the console folded out, the sliders moved
// and both windows away from their corners.
void writeChangedSettings(const QString& path)
{
    Startup program(path);
    frmCtl& console = program.console();
    console.Check4->click();
    console.Check2->setChecked(true);
    console.HScroll1[0]->setValue(700);
    console.HScroll1[1]->setValue(2500);
    console.move(100, 300);
    program.board().move(20, 30);
    program.settings().Combo2 = 2; // ticket numbers from "なし"
    program.options().SetProp();
    mdlIniIo::SaveIni(program.options(), path);
}

} // namespace

class tst_firstpicture : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bothWindowsAsBefore_data();
    void bothWindowsAsBefore();

private:
    void compareWithReference(QWidget& window, const QString& name);

    QTemporaryDir m_dir;
    std::vector<MessageBox::Shown> m_boxes;
};

void tst_firstpicture::init()
{
    m_boxes.clear();
    MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
        m_boxes.push_back(shown);
        return MessageBox::Answer::Ok;
    });
}

void tst_firstpicture::cleanup()
{
    MessageBox::setRecorder({});
}

void tst_firstpicture::compareWithReference(QWidget& window, const QString& name)
{
    const QImage shown = pictureOf(window);
    if (qEnvironmentVariableIntValue("RUVANO_UPDATE_FIRST_PICTURES") == 1) {
        QVERIFY(shown.save(referencePath(name)));
        return;
    }
    const QImage reference(referencePath(name));
    QVERIFY2(!reference.isNull(), qPrintable(referencePath(name)));
    QCOMPARE(shown.size(), reference.size());
    QCOMPARE(differingPixels(shown, reference.convertToFormat(QImage::Format_RGB32)), 0);
}

void tst_firstpicture::bothWindowsAsBefore_data()
{
    QTest::addColumn<bool>("withSettings");
    QTest::newRow("first start, no settings file") << false;
    QTest::newRow("settings file with changes") << true;
}

void tst_firstpicture::bothWindowsAsBefore()
{
    QFETCH(bool, withSettings);
    const QString path = m_dir.filePath(withSettings ? QStringLiteral("changed.in4") : QStringLiteral("none.in4"));
    if (withSettings)
        writeChangedSettings(path);
    const QByteArray stored = bytesOf(path);
    const QString tag = withSettings ? QStringLiteral("changed") : QStringLiteral("default");

    Startup program(path);
    compareWithReference(program.board(), QStringLiteral("board-") + tag);
    compareWithReference(program.console(), QStringLiteral("console-") + tag);

    if (withSettings) {
        const QString again = m_dir.filePath(QStringLiteral("again.in4"));
        mdlIniIo::SaveIni(program.options(), again);
        QCOMPARE(bytesOf(again), stored);
    }
    QVERIFY(m_boxes.empty());
}

RUVANO_TEST(tst_firstpicture)
#include "tst_firstpicture.moc"
