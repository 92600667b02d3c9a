/*
 * Checks the board window: where its cells, labels, clock and strip lie, what it shows after
 * start-up, and how it answers the mouse. Every test builds its own Form1, and a plain QWidget
 * plays the control panel where one is needed. Displayed text is read back from the cells' pixels
 * through PanelTest::readCell instead of being taken from their values. Modal dialogs run a nested
 * event loop, so whatever is to close them has to be in place before the click that opens them.
 * Mouse events are aimed at the child under the point, as the window system would do.
 */
#include "TestRegistry.h"

#include "PanelTestSupport.h"
#include "base/widgets/Fonts.h"
#include "settings/OptionSettings.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "panel/mdlModel.h"
#include "stopname/ChimeiCtl_A.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTime>
#include <QTimer>

namespace {

// Shifts each ASCII digit to its full-width form, which starts at U+FF10. For 27, '2' becomes
// U+FF12 and '7' becomes U+FF17.
QString fullWidth(int n)
{
    QString text = QString::number(n);
    for (QChar& c : text)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return text;
}

// Rejects and counts every modal dialog that opens while it lives.
class ModalGuard {
public:
    // The timer also fires inside a dialog's own event loop. An unexpected dialog is therefore
    // rejected within about 10 ms and the test fails on the count instead of hanging.
    ModalGuard()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Gives null when no modal widget is open or when it is not a QDialog; neither is
            // counted.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                dialog->reject();
            }
        });
        m_timer.start();
    }
    int opened = 0;

private:
    // Dies with the guard and takes the connection along, so the lambda never runs with a dead
    // this.
    QTimer m_timer;
};

} // namespace

