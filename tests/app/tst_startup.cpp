// The whole program brought up in its start-up order, shut down through the console's
// exit question, and brought up again from the settings file it wrote.
#include "TestRegistry.h"

#include "app/Startup.h"
#include "base/widgets/MessageBox.h"
#include "base/ProgramInfo.h"
#include "options/ColorButton.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/frmCtl.h"
#include "stopname/ChimeiCtl_A.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the slots in the order declared, on one object, so the temporary folder and a
// settings file written in it last from one slot to the next. The first slot uses a file name of
// its own and leaves the others without a file to load.
class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartWithoutSettings();
    void exitSavesAndNextStartRestores();
    void placesOffScreenComeBack();

private:
    QTemporaryDir m_dir;
    std::vector<MessageBox::Shown> m_boxes;
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("ruvano.in4")); }
};

void tst_startup::init()
{
    m_boxes.clear();
    // Yes to each yes/no box lets the console's close go through, and no window waits for a click.
    // The lambda holds this object, so cleanup() takes it away again.
    MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
        m_boxes.push_back(shown);
        return shown.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::Yes : MessageBox::Answer::Ok;
    });
}

void tst_startup::cleanup()
{
    MessageBox::setRecorder({});
}

void tst_startup::firstStartWithoutSettings()
{
    // A save killed an hour ago left its temporary file; the start removes it.
    const QString leftover = m_dir.filePath(QStringLiteral("none.in4.Ab12xZ"));
    QFile killedSave(leftover);
    QVERIFY(killedSave.open(QIODevice::WriteOnly));
    // setFileTime() needs the file open, so it comes before close(). Nothing was written, so
    // closing flushes nothing that would renew the time.
    QVERIFY(killedSave.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    killedSave.close();
    Startup program(m_dir.filePath(QStringLiteral("none.in4")));
    QVERIFY(!QFileInfo::exists(leftover));
    frmCtl& console = program.console();
    Form1& board = program.board();
    QVERIFY(board.isVisible());
    QVERIFY(console.isVisible());
    QVERIFY(!program.options().isVisible());
    QCOMPARE(board.pos(), QPoint(0, 0));
    const QRect screen = console.screen()->geometry();
    // bottomRight() of a QRect is the last pixel inside it, and both sides are read that way, so
    // they match exactly when the frame touches the corner.
    QCOMPARE(console.frameGeometry().bottomRight(), screen.bottomRight());
    QCOMPARE(board.windowTitle(), QStringLiteral("ルヴァノ - 型番:") + ProgramInfo::programName());
    for (int k = 1; k <= 40; ++k)
        QCOMPARE(board.Degit(std::size_t(k))->Value(), Variant(QString())); // only the unlit pattern
    QCOMPARE(program.settings().Check1, std::int16_t(1));
    // The strip shows the dot colour that the options dialog shows and would save.
    program.options().buildPages();
    const auto* dotColour = program.options().findChild<ColorButton*>(QStringLiteral("Command9(1)"));
    // Ends the test on a null pointer before the lines below follow it.
    QVERIFY(dotColour);
    QCOMPARE(board.ChimeiCtl()->ForeColor(), dotColour->colour());
    QCOMPARE(board.ChimeiCtl()->ForeColor(), program.settings().Command9[1]);
    QCOMPARE(console.FrontPane(), 1);
    // A widget with no mask gives an empty region, so this shows that the button has been given a
    // shape.
    QVERIFY(!console.CommandButton1[3]->mask().isEmpty());
    QVERIFY(m_boxes.empty());
}

void tst_startup::exitSavesAndNextStartRestores()
{
    {
        // The inner block destroys this program before the next one starts, so what the second
        // shows can come only from the file.
        Startup program(settingsPath());
        frmCtl& console = program.console();
        bool ended = false;
        console.setEndProgram([&] { ended = true; });
        console.move(120, 60);
        // Two different values, so a save or load that swapped the two bars would be seen.
        console.HScroll1[0]->setValue(640);
        console.HScroll1[1]->setValue(2200);
        console.Check2->setChecked(true);
        console.Check4->click();
        QTest::mouseDClick(console.Frame1[1], Qt::LeftButton, {}, QPoint(5, 150));
        program.board().move(33, 44);
        console.close();
        QVERIFY(ended);
        // The one box is the exit question. The list is not cleared before the second start, so
        // the same count at the end covers both programs.
        QCOMPARE(m_boxes.size(), std::size_t(1));
    }
    QVERIFY(QFileInfo(settingsPath()).size() >= 478);

    Startup program(settingsPath());
    frmCtl& console = program.console();
    QCOMPARE(console.pos(), QPoint(120, 60));
    QCOMPARE(console.HScroll1[0]->value(), 640);
    QCOMPARE(console.HScroll1[1]->value(), 2200);
    QCOMPARE(console.findChild<QLabel*>("Label1(1)")->text(), QString("2200"));
    QVERIFY(console.Check2->isChecked());
    QVERIFY(console.Check4->isChecked());
    QCOMPARE(console.width(), 594);
    // A first start has pane 1 in front, so 0 here shows that the double click's effect was saved.
    QCOMPARE(console.FrontPane(), 0);
    QCOMPARE(program.board().pos(), QPoint(33, 44));
    QCOMPARE(m_boxes.size(), std::size_t(1)); // loading showed nothing
}

void tst_startup::placesOffScreenComeBack()
{
    // Windows dragged off, or left on a monitor that is gone: saved there, they come
    // back on the screen instead of out of sight.
    {
        Startup program(settingsPath());
        frmCtl& console = program.console();
        console.setEndProgram([] {});
        // The console is off to the left only, its 200 from the top being a good place; the board
        // is past both the right and the bottom edge.
        console.move(-3000, 200);
        program.board().move(5000, 7000);
        console.close();
    }
    Startup program(settingsPath());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(screen.contains(program.console().frameGeometry()));
    QVERIFY(screen.contains(program.board().frameGeometry()));
    // Only the coordinate that is off the screen changes: -3000 becomes the left edge and 200
    // stays. The board is moved on both axes until its frame ends in the screen's corner.
    QCOMPARE(program.console().pos(), QPoint(screen.left(), 200));
    QCOMPARE(program.board().frameGeometry().bottomRight(), screen.bottomRight());
}

RUVANO_TEST(tst_startup)
#include "tst_startup.moc"
