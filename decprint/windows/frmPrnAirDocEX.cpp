/*
 * Lets the user set up the air goods transfer slip, shows it in a preview and prints copies of it.
 * Form_Load puts the saved choices into the controls while bActivated is false, and the first show
 * sets that flag. From then on a user's change is saved and the slip is composed again through
 * Compose_. DoDocument hands the controls' state to an AirSlipDocument, which draws either on the
 * window's own canvas or on one lent by a caller. The outcome comes back in mLastResult, mFontSize
 * and mWarnings.
 */
#include "decprint/windows/frmPrnAirDocEX.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"
#include "ui/PageView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include <algorithm>

namespace decprint {

namespace {

// Form_Load and the change handlers share this place in the settings, so what one writes the other
// finds again.
const QString kApp = QStringLiteral("VIZADAROD");
const QString kSection = QStringLiteral("AIRDOC");

// A free function because the base class needs these values before any member of the window
// exists.
PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrnAirDoc1");
    o.caption = QStringLiteral(u"พิมพ์ใบกำกับการขนย้ายสินค้าทางอากาศยาน");
    o.closeName = QStringLiteral("CancelButton");
    o.pictureButtons = true;
    o.initialPercentIndex = 3;
    return o;
}

}  // namespace

frmPrnAirDocEX::frmPrnAirDocEX(QWidget* parent) : AirPreviewWindow(ShellOptions(), parent)
{
    setObjectName(QStringLiteral("frmPrnAirDocEX"));
    mDocumentTitle = QStringLiteral(u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน");
    cmdPrint->setObjectName(QStringLiteral("OKButton"));
    cmdPrinterSetup->setObjectName(QStringLiteral("Command2"));
    cmdPrint->setToolTip(QStringLiteral("Print"));
    cmdClose->setToolTip(QStringLiteral("Exit"));
    cmdPageSetup->setVisible(false);

    optionsPanel = new QWidget(this);
    optionsPanel->setObjectName(QStringLiteral("optionsPanel"));
    QWidget* panel = optionsPanel;
    // Captures the panel pointer by value; the panel becomes the parent of each button and so owns
    // it.
    auto radio = [panel](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, panel);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    auto* perSheet = new QLabel(QStringLiteral(u"จำนวนใบกำกับต่อกระดาษ 1 แผ่น"), panel);
    Option1 = radio("Option1", QStringLiteral("1"));
    Option2 = radio("Option2", QStringLiteral("2"));
    auto* nameLabel = new QLabel(QStringLiteral(u"ชื่อของผู้ส่งออก/ตัวแทน"), panel);
    Option3 = radio("Option3", QStringLiteral(u"พิมพ์ชื่อตัวแทนออกของ"));
    Option4 = radio("Option4", QStringLiteral(u"พิมพ์ชื่อผู้ส่งออก"));
    // All four radio buttons have the same parent and would otherwise exclude one another. The two
    // groups let one choice per question stand at the same time.
    auto* g1 = new QButtonGroup(this);
    g1->addButton(Option1);
    g1->addButton(Option2);
    auto* g2 = new QButtonGroup(this);
    g2->addButton(Option3);
    g2->addButton(Option4);
    Option2->setChecked(true);
    Option4->setChecked(true);
    Label4 = new QLabel(QStringLiteral(u"ขนาดตัวอักษร"), panel);
    Label4->setObjectName(QStringLiteral("Label4"));
    Combo1 = new QComboBox(panel);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable, so a size missing from the list, such as 13, can be typed; Combo1_Validate checks
    // it.
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                      QStringLiteral("12"), QStringLiteral("14")});
    Combo1->setCurrentText(QStringLiteral("12"));
    // The filter sits on both the combo box and its line edit, so leaving the field is noticed
    // whichever of them gets the event.
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    Check1 = new QCheckBox(QStringLiteral(u"พิมพ์วันที่ยื่นเอกสาร"), panel);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* copiesLabel = new QLabel(QStringLiteral(u"จำนวนชุด"), panel);
    TDBNumber1 = new QSpinBox(panel);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    TDBNumber1->setRange(1, 99);
    TDBNumber1->setValue(1);

    // The choices stand in a column right of the preview.
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(4, 0, 4, 0);
    lay->addWidget(perSheet);
    auto* perSheetRow = new QHBoxLayout;
    perSheetRow->addWidget(Option1);
    perSheetRow->addWidget(Option2);
    perSheetRow->addStretch();
    lay->addLayout(perSheetRow);
    lay->addSpacing(8);
    lay->addWidget(nameLabel);
    lay->addWidget(Option3);
    lay->addWidget(Option4);
    lay->addSpacing(8);
    lay->addWidget(Label4);
    lay->addWidget(Combo1);
    lay->addSpacing(8);
    lay->addWidget(Check1);
    lay->addSpacing(8);
    lay->addWidget(copiesLabel);
    lay->addWidget(TDBNumber1);
    lay->addStretch();

    // clicked is sent for the user's clicks but not for setChecked, so filling the controls from
    // code saves nothing and composes nothing.
    connect(Option1, &QRadioButton::clicked, this, [this] { Option_Click(1); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option_Click(2); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option_Click(3); });
    connect(Option4, &QRadioButton::clicked, this, [this] { Option_Click(4); });
    connect(Check1, &QCheckBox::clicked, this, &frmPrnAirDocEX::Check1_Click);
    // Covers a pick from the list; typed text is checked in eventFilter when the field loses
    // focus.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Validate(); });
}

