// The digit settings dialog of a display cell: zero rule, shift and zero fill.
#include "companion/LVP4Res.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace LVP4Res {

namespace {

// Upper bound for the number of positions, applied before the dialog derives its ranges from it.
constexpr int MaxKeta = 15;

// Edits the three settings for a cell of keta positions. The constructor fixes the ranges,
// setValues then loads the current settings into them, and the getters are read once the dialog is
// accepted.
class DigitSettingsDialog : public QDialog {
public:
    DigitSettingsDialog(QWidget* owner, int keta) : QDialog(owner)
    {
        setObjectName("dlg100");
        setWindowTitle(QStringLiteral("表示桁の設定"));
        setModal(true);

        m_zeroMode->setObjectName("ZeroMode");
        // The position in the list is the stored value, so the order must match the numbers in the
        // texts.
        m_zeroMode->addItems({
            QStringLiteral("0：ゼロと空白は何も表示しない"),
            QStringLiteral("1：ゼロと空白を「0」と表示する"),
            QStringLiteral("2：−1を「0」と表示し、ゼロは表示しない"),
            QStringLiteral("3：−1・ゼロ・空白をすべて「0」と表示する"),
        });
        m_shift->setObjectName("Shift");
        // A shift leaves at least one position: 5 positions allow 0 to 4, and a single one allows
        // only 0.
        m_shift->setRange(0, keta - 1);
        m_shift->setSuffix(QStringLiteral(" 桁"));
        m_fillZero->setObjectName("FillZero");
        m_fillZero->setRange(0, keta);
        m_fillZero->setSuffix(QStringLiteral(" 桁"));
        // Shown in place of the number at the minimum, 0, which means no zero fill.
        m_fillZero->setSpecialValueText(QStringLiteral("しない"));

        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("ゼロの表示(&Z)："), m_zeroMode);
        form->addRow(QStringLiteral("左へずらす(&S)："), m_shift);
        form->addRow(QStringLiteral("ゼロ埋めの桁数(&F)："), m_fillZero);

        auto* note = new QLabel(QStringLiteral("表示桁数：%1 桁").arg(keta));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        buttons->setObjectName("buttons");
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(note);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }

    void setValues(int zero, int shiftBy, int fill)
    {
        // The index is bounded by hand because the combo box does not clamp it. The spin boxes
        // clamp to their ranges themselves: with 3 positions, a shift of 7 becomes 2.
        m_zeroMode->setCurrentIndex(qBound(0, zero, m_zeroMode->count() - 1));
        m_shift->setValue(shiftBy);
        m_fillZero->setValue(fill);
    }

    int zeroModeValue() const { return m_zeroMode->currentIndex(); }
    int shiftValue() const { return m_shift->value(); }
    int fillZeroValue() const { return m_fillZero->value(); }

private:
    // Created before the constructor body runs, which already uses them; the layouts there give
    // them their parent.
    QComboBox* m_zeroMode = new QComboBox;
    QSpinBox* m_shift = new QSpinBox;
    QSpinBox* m_fillZero = new QSpinBox;
};

} // namespace

std::int32_t Call_dlg100(QWidget* owner, std::int16_t Keta, std::int16_t& ZeroMode,
                         std::int16_t& Shift, std::int16_t& FillZero)
{
    // Zero or negative counts become 1 and 20 becomes 15, so the range of the shift never turns
    // upside down.
    DigitSettingsDialog dialog(owner, qBound(1, int(Keta), MaxKeta));
    dialog.setValues(ZeroMode, Shift, FillZero);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The values come back as the dialog limited them, so accepting without an edit can still
    // change a setting that was out of range.
    ZeroMode = static_cast<std::int16_t>(dialog.zeroModeValue());
    Shift = static_cast<std::int16_t>(dialog.shiftValue());
    FillZero = static_cast<std::int16_t>(dialog.fillZeroValue());
    return 1;
}

} // namespace LVP4Res