class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void window()
    {
        Form1 form;
        QCOMPARE(form.size(), QSize(596, 244));
        QCOMPARE(form.windowTitle(), QStringLiteral("Form2"));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.ChimeiCtl()->objectName(), QStringLiteral("ChimeiCtl"));
        QCOMPARE(form.ChimeiCtl()->geometry(), QRect(32, 25, 37, 196));
        QVERIFY(!form.model().builtInPicture(0).isNull());
        // The picture has exactly the window's size, so it covers the board without filler.
        QCOMPARE(form.model().builtInPicture(0).size(), QSize(596, 244));
    }

    void cellPositions_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("label");
        // Cells run row by row, eight to a row, so 9 starts the second row and 40 ends the fifth.
        // Columns are 56 or 57 pixels apart and labels lie up to 2 pixels left or 1 pixel right of
        // their cell, so one fixed step cannot replace the positions.
        QTest::newRow("1") << 1 << QPoint(129, 47) << QPoint(129, 30);
        QTest::newRow("2") << 2 << QPoint(185, 47) << QPoint(186, 30);
        QTest::newRow("3") << 3 << QPoint(242, 47) << QPoint(240, 30);
        QTest::newRow("8") << 8 << QPoint(524, 47) << QPoint(524, 30);
        QTest::newRow("9") << 9 << QPoint(129, 86) << QPoint(129, 67);
        QTest::newRow("10") << 10 << QPoint(185, 86) << QPoint(184, 67);
        QTest::newRow("13") << 13 << QPoint(355, 86) << QPoint(354, 67);
        QTest::newRow("14") << 14 << QPoint(411, 86) << QPoint(409, 67);
        QTest::newRow("16") << 16 << QPoint(524, 86) << QPoint(522, 67);
        QTest::newRow("20") << 20 << QPoint(298, 124) << QPoint(297, 106);
        QTest::newRow("27") << 27 << QPoint(242, 163) << QPoint(241, 145);
        QTest::newRow("33") << 33 << QPoint(129, 202) << QPoint(129, 184);
        QTest::newRow("35") << 35 << QPoint(242, 202) << QPoint(241, 184);
        QTest::newRow("40") << 40 << QPoint(524, 202) << QPoint(524, 184);
    }
    void cellPositions()
    {
        QFETCH(int, k);
        QFETCH(QPoint, cell);
        QFETCH(QPoint, label);
        Form1 form;
        // The child's object name carries the number in brackets, for example "Degit(7)".
        const QString index = QStringLiteral("(%1)").arg(k);
        auto* degit = form.findChild<Q_Degit*>(QStringLiteral("Degit") + index);
        auto* lbl = form.findChild<QLabel*>(QStringLiteral("lblSeiriNum") + index);
        // Leaves the test before a missing child would be dereferenced below.
        QVERIFY(degit && lbl);
        // The lookup by name and the accessor have to lead to the same widget.
        QCOMPARE(degit, form.Degit(k));
        QCOMPARE(lbl, form.lblSeiriNum(k));
        QCOMPARE(degit->geometry(), QRect(cell, QSize(52, 20)));
        // Four positions of 13 pixels make the cell's width of 52. The casts are there because
        // QCOMPARE wants the same type on both sides.
        QCOMPARE(degit->Keta(), std::int16_t(4));
        QCOMPARE(degit->DegitSize(), std::int16_t(0));
        QCOMPARE(lbl->geometry(), QRect(label, QSize(52, 16)));
        QCOMPARE(lbl->text(), fullWidth(k));
        QCOMPARE(lbl->alignment(), Qt::AlignCenter);
        QCOMPARE(lbl->font().family(), Fonts::LabelDigits);
        QCOMPARE(lbl->font().pointSizeF(), 12.75);
        QVERIFY(lbl->font().bold());
        QCOMPARE(lbl->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        // Without a background of its own the label lets the panel picture show through.
        QVERIFY(!lbl->autoFillBackground());
    }

    void clock()
    {
        Form1 form;
        QCOMPARE(form.TimeDegit(0)->geometry(), QRect(363, 2, 26, 20));
        QCOMPARE(form.TimeDegit(1)->geometry(), QRect(390, 2, 26, 20));
        for (Q_Degit* cell : {form.TimeDegit(0), form.TimeDegit(1)}) {
            QCOMPARE(cell->Keta(), std::int16_t(2));
            // isHidden tells whether the cell itself was hidden. The form is not shown, so
            // isVisible would be false for every child and prove nothing.
            QVERIFY(cell->isHidden());
        }
        QCOMPARE(form.Timer1->interval(), 1000);
        // The constructor sets the interval but leaves the timer stopped.
        QVERIFY(!form.Timer1->isActive());

        QTime before, after;
        // The minute may change between reading the time and the slot's own reading. Such a pass
        // is repeated, so before holds the hour and minute that the slot used.
        do {
            before = QTime::currentTime();
            // Called directly, so the test need not wait a second for the timer.
            form.Timer1_Timer();
            after = QTime::currentTime();
        } while (before.minute() != after.minute());
        QCOMPARE(form.TimeDegit(0)->Value(), Variant(before.hour()));
        QCOMPARE(form.TimeDegit(1)->Value(), Variant(before.minute()));
    }

    void startUpShowsOnlyThePattern()
    {
        Form1 form;
        OptionSettings settings;
        // Starts from the opposite value, so that the 1 below must come from the defaults.
        settings.Check1 = 0;
        mdlModel::ResetFareCells(form);
        mdlModel::ApplyModelDefaults(form, settings);
        QCOMPARE(settings.Check1, std::int16_t(1));
        QCOMPARE(settings.Command5[0], RGB(0, 128, 0));
        QCOMPARE(settings.Command5[1], RGB(0, 192, 0));
        QCOMPARE(settings.Command5[2], RGB(0, 192, 0));
        QCOMPARE(form.picture(), form.model().builtInPicture(0));
        // After the defaults all three states share one picture; only the label colours differ
        // between OFF and ON.
        QCOMPARE(form.model().builtInPicture(1), form.model().builtInPicture(0));
        QCOMPARE(form.model().builtInPicture(2), form.model().builtInPicture(0));
        // A space stands for a position showing only its unlit pattern, so four of them mean that
        // no segment is lit.
        for (int k = 1; k <= 40; ++k)
            QCOMPARE(PanelTest::readCell(*form.Degit(k)), QStringLiteral("    "));
    }

    void builtInPanelPlaceholdersLieUnderTheCells()
    {
        Form1 form;
        const QImage panel = form.model().builtInPicture(0).convertToFormat(QImage::Format_RGB32);
        // Edges of the grey fields in the panel picture; right and bottom are the last pixels
        // inside.
        const int left[] = {130, 186, 243, 299, 356, 412, 468, 525};
        const int right[] = {180, 236, 293, 349, 406, 462, 518, 575};
        const int top[] = {47, 86, 125, 164, 203};
        const int bottom[] = {66, 104, 143, 182, 221};
        for (int k = 1; k <= 40; ++k) {
            // Cell 20 gives row 2, column 3: the field spans x 299 to 349 and y 125 to 143. The
            // cell covers x 298 to 349 and y 124 to 143, so it hides the field completely.
            const int row = (k - 1) / 8, column = (k - 1) % 8;
            const QRect placeholder(QPoint(left[column], top[row]), QPoint(right[column], bottom[row]));
            QVERIFY(form.Degit(k)->geometry().contains(placeholder));
            // Makes sure the picture really has a grey field here; the geometry check alone
            // compares only numbers.
            QCOMPARE(QColor(panel.pixel(placeholder.center())), QColor(128, 128, 128));
        }
        QCOMPARE(QColor(panel.pixel(49, 120)).value() < 100, true); // the strip's dark area
        QCOMPARE(QColor(panel.pixel(300, 12)), QColor(Qt::white));  // the board
    }

    void roundedOutline_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top left") << QPoint(0, 0) << false;
        // Together with (3, 3) this bounds the curve: the corner cuts off more than one pixel but
        // does not reach that far in.
        QTest::newRow("top left, next") << QPoint(1, 0) << false;
        QTest::newRow("top right") << QPoint(595, 0) << false;
        QTest::newRow("bottom left") << QPoint(0, 243) << false;
        QTest::newRow("bottom right") << QPoint(595, 243) << false;
        QTest::newRow("bottom right, above") << QPoint(595, 242) << false;
        QTest::newRow("inside the corner") << QPoint(3, 3) << true;
        QTest::newRow("top edge") << QPoint(298, 0) << true;
        QTest::newRow("left edge") << QPoint(0, 122) << true;
        QTest::newRow("right edge") << QPoint(595, 122) << true;
        QTest::newRow("bottom edge") << QPoint(298, 243) << true;
    }
    void roundedOutline()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        Form1 form;
        // The mask is what shapes the window. An empty one contains no point, so the inside rows
        // would fail if none were set.
        form.applyRoundedOutline();
        QCOMPARE(form.mask().contains(point), inside);
    }

    void formInfoInTwips()
    {
        Form1 form;
        form.move(10, 20);
        FormInfo info;
        form.GetFormInfo(info);
        // One pixel is 15 twips here: 10 gives 150 and 20 gives 300.
        QCOMPARE(info.Left, 150);
        QCOMPARE(info.Top, 300);
        // Values between whole pixels are rounded to the nearest: 157 / 15 = 10.47 gives 10, and
        // 308 / 15 = 20.53 gives 21.
        form.SetFormInfo(FormInfo{157, 308});
        QCOMPARE(form.pos(), QPoint(10, 21));
    }

    void doubleClickAppliesToAllCells_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("shown");
        // 150 fills the four positions as " 150". Moved three places to the left, only its last
        // digit remains, in the first position.
        QTest::newRow("accepted, shift 5 becomes 3") << true << 3 << QStringLiteral("0   ");
        QTest::newRow("cancelled") << false << 0 << QStringLiteral(" 150");
    }
    void doubleClickAppliesToAllCells()
    {
        QFETCH(bool, accept);
        QFETCH(int, shift);
        QFETCH(QString, shown);
        Form1 form;
        QWidget console;
        form.setControlPanel(&console);
        for (int k = 1; k <= 40; ++k)
            form.Degit(k)->setValue(Variant(150));

        // Starts as true, so the check below also fails if no dialog ever opened.
        bool consoleEnabledDuringDialog = true;
        // Has to be set up first, because the double click does not return until the dialog is
        // closed.
        PanelTest::whenModal([&](QDialog* dialog) {
            consoleEnabledDuringDialog = console.isEnabled();
            if (auto* spin = dialog->findChild<QSpinBox*>("Shift"))
                spin->setValue(5);
            accept ? dialog->accept() : dialog->reject();
        });
        QTest::mouseDClick(form.Degit(7), Qt::LeftButton);

        QVERIFY(!consoleEnabledDuringDialog);
        QVERIFY(console.isEnabled());
        // The click went to cell 7 only, yet all forty must follow. After a cancel they must keep
        // their shift of 0 and their old picture.
        for (int k = 1; k <= 40; ++k) {
            QCOMPARE(form.Degit(k)->Shift(), std::int16_t(shift));
            QCOMPARE(PanelTest::readCell(*form.Degit(k)), shown);
        }
        // The clock cells are of the same class but do not take part.
        QCOMPARE(form.TimeDegit(0)->Shift(), std::int16_t(0));
    }

    void doubleClickWithoutUserSetDoesNothing()
    {
        Form1 form;
        QWidget console;
        form.setControlPanel(&console);
        form.Degit(3)->setUserSet(false);
        // Were a dialog to open, it would do so during the double click, so the count is final
        // once that call returns.
        ModalGuard guard;
        QTest::mouseDClick(form.Degit(3), Qt::LeftButton);
        QCOMPARE(guard.opened, 0);
        QVERIFY(console.isEnabled());
    }

    void dragging_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        // (10, 10) is bare board. (140, 55) lies in cell 1, (150, 38) in its label and (45, 100)
        // in the strip, and a drag begun on one of these must not move the window.
        QTest::newRow("left on the background") << QPoint(10, 10) << int(Qt::LeftButton) << true;
        QTest::newRow("right on the background") << QPoint(10, 10) << int(Qt::RightButton) << false;
        QTest::newRow("left on a cell") << QPoint(140, 55) << int(Qt::LeftButton) << false;
        QTest::newRow("left on a label") << QPoint(150, 38) << int(Qt::LeftButton) << false;
        QTest::newRow("left on the strip") << QPoint(45, 100) << int(Qt::LeftButton) << false;
    }
    void dragging()
    {
        // The offscreen window system moves no windows itself, so the board follows
        // the mouse on its own.
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(bool, moves);
        Form1 form;
        form.move(40, 30);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // childAt gives null over the bare background; the form itself is the target then.
        QWidget* target = form.childAt(at) ? form.childAt(at) : &form;
        const QPoint local = target->mapFrom(&form, at);
        const auto b = Qt::MouseButton(button);
        QTest::mousePress(target, b, {}, local);
        // A move event names no button as its cause and lists the held one in buttons(). The
        // global position is passed as well, since local coordinates shift along with a moving
        // window.
        QMouseEvent move(QEvent::MouseMove, QPointF(local + QPoint(50, 20)),
                         QPointF(target->mapToGlobal(local + QPoint(50, 20))), Qt::NoButton, b, {});
        QApplication::sendEvent(target, &move);
        QTest::mouseRelease(target, b, {}, local + QPoint(50, 20));
        // A drag of (50, 20) takes the window from (40, 30) to (90, 50).
        QCOMPARE(form.pos(), moves ? QPoint(90, 50) : QPoint(40, 30));
    }

    void clickWithoutMotionIsNoDrag_data()
    {
        QTest::addColumn<QPoint>("motion");
        QTest::newRow("tap") << QPoint(0, 0);
        QTest::newRow("a pixel of jitter") << QPoint(1, 1);
        // The largest horizontal motion that still counts as a click; with a drag distance of 10
        // it is 9.
        QTest::newRow("just short of a drag") << QPoint(QApplication::startDragDistance() - 1, 0);
    }
    void clickWithoutMotionIsNoDrag()
    {
        // A press that does not move is a click: the board does not take to the pointer,
        // during the press or after it.
        QFETCH(QPoint, motion);
        Form1 form;
        form.move(40, 30);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint at(10, 10);
        QTest::mousePress(&form, Qt::LeftButton, {}, at);
        QMouseEvent jitter(QEvent::MouseMove, QPointF(at + motion), QPointF(form.mapToGlobal(at + motion)),
                           Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&form, &jitter);
        // Checked before the release, so a board that moves and then jumps back would be noticed.
        QCOMPARE(form.pos(), QPoint(40, 30));
        QTest::mouseRelease(&form, Qt::LeftButton, {}, at + motion);
        // Far beyond the drag distance but with no button held: the release must have ended the
        // press, or the board would follow the pointer now.
        QMouseEvent after(QEvent::MouseMove, QPointF(at + QPoint(80, 60)), QPointF(form.mapToGlobal(at + QPoint(80, 60))),
                          Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&form, &after);
        QCOMPARE(form.pos(), QPoint(40, 30));
    }

    void clickRestoresAMinimisedConsole_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("on the background") << QPoint(10, 10);
        QTest::newRow("on a cell") << QPoint(140, 55);
        QTest::newRow("on the strip") << QPoint(45, 100);
    }
    void clickRestoresAMinimisedConsole()
    {
        QFETCH(QPoint, at);
        Form1 form;
        QWidget console;
        form.setControlPanel(&console);
        form.show();
        console.show();
        console.showMinimized();
        // The state may change only after events are processed, hence the waiting check. Without
        // it the test could click too early and find a console that was never minimised.
        QTRY_VERIFY(console.isMinimized());
        QWidget* target = form.childAt(at) ? form.childAt(at) : &form;
        // The point is given in board coordinates and has to be converted to those of the child
        // that gets the click.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form, at));
        QTRY_VERIFY(!console.isMinimized());
        // Hiding the console could also end the minimised state, so it has to be visible too.
        QVERIFY(console.isVisible());
    }
};

RUVANO_TEST(TestBoard)
#include "tst_board.moc"