frmPrnAirDocEX::~frmPrnAirDocEX() = default;

void frmPrnAirDocEX::resizeEvent(QResizeEvent* e)
{
    AirPreviewWindow::resizeEvent(e);
    const int panelWidth = 220;
    const QRect v = view->geometry();
    // The base class has placed the preview by now, and it is narrowed to make room for the panel.
    // With a window 1000 wide and the preview at x 10 this gives 1000 - 220 - 10 - 8 = 762, so the
    // preview ends at 772 and the panel starts at 780. It never goes below 100, even in a very
    // narrow window.
    narrowPreview(std::max(100, width() - panelWidth - v.x() - 8));
    optionsPanel->setGeometry(width() - panelWidth, v.y(), panelWidth, std::max(100, height() - v.y()));
}

void frmPrnAirDocEX::Form_Load()
{
    // Switches the change handlers off until the window is shown, so loading the settings cannot
    // write them back.
    bActivated = false;
    Step(proc("Form_Load"), 10, [&] {
        // Only a stored "1" selects one slip per sheet; a missing or other value gives two. The
        // name below works the same way: only "0" selects the agent.
        const QString perPage = platform::GetSetting(kApp, kSection, QStringLiteral("PRINTPERPAGE"));
        (perPage == u"1" ? Option1 : Option2)->setChecked(true);
        const QString name = platform::GetSetting(kApp, kSection, QStringLiteral("PRINTEXPORTERNAME"));
        (name == u"0" ? Option3 : Option4)->setChecked(true);
        const QString size = platform::GetSetting(kApp, kSection, QStringLiteral("FONTSIZE"));
        bool ok = false;
        const double v = size.trimmed().toDouble(&ok);
        // Keeps the stored text when it is a number from 8 to 14. "13" stays, while "20", "abc" or
        // a missing value becomes 12.
        Combo1->setCurrentText(ok && v >= 8 && v <= 14 ? size : QStringLiteral("12"));
        // The user's own setting wins. Only when none is stored does the ini file decide, with Y
        // as its default; a stored value other than "0" ticks the box.
        QString submit = platform::GetSetting(kApp, kSection, QStringLiteral("PRINTSUBMITDATE"));
        if (submit.isEmpty())
            Check1->setChecked(mdINIBas::GetPrivateProfileString(
                                   QStringLiteral("EXPORT"), QStringLiteral("AIRDOC_PRINTDATE"), QStringLiteral("Y"),
                                   core::state().mAppPath + QStringLiteral("mirkav.ini"))
                               == u"Y");
        else
            Check1->setChecked(submit != u"0");
    });
}

void frmPrnAirDocEX::Form_Activate() { bActivated = true; }

void frmPrnAirDocEX::showEvent(QShowEvent* e)
{
    AirPreviewWindow::showEvent(e);
    // A later show does not activate again unless Form_Load has cleared the flag in between.
    if (!bActivated)
        Form_Activate();
}

