/*
 * Previews and prints an export declaration, composing a single page at a time into the canvas of
 * the session's print logic. The first showing runs Form_Activate, which loads the declaration;
 * after that each page change goes through GoToPage, ComposePage, Render and DoDocument. The
 * option controls mirror the logic's options, and showState writes them with mSyncing set. While
 * mRendering is set, further composing and closing are refused. Closing unloads the print, so code
 * that can run afterwards asks session.printLoaded() before it touches logic().
 */
#include "decprint/windows/frmPrintDecEX.h"

#include "core/modAutoErrHandler.h"
#include "decprint/PrintSettingsSeam.h"
#include "decprint/windows/PreviewMouse.h"
#include "decprint/PrintWindowActions.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "decprint/windows/frmPrnAirDocEXA.h"
#include "decprint/windows/frmPrnDecBackEX.h"
#include "decprint/windows/frmPrnDecEX.h"
#include "platform/Prompter.h"
#include "ui/PageView.h"
#include "ui/PrintOutput.h"
#include "ui/ModalDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kLineNav = 20005;
// Render gives this number to Step and to ProjectErrorHandler, so both kinds of composing failure
// are reported under the same one.
constexpr int kLineCompose = 20010;
constexpr int kLinePrint = 20015;
constexpr int kPanelWidth = 300;  // pixels, right of the preview

PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrintDec1");
    o.caption = QStringLiteral(u"พิมพ์ใบขนสินค้าขาออก");
    o.closeName = QStringLiteral("Command1");
    o.pictureButtons = true;
    o.initialPercentIndex = 3;
    return o;
}

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

frmPrintDecEX::frmPrintDecEX(QWidget* parent) : PreviewShell(ShellOptions(), parent)
{
    setObjectName(QStringLiteral("frmPrintDecEX"));
    // A second pointer to the shell's own close button, not another widget.
    Command1 = cmdClose;
    cmdPageSetup->setVisible(false);  // the paper is the declaration's
    // The panel has to exist before the lines below, which connect cmdGoto and let showState fill
    // the controls.
    buildPanel();

    // The window composes one page at a time into its logic's canvas: the shell pages through the
    // declaration's pages with the hooks below.
    connect(cmdGoto, &QPushButton::clicked, this, &frmPrintDecEX::cmdGoto_Click);

    decprint::InstallPrintSettings(session.env);
    decprint::PrintDecEX& p = logic();
    // The view shows the logic's own canvas, so a newly composed page needs no copying, only a
    // call of view->documentChanged().
    previewCanvas(p.vp);
    // Without tracking, Qt reports mouse moves only while a button is held down, and vp_MouseMove
    // is also meant for moves with no button.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    showState();
}

frmPrintDecEX::~frmPrintDecEX()
{
    // The windows opened from here work on this window's session: they go first.
    delete backWindow.data();
    // Deleting a null pointer does nothing, so a window that was not opened needs no test.
    delete attachWindow.data();
    delete airWindow.data();
}

