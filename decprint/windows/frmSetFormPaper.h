#pragma once
// The printer calibration dialog: the paper shifts (whole millimetres, -99 to 99) of a printer
// for declarations printed onto pre-printed paper, kept in PRINTERCTRL, one row per printer name.
// OK stores the printer's row and remembers the printer as the declaration printer (settings
// section `s`, key "PRINTERNAME") through the print settings store, so that the window's
// GetPrinterCtrl applies it; Delete removes the printer's row; Cancel stores nothing.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace decprint {
struct DeclarationPrint;
struct PrinterShifts;
}  // namespace decprint

class frmSetFormPaper : public QDialog {
    Q_OBJECT
public:
    explicit frmSetFormPaper(QWidget* parent = nullptr);

    QString s;                                      // settings section of the printer name
    QString mPrinterName;                           // printer shown first
    decprint::DeclarationPrint* mWindow = nullptr;  // its store keeps the printer name (none: per user)

    static constexpr int kMaxNameLength = 50;

    QComboBox* TDBCombo1 = nullptr;  // printer name
    QLabel* LABEL1 = nullptr;
    QGroupBox* Frame1 = nullptr;     // first sheet
    QGroupBox* Frame2 = nullptr;     // continuation sheets
    QGroupBox* Frame3 = nullptr;     // section 19 bis attachment
    QSpinBox* TDBNumber1 = nullptr;  // DEC1A
    QSpinBox* TDBNumber2 = nullptr;  // DEC1B
    QSpinBox* TDBNumber3 = nullptr;  // DEC2A
    QSpinBox* TDBNumber4 = nullptr;  // DEC2B
    QSpinBox* TDBNumber5 = nullptr;  // BIS19A
    QSpinBox* TDBNumber6 = nullptr;  // BIS19B
    QPushButton* OKButton = nullptr;
    QPushButton* Command1 = nullptr;  // Delete
    QPushButton* CancelButton = nullptr;

    void Form_Load();
    void Form_Activate();
    void TDBCombo1_ItemChange();
    // The name field is left: the name is trimmed; false (after the message, focus kept) for a
    // name longer than 50 characters.
    bool TDBCombo1_Validate();
    void DispData();
    void OKButton_Click();
    void Command1_Click();
    void CancelButton_Click();

    // True while OK stores the row (the buttons are disabled meanwhile).
    bool saving() const { return mSaving; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // The name field trimmed; false (after the message) for a name too long.
    bool takeName();
    decprint::PrinterShifts shifts() const;
    void showShifts(const decprint::PrinterShifts& shifts);
    void setBusy(bool busy);
    void fillNames();
    bool mActivated = false;
    bool mSaving = false;
};
