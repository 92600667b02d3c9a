// The date chooser: a calendar that fills a SYSTEMTIME record.
#include "companion/LVP4Res.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace LVP4Res {

namespace {

// A record that is no real date, such as one with month 0 or 30 February, opens the calendar on
// today.
QDate initialDate(const SYSTEMTIME& date)
{
    const QDate given(date.wYear, date.wMonth, date.wDay);
    return given.isValid() ? given : QDate::currentDate();
}

// Only the date fields are written; the time fields keep what the caller had in them.
void fill(SYSTEMTIME& record, const QDate& date)
{
    record.wYear = static_cast<std::uint16_t>(date.year());
    record.wMonth = static_cast<std::uint16_t>(date.month());
    record.wDay = static_cast<std::uint16_t>(date.day());
    // Qt counts Monday as 1 to Sunday as 7, so the remainder turns 7 into 0 and leaves 1 to 6
    // alone.
    record.wDayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7); // Sunday is 0
}

} // namespace

std::int32_t Call_dlg111(QWidget* owner, SYSTEMTIME& date)
{
    QDialog dialog(owner);
    dialog.setObjectName("dlg111");
    dialog.setWindowTitle(QStringLiteral("日付の選択"));

    auto* calendar = new QCalendarWidget;
    calendar->setObjectName("Calendar");
    calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(initialDate(date));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("buttons");
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking a day or pressing Enter on it accepts the dialog just as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);

    // The layout makes the dialog the parent of the calendar and the buttons, which were created
    // without one, so they are deleted with it.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    // Leaving here on cancel keeps the caller's record untouched.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    fill(date, calendar->selectedDate());
    return 1;
}

} // namespace LVP4Res