// Creates the option controls and connects them, but leaves their values to showState. The
// connections are made after each control has its caption or list, so building the panel does not
// look like a user's change.
void frmPrintDecEX::buildPanel()
{
    mPanel = named(new QScrollArea(this), "panelOptions");
    mPanel->setWidgetResizable(true);
    mPanel->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(mPanel);
    auto* lay = new QVBoxLayout(inner);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(2);

    auto* refRow = new QHBoxLayout;
    refRow->addWidget(new QLabel(QStringLiteral("Ref. No."), inner));
    txtRefNo = named(new QLineEdit(inner), "txtRefNo");
    refRow->addWidget(txtRefNo, 1);
    lay->addLayout(refRow);
    LABEL1_4 = named(new QLabel(inner), "LABEL1_4");
    lay->addWidget(LABEL1_4);

    // Commands: picture buttons with tooltips, then the captioned ones.
    auto* icons = new QHBoxLayout;
    Command2 = named(new QPushButton(inner), "Command2");
    Command2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command2->setToolTip(QStringLiteral(u"พิมพ์รายละเอียดแนบท้าย"));
    Command3 = named(new QPushButton(inner), "Command3");
    Command3->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Command3->setToolTip(QStringLiteral(u"ตั้งตำแหน่งเครื่องพิมพ์"));
    cmdGoto = named(new QPushButton(QStringLiteral("Go to Page"), inner), "cmdGoto");
    for (QPushButton* b : {Command2, Command3, cmdGoto}) {
        // In a dialog, an auto-default button can be pressed by Enter typed in a text box, such as
        // the Ref. No. or a font size.
        b->setAutoDefault(false);
        icons->addWidget(b);
    }
    icons->addStretch(1);
    lay->addLayout(icons);
    Command4 = named(new QPushButton(QStringLiteral(u"พิมพ์ใบสลักหลัง"), inner), "Command4");
    Command5 = named(new QPushButton(QStringLiteral(u"Option อื่นๆ"), inner), "Command5");
    Command6 = named(new QPushButton(QStringLiteral(u"พิมพ์ใบกำกับฯ ทางอากาศ"), inner), "Command6");
    SSCommand1 = named(new QPushButton(QStringLiteral(u"แบบฟอร์มชำระค่าภาษี"), inner), "SSCommand1");
    Command7 = named(new QPushButton(QStringLiteral(u"บันทึกการตั้งค่าไปยังบริษัทอื่น"), inner), "Command7");
    for (QPushButton* b : {Command4, Command5, Command6, SSCommand1, Command7}) {
        b->setAutoDefault(false);
        lay->addWidget(b);
    }

    const char* checkNames[] = {"Check1", "Check2", "Check3", "Check4", "Check5",
                                "Check6", "Check7", "Check8", "Check9", "Check10"};
    const QString checkCaptions[] = {
        QStringLiteral(u"ปรับขนาดตัวอักษรในช่องที่พิมพ์ไม่พอ"), QStringLiteral(u"ถ้ามี short ให้แสดงยอดเดิมก่อน Short"),
        QStringLiteral(u"พิมพ์ชื่อบริษัท Shipping"),         QStringLiteral(u"พิมพ์ Status Code ด้วย"),
        QStringLiteral(u"พิมพ์ PURCHASE COUNTRY"),       QStringLiteral(u"พิมพ์ ORIGIN COUNTRY"),
        QStringLiteral(u"พิมพ์รหัสชดเชย / รหัส 19 ทวิ"),    QStringLiteral(u"พิมพ์พิกัด รหัสสถิติ ในบรรทัดเดียวกัน"),
        QStringLiteral(u"พิมพ์ BRAND ที่มุมซ้าย"),           QStringLiteral(u"ปรับขนาดตัวอักษรด้วย")};
    // Runs parallel to the names and captions above, so the three arrays must keep the same order:
    // entry 0 of each belongs to Check1.
    QCheckBox** checks[] = {&Check1, &Check2, &Check3, &Check4, &Check5, &Check6, &Check7, &Check8, &Check9, &Check10};
    for (int i = 0; i < 10; ++i) {
        *checks[i] = named(new QCheckBox(checkCaptions[i], inner), checkNames[i]);
        lay->addWidget(*checks[i]);
        // Handlers count from 1, like the control names, so i = 0 reports as Check1.
        const int index = i + 1;
        connect(*checks[i], &QCheckBox::toggled, this, [this, index] { CheckN_Click(index); });
    }

    auto* sizes = new QGridLayout;
    const QString sizeCaptions[] = {QStringLiteral(u"ขนาดตัวอักษร"), QStringLiteral(u"หมายเหตุ"),
                                    QStringLiteral(u"ชื่อสินค้า"), QStringLiteral(u"เครื่องหมาย")};
    const char* comboNames[] = {"Combo1", "Combo2", "Combo3", "Combo4"};
    QComboBox** combos[] = {&Combo1, &Combo2, &Combo3, &Combo4};
    for (int i = 0; i < 4; ++i) {
        QComboBox* c = named(new QComboBox(inner), comboNames[i]);
        *combos[i] = c;
        c->setEditable(true);
        c->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                     QStringLiteral("12"), QStringLiteral("14")});
        // A size typed by hand is used but not added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaximumWidth(70);
        // Two label and box pairs to a row: i = 3 gives row 1, with the label in column 2 and the
        // box in column 3.
        sizes->addWidget(new QLabel(sizeCaptions[i], inner), i / 2, (i % 2) * 2);
        sizes->addWidget(c, i / 2, (i % 2) * 2 + 1);
        const int index = i + 1;
        // Connected after addItems, because filling the empty box selects its first size and would
        // otherwise call ComboN_Change.
        connect(c, &QComboBox::editTextChanged, this, [this, index] { ComboN_Change(index); });
        connect(c, &QComboBox::activated, this, [this, index] { ComboN_Click(index); });
        c->lineEdit()->installEventFilter(this);
    }
    lay->addLayout(sizes);

    auto* paper = named(new QGroupBox(QStringLiteral(u"ขนาดกระดาษ"), inner), "Frame1");
    auto* paperLay = new QHBoxLayout(paper);
    Option1 = named(new QRadioButton(QStringLiteral(u"ฟอร์มใบขนเก่า"), paper), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("A4"), paper), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral(u"แบบกรมศุลฯ"), paper), "Option3");
    auto* paperGroup = new QButtonGroup(paper);
    for (QRadioButton* r : {Option1, Option2, Option3}) {
        paperLay->addWidget(r);
        paperGroup->addButton(r);
    }
    lay->addWidget(paper);
    auto* gdes = named(new QGroupBox(inner), "Frame2");
    auto* gdesLay = new QVBoxLayout(gdes);
    Option4 = named(new QRadioButton(QStringLiteral(u"พิมพ์ชื่อสินค้าอังกฤษ,ไทย - ซ้าย,ขวา"), gdes), "Option4");
    Option5 = named(new QRadioButton(QStringLiteral(u"พิมพ์ชื่อสินค้าเรียงไว้ในบรรทัดเดียวกัน"), gdes), "Option5");
    Option6 = named(new QRadioButton(QStringLiteral(u"พิมพ์ชื่อสินค้าแยกคนละบรรทัด"), gdes), "Option6");
    Option7 = named(new QRadioButton(QStringLiteral(u"ใช้ตามที่กำหนดใน Invoice detail"), gdes), "Option7");
    auto* gdesGroup = new QButtonGroup(gdes);
    for (QRadioButton* r : {Option4, Option5, Option6, Option7}) {
        gdesLay->addWidget(r);
        gdesGroup->addButton(r);
    }
    lay->addWidget(gdes);
    int option = 1;
    for (QRadioButton* r : {Option1, Option2, Option3, Option4, Option5, Option6, Option7}) {
        const int index = option++;
        // The numbers run on through both groups: 1 to 3 are the paper, 4 to 7 the layout of the
        // goods names. Choosing one button also toggles the previous one off, so only the switch
        // to on is passed along and each choice is handled once.
        connect(r, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                OptionN_Click(index);
        });
    }
    chkPhysicalPage = named(new QCheckBox(QStringLiteral(u"แสดงข้อมูลทดสอบ double click"), inner), "chkPhysicalPage");
    lay->addWidget(chkPhysicalPage);
    lay->addStretch(1);
    mPanel->setWidget(inner);

    connect(Command2, &QPushButton::clicked, this, &frmPrintDecEX::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmPrintDecEX::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmPrintDecEX::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmPrintDecEX::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmPrintDecEX::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmPrintDecEX::Command7_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &frmPrintDecEX::SSCommand1_Click);
}

