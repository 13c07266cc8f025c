#pragma once
// The print dialog of the back pages shown in the back-page window: all pages, the page on show
// or a range, with or without the form. Each Print has the window compose for the printer (again
// without the form when it is not to be printed), prints the chosen pages, and puts the window
// back into its preview; the dialog stays open for further prints.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class frmPrnDecBackEX;

class frmPrintBack : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintBack(QWidget* parent = nullptr);

    // The back-page window printed from.
    frmPrnDecBackEX* mForm = nullptr;

    QRadioButton* Option5 = nullptr;    // "พิมพ์ทุกหน้า"
    QRadioButton* Option3 = nullptr;    // "พิมพ์หน้าปัจจุบัน"
    QRadioButton* Option2 = nullptr;    // the range
    QGroupBox* SSFrame1 = nullptr;      // "พิมพ์ตั้งแต่"
    QSpinBox* TDBNumber1 = nullptr;     // "ตั้งแต่หน้า"
    QSpinBox* TDBNumber2 = nullptr;     // "ถึงหน้า"
    QCheckBox* Check1 = nullptr;        // "พิมพ์ฟอร์มด้วย"
    QPushButton* SSCommand1 = nullptr;  // "&Print"
    QPushButton* SSCommand2 = nullptr;  // "&Cancel"

    void SSCommand1_Click();
    void SSCommand2_Click();
};
