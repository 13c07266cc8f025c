#pragma once
// The print dialog of the attachment sheet: all pages, the current page or a page range, with or
// without the blank form. It has the attachment window compose each chosen page and prints it as
// a job of its own, then restores the window's preview and closes.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class frmPrintDecEX2;

class frmPrnDecEX2 : public QDialog {
    Q_OBJECT
public:
    explicit frmPrnDecEX2(QWidget* parent = nullptr);

    // The attachment window printed from.
    frmPrintDecEX2* mForm = nullptr;

    QRadioButton* Option1 = nullptr;  // "พิมพ์ใบต่อทุกหน้า"
    QRadioButton* Option3 = nullptr;  // "พิมพ์หน้าปัจจุบัน"
    QRadioButton* Option2 = nullptr;  // the range
    QGroupBox* SSFrame1 = nullptr;
    QSpinBox* TDBNumber1 = nullptr;     // "ตั้งแต่หน้า"
    QSpinBox* TDBNumber2 = nullptr;     // "ถึงหน้า"
    QCheckBox* Check1 = nullptr;        // "พิมพ์ฟอร์มด้วย"
    QLabel* Label3 = nullptr;           // "พิมพ์ใบต่อ"
    QPushButton* SSCommand1 = nullptr;  // "&Print"
    QPushButton* SSCommand2 = nullptr;  // "&Cancel"

    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSFrame1_Click();
    void TDBNumber1_Click();
    void TDBNumber2_Click();

    // The progress captions of the pages printed by the last Print, in order.
    QStringList Captions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