// Counts from 1 and gives null outside 1 to 10. The loops in showState stay inside that range and
// use the result without a test.
QCheckBox* frmPrintDecEX::checkBox(int index) const
{
    QCheckBox* const checks[] = {Check1, Check2, Check3, Check4, Check5, Check6, Check7, Check8, Check9, Check10};
    return index >= 1 && index <= 10 ? checks[index - 1] : nullptr;
}

QComboBox* frmPrintDecEX::combo(int index) const
{
    QComboBox* const combos[] = {Combo1, Combo2, Combo3, Combo4};
    return index >= 1 && index <= 4 ? combos[index - 1] : nullptr;
}

void frmPrintDecEX::resizeEvent(QResizeEvent* e)
{
    // The shell goes first, because placePanel starts from the view's geometry and then narrows
    // it.
    PreviewShell::resizeEvent(e);
    placePanel();
}

void frmPrintDecEX::placePanel()
{
    // The options stand right of the preview; the preview takes the rest.
    const int top = 60;
    // A third of the window, but at least 120 and at most 300 pixels: a width of 1200 gives 300,
    // 600 gives 200, and 300 gives 120.
    const int panelW = std::min(kPanelWidth, std::max(120, width() / 3));
    mPanel->setGeometry(width() - panelW, top, panelW, std::max(50, height() - top));
    const QRect r = view->geometry();
    // Leaves a gap of 8 pixels before the panel. With a window 1000 wide, a panel of 300 and the
    // view starting at 10, the preview gets 682. At 50 or less the preview keeps its width.
    const int w = width() - panelW - r.left() - 8;
    if (w > 50)
        narrowPreview(w);
}

