#pragma once
// The print dialog of the declaration shown in the print window: a choice of its pages,
// optionally its back pages with their memo sheets and the air goods transfer slip, in a number
// of copies, to the printer or into a PDF file in a folder the user picks. Everything is composed
// into the print window's one document and printed (or written) as one job; afterwards the print
// window shows the page it showed before.
#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class frmPrintDecEX;

class frmPrnDecEX : public QDialog {
    Q_OBJECT
public:
    explicit frmPrnDecEX(QWidget* parent = nullptr);

    frmPrintDecEX* mForm = nullptr;  // the print window printed from
    QString DirName;                 // the folder chosen for the PDF

    QRadioButton* Option5 = nullptr;  // "พิมพ์ใบต้นและใบต่อทุกหน้า"
    QRadioButton* Option3 = nullptr;  // "พิมพ์หน้าปัจจุบัน"
    QRadioButton* Option1 = nullptr;  // "พิมพ์ใบต่อทุกหน้า"
    QRadioButton* Option4 = nullptr;  // "พิมพ์ใบต้น"
    QRadioButton* Option2 = nullptr;  // the range
    QGroupBox* SSFrame1 = nullptr;    // "พิมพ์ใบต่อ"
    QSpinBox* TDBNumber1 = nullptr;   // "ตั้งแต่หน้า"
    QSpinBox* TDBNumber2 = nullptr;   // "ถึงหน้า"
    QCheckBox* Check2 = nullptr;      // "พิมพ์ใบสลักหลังด้วย"
    QCheckBox* Check3 = nullptr;      // "พิมพ์เอกสารแนบท้ายด้วย"
    QCheckBox* Check4 = nullptr;  // "พิมพ์ใบกำกับการขนย้ายสินค้าทางอากาศยาน"
    QCheckBox* Check1 = nullptr;        // "พิมพ์ฟอร์มด้วย"
    QSpinBox* TDBNumber3 = nullptr;     // "จำนวนชุด"
    QPushButton* SSCommand1 = nullptr;  // "&Print"
    QPushButton* SSCommand2 = nullptr;  // "&Close"
    QPushButton* SSCommand3 = nullptr;  // "&Save to PDF"

    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void Check2_Click();

    // Composes the chosen pages into the print window's document and prints it (or, during a
    // PDF save, writes it to mPdfPath). False when a check refused it or a step failed.
    bool PrintDoc();
    // The pages of the print window composed by the last PrintDoc, in order.
    QVector<int> PagesComposed;
    // The file the last PDF save wrote (empty when none was written).
    QString SavedPdf;

private:
    bool bSavePDF = false;
    QString mPdfPath;
};