// Reads the controls, not the stored settings, so a slip can be composed even if a choice could
// not be saved. The font size is passed on as the text that was typed.
AirSlipOptions frmPrnAirDocEX::currentOptions() const
{
    AirSlipOptions o;
    o.perSheet = Option1->isChecked() ? 1 : 2;
    o.exporterName = !Option3->isChecked();
    o.fontSizeText = Combo1->currentText();
    o.submitDate = Check1->isChecked();
    return o;
}

void frmPrnAirDocEX::DoDocument()
{
    // A lent canvas takes precedence over the window's own. The document name is set only on the
    // own canvas, so a caller's document keeps its title.
    vpUsed = mInto ? mInto : &vp;
    AirSlipDocument slip(*vpUsed);
    slip.options = currentOptions();
    slip.mQuery = mQuery;
    slip.intoCallerDocument = mInto != nullptr;
    if (!mInto)
        vp.setDocumentName(windowTitle());
    mLastResult = slip.DoDocument();
    // slip ends with this method, so its results are copied out. Combo1_Validate later compares a
    // new choice with mFontSize.
    mFontSize = slip.mFontSize;
    mWarnings = slip.place.cuts;
}

bool frmPrnAirDocEX::Compose_(platform::PageCanvas* into)
{
    // Cleared first, so a run that ends before DoDocument sets a result answers false and not the
    // outcome of the run before.
    mLastResult = false;
    if (into) {
        mInto = into;
        DoDocument();  // the running document: nothing of this window's preview changes
        // The lent canvas must be forgotten again, or the next preview would be drawn into the
        // caller's document.
        mInto = nullptr;
    } else {
        Compose();
    }
    return mLastResult;
}

void frmPrnAirDocEX::Option_Click(int index)
{
    if (!bActivated)
        return;
    Step(proc("Option_Click"), 10, [&] {
        // Buttons 1 and 2 are stored as their own number, while 3 becomes "0" and 4 becomes "1",
        // the values Form_Load looks for.
        if (index <= 2)
            platform::SaveSetting(kApp, kSection, QStringLiteral("PRINTPERPAGE"), QString::number(index));
        else
            platform::SaveSetting(kApp, kSection, QStringLiteral("PRINTEXPORTERNAME"),
                                  index == 3 ? QStringLiteral("0") : QStringLiteral("1"));
    });
    Compose_();
}

void frmPrnAirDocEX::Check1_Click()
{
    if (!bActivated)
        return;
    Step(proc("Check1_Click"), 10, [&] {
        platform::SaveSetting(kApp, kSection, QStringLiteral("PRINTSUBMITDATE"),
                              Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // Runs whether or not the setting could be saved, so the preview follows the box in either
    // case.
    Compose_();
}

// Answers false only for text that is not a number from 8 to 14. Before activation the text is
// accepted unchecked, since Form_Load sets it.
bool frmPrnAirDocEX::Combo1_Validate()
{
    if (!bActivated)
        return true;
    bool ok = false;
    const double v = Combo1->currentText().trimmed().toDouble(&ok);
    if (!ok || v < 8 || v > 14) {
        platform::MsgBox(QStringLiteral(u"เลือก") + Label4->text() + QStringLiteral(u" ไม่ถูกต้อง"),
                         platform::mb::OKOnly | platform::mb::Critical);
        Combo1->setFocus();
        return false;
    }
    // Compares numbers, not text, so "12.0" counts as 12. When the size equals that of the last
    // composed slip, leaving the field neither saves nor composes.
    if (v == mFontSize)
        return true;
    platform::SaveSetting(kApp, kSection, QStringLiteral("FONTSIZE"), Combo1->currentText());
    Compose_();
    return true;
}

bool frmPrnAirDocEX::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == Combo1 || watched == Combo1->lineEdit())) {
        // A refused size swallows the focus event, after Combo1_Validate has shown the message and
        // asked for the focus back.
        if (!Combo1_Validate())
            return true;
    }
    return AirPreviewWindow::eventFilter(watched, event);
}

void frmPrnAirDocEX::OKButton_Click()
{
    const int copies = TDBNumber1->value();
    // The spin box already starts at 1; this keeps a count of zero or less from reaching the
    // printer should its range be changed.
    if (copies < 1)
        return;
    PrintCopies(copies);
}

}  // namespace decprint