void frmPrintDecEX::Form_Activate()
{
    decprint::PrintDecEX& p = logic();
    // No pages yet means nothing has been composed, so the Ref. No. and Check4 are taken from the
    // controls. Later the logic's own values stand.
    if (p.w.page.TPage == 0) {
        p.w.data.refno = txtRefNo->text();
        p.w.opt.Check4 = Check4->isChecked() ? 1 : 0;
    }
    // Guards the whole load: with this set, Render and cmdGoto_Click return at once and closeEvent
    // refuses to close. The disabled window keeps the user's input out as well.
    mRendering = true;
    setComposing(true);
    setEnabled(false);
    // Remembers the length of the log, so that showWarnings lists just the warnings added by this
    // load.
    const qsizetype before = p.w.log.warnings.size();
    p.Form_Activate();
    setEnabled(true);
    setComposing(false);
    mRendering = false;
    // mRendering must already be false here, as closeEvent would otherwise ignore this close and
    // leave an empty window.
    if (!p.loaded()) {
        close();
        return;
    }
    // Set only after a successful load, so showing the window again does not load twice, while a
    // failed load can be tried again by the next showing.
    mActivated = true;
    showState();
    showWarnings(before);
    view->documentChanged();
    UpdateScroller();
}

void frmPrintDecEX::showEvent(QShowEvent* e)
{
    PreviewShell::showEvent(e);
    if (!mActivated)
        Form_Activate();
}

// Copies the logic's options and visibility flags into the controls and does nothing once the
// print is unloaded. A value without a button of its own falls back to the first of its group: a
// paperOption of 0 selects Option1 and a gdesLineOption of 0 selects Option4.
void frmPrintDecEX::showState()
{
    if (!session.printLoaded())
        return;
    decprint::PrintDecEX& p = logic();
    const decprint::DecPrintOptions& o = p.w.opt;
    // setChecked and setEditText send the same signals as a user's change; this flag marks them as
    // coming from here.
    mSyncing = true;
    Check3->setVisible(p.Check3Visible);
    const int values[] = {o.Check1, o.Check2, o.Check3, o.Check4, o.Check5,
                          o.Check6, o.Check7, o.Check8, o.Check9, o.Check10};
    for (int i = 1; i <= 10; ++i)
        checkBox(i)->setChecked(values[i - 1] != 0);
    Combo1->setEditText(o.Combo1);
    Combo2->setEditText(o.Combo2);
    Combo3->setEditText(o.Combo3);
    Combo4->setEditText(o.Combo4);
    (o.paperOption == 2 ? Option2 : o.paperOption == 3 ? Option3 : Option1)->setChecked(true);
    (o.gdesLineOption == 5   ? Option5
     : o.gdesLineOption == 6 ? Option6
     : o.gdesLineOption == 7 ? Option7
                             : Option4)
        ->setChecked(true);
    Command2->setVisible(p.Command2Visible);
    Command6->setVisible(p.Command6Visible);
    Command7->setVisible(p.Command7Visible);
    SSCommand1->setEnabled(p.SSCommand1Enabled);
    LABEL1_4->setText(p.customerLabel);
    // An empty text means the logic has no choice to impose, so the box keeps what it shows.
    if (!p.cmbPercent.isEmpty())
        cmbPercent->setCurrentText(p.cmbPercent);
    if (!p.cmbZoomMode.isEmpty())
        cmbZoomMode->setCurrentText(p.cmbZoomMode);
    if (p.settingsLocked) {
        // Without the print-settings right only the paper and the zoom percentage stay.
        for (int i = 1; i <= 10; ++i)
            checkBox(i)->setEnabled(false);
        for (int i = 1; i <= 4; ++i)
            combo(i)->setEnabled(false);
        // The casts give the braced list one element type, which the loop needs for widgets of
        // different classes.
        for (QWidget* wdg : {static_cast<QWidget*>(Option4), static_cast<QWidget*>(Option5),
                             static_cast<QWidget*>(Option6), static_cast<QWidget*>(Option7),
                             static_cast<QWidget*>(chkPhysicalPage), static_cast<QWidget*>(cmbZoomMode)})
            wdg->setEnabled(false);
    }
    mSyncing = false;
}

