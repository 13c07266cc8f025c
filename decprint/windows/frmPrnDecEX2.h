#pragma once
// The print dialog of the attachment sheet: all pages, the current page or a page range, with or
// without the blank form. Print checks the range against the sheet's pages and answers the pages
// to print (a wrong range is told and the dialog stays open); Cancel answers nothing. The
// attachment window prints the answer.
//
//     frmPrnDecEX2 dlg(CurPage, sheet.LastPage(), this);
//     if (const auto job = dlg.ShowModal()) ... print job->pages ...
#include <QDialog>
#include <QVector>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class frmPrnDecEX2 : public QDialog {
    Q_OBJECT
public:
    // currentPage and lastPage: the sheet's page shown and its last page.
    explicit frmPrnDecEX2(int currentPage = 1, int lastPage = 1, QWidget* parent = nullptr);

    // The dialog's answer.
    struct Job {
        QVector<int> pages;    // in print order
        bool currentPageOnly;  // "พิมพ์หน้าปัจจุบัน" was chosen
        bool withForm;         // "พิมพ์ฟอร์มด้วย"
    };
    // Shows the dialog modally; the pages to print, or nothing.
    std::optional<Job> ShowModal();
    const std::optional<Job>& Answer() const { return mJob; }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int mCurrentPage;
    int mLastPage;
    std::optional<Job> mJob;
};
