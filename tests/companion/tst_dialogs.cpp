/*
 * Runs the digit settings, text box and date dialogs and checks both what they show and what they
 * write back. A handler given to whenModal works on the open dialog while the Call_ function waits
 * for it to close. Problems met in the handler are collected in a string and checked after the
 * call, because a QTest macro would return from the handler alone and leave the dialog open. The
 * records are passed by reference, and a cancelled dialog has to leave them as they were.
 */
#include "TestRegistry.h"

#include "ModalDriver.h"

#include "companion/LVP4Res.h"

#include "base/Cp932.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void digitSettings_data()
    {
        QTest::addColumn<int>("keta");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QList<int>>("entered");  // zero mode, shift, fill zero
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("accepted") << 4 << true << QList<int>{3, 2, 4} << 1 << QList<int>{3, 2, 4};
        // The expected values are the ones the test passes in, not the ones entered before
        // cancelling.
        QTest::newRow("cancelled") << 4 << false << QList<int>{3, 2, 4} << 0
                                   << QList<int>{1, 0, 2};
        // With two digits, the entered 9 and 9 come back as shift 1 and fill 2: a QSpinBox limits
        // setValue to its range, and the ranges follow the digit count.
        QTest::newRow("limited to the cell") << 2 << true << QList<int>{2, 9, 9} << 1
                                             << QList<int>{2, 1, 2};
    }
    void digitSettings()
    {
        QFETCH(int, keta);
        QFETCH(bool, accept);
        QFETCH(QList<int>, entered);
        QFETCH(int, result);
        QFETCH(QList<int>, expected);

        QString failure;
        int shownZeroMode = -1;
        whenModal([&](QDialog* dialog) {
            if (dialog->objectName() != "dlg100")
                failure = "unexpected dialog " + dialog->objectName();
            auto* zero = child<QComboBox>(dialog, "ZeroMode", failure);
            auto* shift = child<QSpinBox>(dialog, "Shift", failure);
            auto* fill = child<QSpinBox>(dialog, "FillZero", failure);
            if (!zero || !shift || !fill)
                return;
            // Read before anything is changed, this shows that the dialog started from the
            // caller's value.
            shownZeroMode = zero->currentIndex();
            zero->setCurrentIndex(entered[0]);
            shift->setValue(entered[1]);
            fill->setValue(entered[2]);
            accept ? dialog->accept() : dialog->reject();
        });
        // The starting values differ from those entered in every row, so a result that was never
        // written back is noticed.
        std::int16_t zeroMode = 1, shift = 0, fillZero = 2;
        const int answer = LVP4Res::Call_dlg100(nullptr, std::int16_t(keta), zeroMode, shift,
                                                fillZero);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(shownZeroMode, 1);
        QCOMPARE(answer, result);
        QCOMPARE((QList<int>{zeroMode, shift, fillZero}), expected);
    }

    void textBoxShowsTheLines()
    {
        QString failure;
        QStringList lines;
        whenModal([&](QDialog* dialog) {
            auto* box = child<QPlainTextEdit>(dialog, "Text", failure);
            auto* buttons = child<QDialogButtonBox>(dialog, "buttons", failure);
            if (!box || !buttons)
                return;
            if (!box->isReadOnly())
                failure = "the text box is editable";
            // Each block is one line of the document without its line break, so the "\r\n" ends do
            // not appear in the comparison.
            for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
                lines << b.text();
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        // The empty line in the middle has to survive as an empty entry, while the line break at
        // the very end must not add a fifth line.
        const QByteArray text = Cp932::fromUnicode(
            QStringLiteral("型番：ruvano\r\nバージョン：1.0.0\r\n\r\n開発：ルヴァノ 2026\r\n"));
        LVP4Res::Call_dlg110(nullptr, 1, text);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(lines, (QStringList{QStringLiteral("型番：ruvano"),
                                     QStringLiteral("バージョン：1.0.0"), QString(),
                                     QStringLiteral("開発：ルヴァノ 2026")}));
    }

    void dateChooser_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("expected"); // year, month, day, day of week
        // 5 February 2027 is a Friday, which is 5 when the days are counted from Sunday as 0.
        QTest::newRow("chosen") << true << 1 << QList<int>{2027, 2, 5, 5};
        QTest::newRow("cancelled") << false << 0 << QList<int>{0, 0, 0, 0};
    }
    void dateChooser()
    {
        QFETCH(bool, accept);
        QFETCH(int, result);
        QFETCH(QList<int>, expected);
        QString failure;
        QDate shown;
        whenModal([&](QDialog* dialog) {
            auto* calendar = child<QCalendarWidget>(dialog, "Calendar", failure);
            if (!calendar)
                return;
            shown = calendar->selectedDate();
            calendar->setSelectedDate(QDate(2027, 2, 5));
            accept ? dialog->accept() : dialog->reject();
        });
        // The record is passed without being filled in, and the cancelled row expects its date
        // fields to be zero still.
        LVP4Res::SYSTEMTIME date;
        const int answer = LVP4Res::Call_dlg111(nullptr, date);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(shown, QDate::currentDate()); // a zeroed record starts at today
        QCOMPARE(answer != 0, result != 0);
        QCOMPARE((QList<int>{date.wYear, date.wMonth, date.wDay, date.wDayOfWeek}), expected);
        // The dialog picks a day and no time, so the time fields stay zero whether it is accepted
        // or cancelled.
        QCOMPARE(date.wHour + date.wMinute + date.wSecond + date.wMilliseconds, 0);
    }
};

RUVANO_TEST(TestDialogs)
#include "tst_dialogs.moc"