// Calls the logic's GoToPage, not the window's, which would lead back into Render. It works on a
// local copy of the page number, so a correction made through the reference does not write
// straight into CurPage.
void frmPrintDecEX::DoDocument()
{
    decprint::PrintDecEX& p = logic();
    int page = p.w.page.CurPage;
    p.GoToPage(page);
}

// Composes the page named by CurPage again and refreshes the preview. Callers set CurPage and
// StartItem first, as ComposePage does, or leave them alone to redo the same page. A call made
// during a composition returns without doing anything.
void frmPrintDecEX::Render()
{
    if (mRendering)
        return;
    mRendering = true;
    setComposing(true);
    setEnabled(false);
    // The old number of issues is also the index of the first new one: with 2 before and 5 after,
    // issues[2] is the one reported below.
    const int before = int(logic().w.log.issues.size());
    // The warnings of the page composed now (named once each in a composition: a page composed
    // again names them again).
    logic().w.log.warnings.clear();
    const qsizetype warningsBefore = 0;
    Step(proc("DoDocument"), kLineCompose, [&] { DoDocument(); });
    setEnabled(true);
    setComposing(false);
    mRendering = false;
    showWarnings(warningsBefore);
    view->documentChanged();
    // The canvas holds one page, so the view is always on its page 1 here; which page of the
    // declaration that is stands in CurPage.
    view->setPageShown(1);
    UpdateScroller();
    // A statement that failed while composing is reported once, with the page as far as it got.
    decprint::PrintDecEX& p = logic();
    if (p.w.log.issues.size() > before) {
        const decprint::ComposeIssue issue = p.w.log.issues[before];
        modAutoErrHandler::ProjectErrorHandler(issue.section, platform::err::DbGenericError, issue.message,
                                               kLineCompose);
    }
}

// Shows the warnings logged from the given index onward; a negative index counts as 0. mWarnings
// keeps the list last shown.
void frmPrintDecEX::showWarnings(qsizetype from)
{
    // The log holds each warning once.
    mWarnings = logic().w.log.warnings.list().mid(std::max<qsizetype>(from, 0));
    // Each warning on its own row; the status line counts them.
    ShowWarnings(mWarnings, QStringLiteral(u"คำเตือนของหน้านี้ %1 รายการ").arg(mWarnings.size()));
    placePanel();
}

void frmPrintDecEX::Page_Change()
{
    if (session.printLoaded())
        WritePageLabel();
}

// ---- paging hooks: the declaration's pages, one composed at a time ----------------------------

int frmPrintDecEX::PageCount() { return session.printLoaded() ? logic().w.page.TPage : 0; }

// Page 1 is the answer when the print is unloaded, with PageCount giving 0, so neither touches the
// logic after closing.
int frmPrintDecEX::CurrentPage() { return session.printLoaded() ? logic().w.page.CurPage : 1; }

int frmPrintDecEX::PagesShownAtOnce() { return 1; }

void frmPrintDecEX::ComposePage(int page)
{
    decprint::DeclarationPrint& w = logic().w;
    w.page.CurPage = qint16(page);
    // The first page holds three items and each later one five: page 1 starts at item 1, page 2 at
    // 4, page 3 at 9 and page 4 at 14. This has to agree with the number of items the logic puts
    // on a page.
    w.page.StartItem = page == 1 ? 1 : (page - 2) * 5 + 4;
    Render();
}

