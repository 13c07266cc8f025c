#pragma once
// The print dialog of the back pages shown in the back-page window: all pages, the page on show
// or a range, with or without the form. Each Print checks the range against the pages and asks
// for the chosen pages to be printed (printRequested; the back-page window composes for the
// printer, prints them and goes back to its preview); the dialog stays open for further prints.
#include <QDialog>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class frmPrintBack : public QDialog {
    Q_OBJECT
public:
    // pageShown and pageCount: the page on show and the number of back pages.
    explicit frmPrintBack(int pageShown = 1, int pageCount = 1, QWidget* parent = nullptr);

    // What one Print asks for.
    struct Job {
        QVector<int> pages;  // in print order
        bool withForm;       // "พิมพ์ฟอร์มด้วย"
    };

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

signals:
    // Print with a valid range: the pages to print now.
    void printRequested(const frmPrintBack::Job& job);

private:
    int mPageShown;
    int mPageCount;
};
