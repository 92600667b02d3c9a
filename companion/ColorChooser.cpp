// The colour chooser on QColorDialog, sharing the caller's custom colour table.
#include "companion/LVP4Res.h"

#include "base/widgets/ColorConversion.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace LVP4Res {

namespace {

// QColorDialog has 16 custom slots; the caller's table has 17, the last one is kept.
constexpr int QtCustomSlots = 16;

// The custom slots are static in QColorDialog and shared by the whole application, so they are
// overwritten from the caller's table before each dialog is built.
void loadCustomColours(const std::array<std::uint32_t, 17>& table)
{
    // The smaller count keeps the index valid both for Qt's slots and for the table.
    const int count = qMin(QColorDialog::customCount(), QtCustomSlots);
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, toQColor(table[std::size_t(i)]));
}

void storeCustomColours(std::array<std::uint32_t, 17>& table)
{
    const int count = qMin(QColorDialog::customCount(), QtCustomSlots);
    for (int i = 0; i < count; ++i)
        table[std::size_t(i)] = toOleColor(QColorDialog::customColor(i));
}

} // namespace

std::int32_t Lv3ChooseColor(QWidget* owner, std::uint32_t& colour,
                            std::array<std::uint32_t, 17>& customColors)
{
    loadCustomColours(customColors);
    QColorDialog dialog(toQColor(colour), owner);
    dialog.setObjectName("Lv3ChooseColor");
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    // Both lookups may give null; the button then keeps its default text.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("キャンセル"));
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Done before the result is looked at, so custom colours edited in the dialog survive a
    // cancel, while colour itself changes only on acceptance.
    storeCustomColours(customColors);
    if (!chosen)
        return 0;
    colour = toOleColor(dialog.selectedColor());
    return 1;
}

} // namespace LVP4Res
