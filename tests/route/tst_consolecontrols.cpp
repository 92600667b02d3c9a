// The console's controls worked from outside as a user works them: the sliders by
// arrows, track, keys and wheel, and the keys of focused controls and the keypad.
#include "TestRegistry.h"

#include "ConsoleFixture.h"
#include "stopname/ChimeiCtl_A.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

using namespace ConsoleFixture;

namespace {

// Where the style draws the thumb of a scroll bar now.
QRect thumbRect(const QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

void roll(QWidget* target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class tst_consolecontrols : public QObject {
    Q_OBJECT
private slots:
    void slidersStartAtTheStripDefaults();
    void sliderInputMovesTheThumbItsWay_data();
    void sliderInputMovesTheThumbItsWay();
    void heldArrowRepeatsItsWay_data();
    void heldArrowRepeatsItsWay();
};

void tst_consolecontrols::slidersStartAtTheStripDefaults()
{
    // What the sliders show at a first start is what the strip runs, and what the
    // settings file keeps for the next start.
    Console c;
    QCOMPARE(c.control<QScrollBar>("HScroll1(0)")->value(), 5);
    QCOMPARE(c.control<QScrollBar>("HScroll1(1)")->value(), 1500);
    QCOMPARE(c.control<QLabel>("Label1(0)")->text(), QString("5"));
    QCOMPARE(c.control<QLabel>("Label1(1)")->text(), QString("1500"));
    QCOMPARE(int(c.board.ChimeiCtl->Speed()), 5);
    QCOMPARE(c.board.ChimeiCtl->ScrollStartWait(), 1500);
    CtrlDataInfo info;
    c.console.GetCtrlDataInfo(info);
    QCOMPARE(info.HScroll1_0, 5);
    QCOMPARE(info.HScroll1_1, 1500);
}

void tst_consolecontrols::sliderInputMovesTheThumbItsWay_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("towardsRight"); // 1: the thumb moves right, -1: left
    QTest::addColumn<int>("steps");        // single (1) or page (2) steps, 0: to an end or by the wheel
    QTest::newRow("right arrow") << "right arrow" << 0 << 1 << 1;
    QTest::newRow("left arrow") << "left arrow" << 0 << -1 << 1;
    QTest::newRow("track right of the thumb") << "right track" << 0 << 1 << 2;
    QTest::newRow("track left of the thumb") << "left track" << 0 << -1 << 2;
    QTest::newRow("Right") << "key" << int(Qt::Key_Right) << 1 << 1;
    QTest::newRow("Left") << "key" << int(Qt::Key_Left) << -1 << 1;
    QTest::newRow("Down") << "key" << int(Qt::Key_Down) << 1 << 1;
    QTest::newRow("Up") << "key" << int(Qt::Key_Up) << -1 << 1;
    QTest::newRow("PageDown") << "key" << int(Qt::Key_PageDown) << 1 << 2;
    QTest::newRow("PageUp") << "key" << int(Qt::Key_PageUp) << -1 << 2;
    QTest::newRow("End: the right end") << "key" << int(Qt::Key_End) << 1 << 0;
    QTest::newRow("Home: the left end") << "key" << int(Qt::Key_Home) << -1 << 0;
    QTest::newRow("wheel towards the user") << "wheel down" << 0 << 1 << 0;
    QTest::newRow("wheel away") << "wheel up" << 0 << -1 << 0;
}

void tst_consolecontrols::sliderInputMovesTheThumbItsWay()
{
    QFETCH(QString, input);
    QFETCH(int, key);
    QFETCH(int, towardsRight);
    QFETCH(int, steps);
    Console c;
    for (const char* name : {"HScroll1(0)", "HScroll1(1)"}) {
        auto* bar = c.control<QScrollBar>(name);
        // Single steps large enough that the thumb moves by whole pixels.
        bar->setSingleStep(100);
        bar->setPageStep(300);
        const int start = (bar->minimum() + bar->maximum()) / 2;
        bar->setValue(start);
        const QRect thumb = thumbRect(bar);
        const int middle = bar->height() / 2;
        if (input == "right arrow")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, middle));
        else if (input == "left arrow")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, middle));
        else if (input == "right track")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(thumb.right() + 4, middle));
        else if (input == "left track")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(thumb.left() - 4, middle));
        else if (input == "wheel down")
            roll(bar, -120);
        else if (input == "wheel up")
            roll(bar, 120);
        else
            QTest::keyClick(bar, Qt::Key(key));
        const int moved = thumbRect(bar).x() - thumb.x();
        QVERIFY2(moved * towardsRight > 0, qPrintable(QStringLiteral("%1: thumb moved %2").arg(name).arg(moved)));
        // The right end is the small end.
        const int step = steps == 1 ? bar->singleStep() : bar->pageStep();
        if (steps != 0)
            QCOMPARE(bar->value(), start - towardsRight * step);
        else if (key != 0)
            QCOMPARE(bar->value(), towardsRight > 0 ? bar->minimum() : bar->maximum());
        else
            QVERIFY((bar->value() - start) * towardsRight < 0);
        // The value display and the strip follow.
        QCOMPARE(c.control<QLabel>(QString(name).replace("HScroll1", "Label1"))->text(), QString::number(bar->value()));
    }
    QCOMPARE(int(c.board.ChimeiCtl->Speed()), c.control<QScrollBar>("HScroll1(0)")->value());
    QCOMPARE(c.board.ChimeiCtl->ScrollStartWait(), c.control<QScrollBar>("HScroll1(1)")->value());
}

void tst_consolecontrols::heldArrowRepeatsItsWay_data()
{
    QTest::addColumn<bool>("rightArrow");
    QTest::newRow("right arrow") << true;
    QTest::newRow("left arrow") << false;
}

void tst_consolecontrols::heldArrowRepeatsItsWay()
{
    // An arrow held down keeps stepping the way it stepped first.
    QFETCH(bool, rightArrow);
    Console c;
    auto* bar = c.control<QScrollBar>("HScroll1(1)");
    bar->setValue(1500);
    const QPoint arrow(rightArrow ? bar->width() - 3 : 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
    if (rightArrow)
        QTRY_VERIFY(bar->value() <= 1495);
    else
        QTRY_VERIFY(bar->value() >= 1505);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
}

RUVANO_TEST(tst_consolecontrols)
#include "tst_consolecontrols.moc"
