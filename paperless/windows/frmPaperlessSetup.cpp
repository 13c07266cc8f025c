/*
 * Shows a settings window with an editable list of three VAN names above three tabs of blank
 * fields. Open keeps one window alive at a time and loads the list before showing it. Each showing
 * or activation reads the VAN in use again and hands it, with the list and tabs, to VanChoice.
 * What is typed in the fields is neither filled in nor read back here.
 */
#include "paperless/windows/frmPaperlessSetup.h"
#include "paperless/windows/VanChoice.h"

#include "core/ProgramState.h"
#include "decl/VanSettings.h"
#include "ui/WindowFit.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Closing deletes the window (WA_DeleteOnClose), which sets this QPointer to null, so the next
// Open builds a new window instead of using a freed one.
QPointer<frmPaperlessSetup> sOpen;

QWidget* emptyPage()
{
    // Has no parent yet; addTab takes ownership. The number beside each label caps the characters
    // its box accepts, so the Ref.no. prefix stops at 4.
    auto* w = new QWidget;
    auto* form = new QFormLayout(w);
    const std::pair<const char16_t*, int> fields[] = {{u"รหัสนำหน้า Ref.no.", 4},
                                                      {u"เลขที่รายการสุดท้าย", 9},
                                                      {u"USER ID:", 17},
                                                      {u"RTC address (Test)", 15},
                                                      {u"RTC address (Production)", 15},
                                                      {u"ชื่อ file ข้อมูล Paperless response", 50},
                                                      {u"Path ที่เก็บข้อมูล Paperless Outbound", 50},
                                                      {u"Path ที่เก็บข้อมูล Paperless Inbound", 50},
                                                      {u"Path ที่เก็บ LOG FILE", 50},
                                                      {u"ชื่อคำสั่ง ส่งและรับข้อมูล Paperless", 50},
                                                      {u"อัตราค่าส่ง Paperless ต่อ 1K", 6},
                                                      {u"วันที่เริ่มใช้", 10},
                                                      {u"วันที่สิ้นสุด", 10}};
    for (const auto& [label, length] : fields) {
        auto* edit = new QLineEdit(w);
        edit->setMaxLength(length);
        form->addRow(QString::fromUtf16(label), edit);
    }
    return w;
}

}  // namespace

frmPaperlessSetup::frmPaperlessSetup(QWidget* parent) : QWidget(parent, ui::OwnedWindowFlags(parent))
{
    setObjectName(QStringLiteral("frmPaperlessSetup"));
    setWindowTitle(QStringLiteral("Paperless Setup"));
    setAttribute(Qt::WA_DeleteOnClose);
    TDBCombo2 = new QComboBox(this);
    TDBCombo2->setObjectName(QStringLiteral("TDBCombo2"));
    // Typed text raises currentTextChanged too, so TDBCombo2_Change runs on edits as well as on
    // picks.
    TDBCombo2->setEditable(true);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(emptyPage(), QStringLiteral("VORNA/&CAT"));
    SSTab1->addTab(emptyPage(), QStringLiteral("VORNA/&TRADESIAM"));
    SSTab1->addTab(emptyPage(), QStringLiteral("VORNA/&NETBAY"));
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral(u"เลือก VAN ที่ต้องการใช้"), TDBCombo2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    resize(600, 520);
    connect(TDBCombo2, &QComboBox::currentTextChanged, this, [this] { TDBCombo2_Change(); });
}

frmPaperlessSetup* frmPaperlessSetup::Open()
{
    if (!sOpen) {
        sOpen = new frmPaperlessSetup;
        // Runs once per window, since a second run would append the names again.
        sOpen->Form_Load();
    }
    sOpen->show();
    sOpen->raise();
    sOpen->activateWindow();
    return sOpen.data();
}

void frmPaperlessSetup::Form_Load()
{
    // The change signal is already connected, and the first item added to an empty list becomes
    // current; unblocked, that would select a page before the VAN in use is read.
    TDBCombo2->blockSignals(true);
    TDBCombo2->addItems({VanSettings::kVanCat, VanSettings::kVanTradeSiam, VanSettings::kVanNetBay});
    TDBCombo2->blockSignals(false);
}

void frmPaperlessSetup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void frmPaperlessSetup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange also arrives when the window loses activation; only gaining it should read
    // the VAN again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmPaperlessSetup::Form_Activate()
{
    // The VAN in use; when it cannot be read the window keeps the name it took before.
    try {
        mVanName = VanSettings::CurrentVan(core::OwnConn());
    } catch (const platform::Error&) {
    }
    VanChoice::ShowOnActivation(*TDBCombo2, *SSTab1, mVanName);
}

void frmPaperlessSetup::TDBCombo2_Change() { VanChoice::SelectPage(*TDBCombo2, *SSTab1); }