// Brings the page into 1 to TPage and tells the caller through the reference: 9 of 4 pages becomes
// 4, and 0 becomes 1. With no pages at all the result is still 1.
void frmPrintDecEX::GoToPage(int& nPage)
{
    const decprint::DeclarationPrint& w = logic().w;
    if (nPage < 1)
        nPage = 1;
    if (nPage > w.page.TPage)
        nPage = std::max(1, int(w.page.TPage));
    ComposePage(nPage);
}

void frmPrintDecEX::cmdGoto_Click()
{
    if (mRendering)
        return;
    const std::optional<QString> answer =
        platform::prompter().inputBox(QStringLiteral("Go to Page"), QString(), QString::number(view->pageShown()));
    const double value = decprint::LeadingNumber(answer.value_or(QString()));
    if (value == logic().w.page.CurPage)
        return;
    // Whole pages only: a fraction goes to the nearest page (a half to the even one).
    int page = int(std::clamp(std::nearbyint(value), -1.0, 32767.0));
    // The clamp comes before the conversion to int, so a huge number cannot overflow it, and 32767
    // is the most the 16-bit CurPage can hold. GoToPage then applies the real limits: 2.5 goes to
    // page 2, 3.5 to page 4, and -7 becomes -1 and then page 1.
    GoToPage(page);
}

void frmPrintDecEX::cmdPrinterSetup_Click()
{
    Step(proc("cmdPrinterSetup_Click"), kLinePrint, [&] {
        QPrintDialog dlg(&printer(), this);
        ui::ExecDialog(dlg);
    });
    // The page is composed again after a cancelled dialog too, since its result is not looked at.
    Render();
}

// Prints the canvas as it stands, composing nothing itself, so the wanted page must already be on
// it. A printSink, when set, receives the document in place of the printer. A platform::Error is
// passed to vp_Error and answered with false; other exceptions go on to the caller.
bool frmPrintDecEX::PrintDocument(int from, int to)
{
    platform::PageCanvas& canvas = logic().vp;
    try {
        if (printSink) {
            printSink(canvas.document(), from, to);
        } else {
            printer().setDocName(canvas.documentName());
            PrintOutput::print(canvas.document(), printer(), from, to);
        }
        return true;
    } catch (const platform::Error& e) {
        vp_Error(e);
        return false;
    }
}

void frmPrintDecEX::closeEvent(QCloseEvent* e)
{
    // The composition still uses the session that closing would unload, so the window stays open
    // until it has finished.
    if (mRendering) {
        e->ignore();
        return;
    }
    PreviewShell::closeEvent(e);
    // The shell may refuse the close; then the print has to stay loaded for the window still on
    // screen.
    if (!e->isAccepted())
        return;
    for (QWidget* w : {static_cast<QWidget*>(backWindow.data()), static_cast<QWidget*>(attachWindow.data())})
        if (w)
            w->close();
    // Comes after the windows above are closed, because they work on this session. From here on
    // printLoaded() is what keeps the paging hooks and showState away from the logic.
    session.unloadPrint();
}

bool frmPrintDecEX::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view->viewport()) {
        // Translates the viewport's mouse events into the vp_ handlers, giving moves as made with
        // no button. When the dispatcher answers true the event ends here; otherwise it goes on to
        // the shell's own filter.
        if (decprint::DispatchPreviewMouse(event, {[this](QPoint p) { vp_MouseMove(Qt::NoButton, p); },
                                                   [this](Qt::MouseButton b, QPoint p) { vp_MouseDown(b, p); },
                                                   [this] { vp_MouseUp(); }, [this] { vp_DblClick(); }}))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 1; i <= 4; ++i)
            if (watched == combo(i)->lineEdit() && session.printLoaded() && logic().w.page.TPage != 0 && !mRendering
                && !ComboN_Validate(i))
                combo(i)->setFocus();  // the size was refused: the box keeps the focus
    }
    return PreviewShell::eventFilter(watched, event);
}
