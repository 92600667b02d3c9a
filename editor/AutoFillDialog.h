/*
 * Declares the dialog whose constructor builds the fields and whose rule() reads them back after
 * it was accepted.
 */
#pragma once
// "運賃を自動入力": asks for the rule of the fare triangle.
#include "editor/FareAutoFill.h"

#include <QDialog>

class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

class AutoFillDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutoFillDialog(QWidget* parent = nullptr);

    FareAutoFill::Rule rule() const;

private:
    void updateEnabled();

    // The widgets belong to the dialog through Qt's parent tree and go with it.
    QRadioButton* m_bySections;
    QRadioButton* m_byKm;
    QSpinBox* m_baseFare;
    QSpinBox* m_perStep;
    QDoubleSpinBox* m_firstKm;
    QDoubleSpinBox* m_bandKm;
    QRadioButton* m_notIssuedZero;
    QRadioButton* m_notIssuedMinus;
};
