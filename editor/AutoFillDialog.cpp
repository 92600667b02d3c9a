/*
 * Builds the dialog that asks for a fare rule and hands the choices back as a FareAutoFill::Rule.
 * The constructor fills the fields from a default rule, and updateEnabled ties the two distance
 * fields to the kilometre choice. The caller runs the dialog and reads rule() once it has been
 * accepted; no fare is computed here.
 */
#include "editor/AutoFillDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* fareBox(int value, const char* name)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    // The range has to come before the value: a new spin box ends at 99 and would cut a larger
    // fare down to that. 32767 is the largest signed 16-bit number.
    box->setRange(0, 32767);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" 円"));
    return box;
}

QDoubleSpinBox* kmBox(double value, const char* name)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    // Starting at 0.1 keeps a distance or band width of 0 from being entered.
    box->setRange(0.1, 999.9);
    box->setDecimals(1);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" km"));
    return box;
}

} // namespace

AutoFillDialog::AutoFillDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("運賃を自動入力"));
    const FareAutoFill::Rule defaults;

    m_bySections = new QRadioButton(QStringLiteral("区間数で計算(&S)"));
    m_bySections->setObjectName(QStringLiteral("bySections"));
    m_byKm = new QRadioButton(QStringLiteral("キロ程で計算(&K)"));
    m_byKm->setObjectName(QStringLiteral("byKm"));
    m_bySections->setChecked(true);

    m_baseFare = fareBox(defaults.baseFare, "baseFare");
    m_perStep = fareBox(defaults.perStep, "perStep");
    m_firstKm = kmBox(defaults.firstKm, "firstKm");
    m_bandKm = kmBox(defaults.bandKm, "bandKm");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("初乗り運賃(&B)："), m_baseFare);
    form->addRow(QStringLiteral("加算額(1区間・1帯ごと)(&A)："), m_perStep);
    form->addRow(QStringLiteral("初乗り距離(&F)："), m_firstKm);
    form->addRow(QStringLiteral("加算帯の幅(&W)："), m_bandKm);

    m_notIssuedZero = new QRadioButton(QStringLiteral("0(&0)"));
    m_notIssuedZero->setObjectName(QStringLiteral("notIssuedZero"));
    m_notIssuedMinus = new QRadioButton(QStringLiteral("-1(&M)"));
    m_notIssuedMinus->setObjectName(QStringLiteral("notIssuedMinus"));
    m_notIssuedZero->setChecked(true);
    // Radio buttons exclude each other within one parent. The group box keeps this pair apart from
    // the pair for the basis; side by side in the dialog, choosing -1 would uncheck the basis.
    auto* notIssued = new QGroupBox(QStringLiteral("まだ発行されていない整理券番号の欄"));
    auto* notIssuedRow = new QHBoxLayout(notIssued);
    notIssuedRow->addWidget(m_notIssuedZero);
    notIssuedRow->addWidget(m_notIssuedMinus);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("各停留所で発行済みの整理券番号の欄に、乗車停留所からの運賃を入れます。")));
    auto* basis = new QHBoxLayout;
    basis->addWidget(m_bySections);
    basis->addWidget(m_byKm);
    layout->addLayout(basis);
    layout->addLayout(form);
    layout->addWidget(notIssued);
    layout->addWidget(buttons);

    // One button of the pair is enough, as it toggles whenever the choice changes. The signal does
    // not come for the state set above, hence the direct call.
    connect(m_byKm, &QRadioButton::toggled, this, &AutoFillDialog::updateEnabled);
    updateEnabled();
}

void AutoFillDialog::updateEnabled()
{
    m_firstKm->setEnabled(m_byKm->isChecked());
    m_bandKm->setEnabled(m_byKm->isChecked());
}

FareAutoFill::Rule AutoFillDialog::rule() const
{
    FareAutoFill::Rule r;
    r.basis = m_byKm->isChecked() ? FareAutoFill::Basis::Kilometres : FareAutoFill::Basis::Sections;
    r.baseFare = m_baseFare->value();
    r.perStep = m_perStep->value();
    // The distances are read even when their fields are disabled, so a rule by sections carries
    // them as well.
    r.firstKm = m_firstKm->value();
    r.bandKm = m_bandKm->value();
    r.notIssued = m_notIssuedMinus->isChecked() ? -1 : 0;
    return r;
}
