#pragma once
// The VAN settings window "Paperless Setup", modeless: the filer's tax id, branch and broker flag,
// the VAN in use (TDBCombo2) and one tab page per VAN row of vorna. Only "ADMIN" can change
// anything; for every other user only Cancel works. Errors of the load, the activation and OK go
// to "ErrorHandle.log" in the program folder instead of a message.
#include "paperless/EdiSetup.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmEDISetup : public QDialog {
    Q_OBJECT
public:
    explicit frmEDISetup(QWidget* parent = nullptr);

    // Shows the loaded window or a new one, modeless.
    static frmEDISetup* Open(QWidget* parent);

    QLineEdit* txtTaxNo = nullptr;
    QLineEdit* txtBranch = nullptr;
    QCheckBox* chkUseBroker = nullptr;
    QComboBox* TDBCombo2 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // Per page (0, 1, 2) and field: the input; ControlPath only on the first page.
    std::array<std::array<QLineEdit*, EdiSetup::VanFieldCount>, 3> fields{};
    std::array<QLabel*, 3> lblProfile{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Form_Load();
    void Form_Activate();
    void OKButton_Click();
    void CancelButton_Click();
    void TDBCombo2_Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPage(int page);
    void fill();
    // The edits of the window over the loaded values (unchanged texts keep their stored value).
    EdiSetup::Settings edited() const;
    EdiSetup::Settings mLoaded;
};
