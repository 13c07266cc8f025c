#pragma once
// The print window of one export declaration (customs form "กศก. 101/1"). Its loading,
// activation and page driver are decprint::PrintDecEX, which the unattended PDF road drives
// without this window; the window holds one session and shows what the logic leaves in the
// controls. Around the preview (the preview shell, one page at a time) it carries the option
// switches, the commands that open the windows around the declaration, the page buttons and the
// free texts placed with the mouse.
//
// While a page is being composed the whole window is disabled: no command, switch or mouse
// handler runs half-way through a composition.
#include "decprint/DecPrintSession.h"
#include "decprint/windows/frmPrnDecEX.h"
#include "ui/PreviewShell.h"

#include <QPointer>
#include <QPointF>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class frmPrintDecEX2;
class frmPrnDecBackEX;

namespace decprint {
class frmPrnAirDocEXA;
}

class frmPrintDecEX : public PreviewShell {
    Q_OBJECT
public:
    explicit frmPrintDecEX(QWidget* parent = nullptr);
    ~frmPrintDecEX() override;

    decprint::DecPrintSession session;
    // The window's logic (loaded on first use).
    decprint::PrintDecEX& logic() { return session.printWindow(); }

    QLineEdit* txtRefNo = nullptr;
    QCheckBox* Check1 = nullptr;  // "ปรับขนาดตัวอักษรในช่องที่พิมพ์ไม่พอ"
    QCheckBox* Check2 = nullptr;  // "ถ้ามี short ให้แสดงยอดเดิมก่อน Short"
    QCheckBox* Check3 = nullptr;  // "พิมพ์ชื่อบริษัท Shipping"
    QCheckBox* Check4 = nullptr;  // "พิมพ์ Status Code ด้วย"
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check9 = nullptr;
    QCheckBox* Check10 = nullptr;
    QCheckBox* chkPhysicalPage = nullptr;  // "แสดงข้อมูลทดสอบ double click"
    QComboBox* Combo1 = nullptr;           // font sizes: general, remarks, product, shipping marks
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QRadioButton* Option1 = nullptr;  // "ฟอร์มใบขนเก่า"
    QRadioButton* Option2 = nullptr;  // "A4"
    QRadioButton* Option3 = nullptr;  // "แบบกรมศุลฯ"
    QRadioButton* Option4 = nullptr;  // goods description layouts
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QPushButton* Command1 = nullptr;  // closes the window
    QPushButton* Command2 = nullptr;  // attachment sheet
    QPushButton* Command3 = nullptr;  // printer calibration
    QPushButton* Command4 = nullptr;  // "พิมพ์ใบสลักหลัง"
    QPushButton* Command5 = nullptr;  // "Option อื่นๆ"
    QPushButton* Command6 = nullptr;  // "พิมพ์ใบกำกับฯ ทางอากาศ"
    QPushButton* Command7 = nullptr;  // "บันทึกการตั้งค่าไปยังบริษัทอื่น"
    QPushButton* SSCommand1 = nullptr;  // "แบบฟอร์มชำระค่าภาษี"
    QPushButton* cmdGoto = nullptr;
    QLabel* LABEL1_4 = nullptr;

    void Form_Activate();
    // Clamps nPage to 1..TPage (writing it back) and shows that page.
    void GoToPage(int& nPage);
    // ---- paging hooks: the declaration's pages (TPage, CurPage of the logic), one composed at a
    // time (CurPage and StartItem set, then the page composed)
    int PageCount() override;
    int CurrentPage() override;
    void ComposePage(int page) override;
    int PagesShownAtOnce() override;
    void DoDocument() override;
    // What the last composition left empty or could not print as given, once each: the status
    // line under the preview shows it.
    QStringList CompositionWarnings() const override { return mWarnings; }
    // Writes the page label: CurPage " of " TPage.
    void Page_Change();

    // ---- option switches
    void CheckN_Click(int index);
    void ComboN_Change(int combo);
    void ComboN_Click(int combo);
    // False (Cancel) when the size was refused.
    bool ComboN_Validate(int combo);
    void OptionN_Click(int option);

    // ---- commands
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void SSCommand1_Click();
    // The windows the commands opened (null when closed).
    QPointer<frmPrintDecEX2> attachWindow;
    QPointer<frmPrnDecBackEX> backWindow;
    QPointer<decprint::frmPrnAirDocEXA> airWindow;

    // ---- preview commands (the page buttons are the shell's, through the paging hooks)
    void cmdGoto_Click();
    // The print dialog frmPrnDecEX, then its job printed (PrintJob).
    void cmdPrint_Click() override;
    // The declaration on show as the print dialog checks it.
    frmPrnDecEX::Declaration PrintedDeclaration();
    // Composes the job's pages into the window's one document and prints it (one job per copy)
    // or writes it to the job's PDF file; afterwards the window shows the page it showed before.
    // False when nothing was printed (a composition step failed, reported).
    bool PrintJob(const frmPrnDecEX::Job& job);
    // The pages composed by the last PrintJob, in order, and the file it wrote (empty when none).
    QVector<int> PagesComposed;
    QString SavedPdf;
    // The printer dialog, then the page composed again.
    void cmdPrinterSetup_Click() override;

    // ---- free texts; points are the preview's viewport coordinates
    void vp_MouseMove(Qt::MouseButtons button, QPoint X);
    void vp_MouseDown(Qt::MouseButton button, QPoint X);
    void vp_MouseUp();
    void vp_DblClick();
    double mMouseX = 0, mMouseY = 0;
    bool bOffPage = false;
    bool bDragText = false;
    double mDownX = 0, mDownY = 0;
    int mDragRow = -1;
    // The page position under a viewport point, or nothing when it is off the paper.
    std::optional<QPointF> PagePoint(QPoint X);

    // Prints the canvas's document (pages from..to); the printer, or the sink when one is set.
    std::function<void(const platform::PageDocument&, int from, int to)> printSink;
    bool PrintDocument(int from, int to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildPanel();
    void placePanel();
    void showState();
    // Composes the page CurPage with the window disabled, then shows it.
    void Render();
    // Takes the warnings the logic added from `from` on as the last composition's and shows them.
    void showWarnings(qsizetype from);
    QStringList mWarnings;
    QCheckBox* checkBox(int index) const;
    QComboBox* combo(int index) const;
    QScrollArea* mPanel = nullptr;
    bool mSyncing = false;  // controls being filled from the options: their handlers stay idle
    bool mRendering = false;
    bool mValidating = false;  // a font-size check (and its message) is under way
    bool mActivated = false;
};
