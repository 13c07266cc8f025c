#pragma once
// The print dialog of the declaration shown in the print window: a choice of its pages,
// optionally its back pages with their memo sheets and the air goods transfer slip, in a number
// of copies, to the printer or into a PDF file in a folder the user picks. It checks the choice
// against the declaration and answers the print job; the print window composes everything into
// its one document and prints (or writes) it as one job.
//
//     frmPrnDecEX dlg({refno, conn, curPage, pageCount}, this);
//     if (const auto job = dlg.ShowModal()) ... print *job ...
#include <QDialog>
#include <QString>
#include <QVector>

#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace platform {
class Connection;
}

class frmPrnDecEX : public QDialog {
    Q_OBJECT
public:
    // The declaration printed: its Ref. No. in the export database data, the page shown and the
    // number of its pages. Without a database nothing can be printed.
    struct Declaration {
        QString refno;
        platform::Connection* data = nullptr;
        int currentPage = 1;
        int pageCount = 1;
    };
    // The dialog's answer.
    struct Job {
        QVector<int> pages;  // declaration pages, in print order
        bool backPages;      // "พิมพ์ใบสลักหลังด้วย"
        bool memoSheets;  // "พิมพ์เอกสารแนบท้ายด้วย" (with the back pages)
        bool airSlip;  // "พิมพ์ใบกำกับการขนย้ายสินค้าทางอากาศยาน"
        bool withForm;    // "พิมพ์ฟอร์มด้วย"
        int copies;       // one job per copy at the printer
        QString pdfPath;  // the PDF file to write instead; empty for the printer
    };

    explicit frmPrnDecEX(const Declaration& declaration, QWidget* parent = nullptr);
    frmPrnDecEX();  // no declaration: nothing can be printed

    QString DirName;  // the folder chosen for the PDF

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

    // Shows the dialog modally; the print job chosen, or nothing.
    std::optional<Job> ShowModal();
    const std::optional<Job>& Answer() const { return mJob; }
    // Checks the choice against the declaration (the air slip only for an air declaration, the
    // page range): the job to the printer, or nothing when a check refused it (told).
    std::optional<Job> ChosenJob();

private:
    Declaration mDecl;
    std::optional<Job> mJob;
};
