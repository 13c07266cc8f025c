#pragma once
// The dialog that asks the customer code for the copy of print settings: a drop-down of the
// customer file (code and English name) that also takes a typed code; OK keeps the code in mRet
// for the caller, Cancel leaves it empty.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class frmAskCMCODE : public QDialog {
    Q_OBJECT
public:
    explicit frmAskCMCODE(QWidget* parent = nullptr);

    QString mRet;  // the code chosen with OK; empty when cancelled

    QComboBox* TDBCombo1 = nullptr;
    QLabel* LABEL1_2 = nullptr;  // "รหัสบริษัท"
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Form_Load();
    // The code field is left: false (after the message, focus kept) for a code that is not in
    // the customer file.
    bool TDBCombo1_Validate();
    void OKButton_Click();
    void CancelButton_Click();

    // The code typed or picked, trimmed.
    QString code() const;

private:
    bool known(const QString& code);
};
