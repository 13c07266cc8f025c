#pragma once
// The revised packages and weight editor: finds one air export declaration and saves its
// revised package count and unit and gross weight and unit, which the goods transfer slip
// prints beside the declared ones.
#include "decprint/air/AirChangeEditors.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace decprint {

class frmChangeAirDoc2 : public QDialog {
    Q_OBJECT
public:
    // refNos: the Ref. No. list of the combo.
    explicit frmChangeAirDoc2(const QStringList& refNos, QWidget* parent = nullptr);

    AirRevisionEditor editor;

    QComboBox* TDBCombo1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QSpinBox* TDBNumber36 = nullptr;   // package count
    QComboBox* TDBCombo37 = nullptr;   // package unit
    QLineEdit* TDBNumber19 = nullptr;  // gross weight (empty when cleared)
    QComboBox* TDBCombo44 = nullptr;   // weight unit
    QPushButton *Command1 = nullptr, *OKButton = nullptr, *CancelButton = nullptr;

    void Form_Load();
    void Command1_Click();
    void OKButton_Click();
    bool TDBCombo37_Validate();
    bool TDBCombo44_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeFields();

    QStringList mRefNos;
};

}  // namespace decprint
