#pragma once
// The air-document selection dialog: ranges of Ref. No., house air waybill and declaration
// number, the document (goods transfer slip or request to change aircraft), copies, print or
// preview; the entry to the two editors behind the documents. Driven unseen by the declaration
// print (Process1 onto the declaration print window's canvas).
#include "decprint/air/AirSelection.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace platform {
class PageCanvas;
}

namespace decprint {

class frmPrnAirDocEX;
class frmPrnAirDocEX2;

class frmPrnAirDocEXA : public QWidget {
    Q_OBJECT
public:
    explicit frmPrnAirDocEXA(QWidget* parent = nullptr);
    ~frmPrnAirDocEXA() override;

    QComboBox* TDBCombo1 = nullptr;   // from Ref. No.
    QComboBox* TDBCombo2 = nullptr;   // to Ref. No.
    QLineEdit* Text3 = nullptr;       // from AWB no. (35)
    QLineEdit* Text4 = nullptr;       // to AWB no. (35)
    QLineEdit* Text5 = nullptr;       // from declaration no. (14)
    QLineEdit* Text6 = nullptr;       // to declaration no. (14)
    QSpinBox* TDBNumber1 = nullptr;   // copies
    QRadioButton* Option1 = nullptr;  // the slip
    QRadioButton* Option2 = nullptr;  // the request
    QPushButton* OKButton = nullptr;
    QPushButton* Command3 = nullptr;  // Preview
    QPushButton* Command2 = nullptr;  // Printer Setup
    QPushButton* Command1 = nullptr;  // change-of-aircraft editor
    QPushButton* Command4 = nullptr;  // revised packages and weight editor
    QPushButton* CancelButton = nullptr;

    // The Ref. No. list (TData1): numbered, not cancelled air declarations, highest first.
    QStringList TData1;
    void Form_Load();
    AirSelection selection() const;

    // Checks the ranges and prints (bPrint) or previews the chosen document. into: a running
    // document (the declaration print's canvas) the slips are composed onto instead of being
    // printed; nullptr for none.
    void Process1(bool bPrint, platform::PageCanvas* into = nullptr);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void CancelButton_Click();

    // The document windows (loaded on first use; nullptr when not loaded).
    frmPrnAirDocEX* slipWindow(bool create = true);
    frmPrnAirDocEX2* requestWindow(bool create = true);

private:
    QPointer<frmPrnAirDocEX> mSlip;
    QPointer<frmPrnAirDocEX2> mRequest;
};

}  // namespace decprint
