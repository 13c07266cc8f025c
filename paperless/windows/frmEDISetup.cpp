/*
 * Shows and saves the Paperless settings: the common values and the choice of VAN at the top, and
 * below them one tab page of fields for each of three VANs. Open keeps a single window and runs
 * Form_Load before showing it; each show then runs Form_Activate, which selects the VAN in use. OK
 * gathers the fields through edited, has them checked, saves them and closes. mLoaded holds the
 * values as read and is not changed by editing, because comparing each field with it tells which
 * ones the user changed.
 */
#include "paperless/windows/frmEDISetup.h"
#include "paperless/windows/VanChoice.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/VanSettings.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace EdiSetup;

namespace {

// The window deletes itself when closed, and this pointer then turns null by itself, which is how
// Open knows that it must build a new one.
QPointer<frmEDISetup> sOpen;

// Describes one row of a VAN page. The page number is added to the name, so "txtProfile" becomes
// "txtProfile1" on the first page.
struct FieldLayout {
    VanField field;
    const char16_t* label;
    const char* name;
    int maxLength;
};
const FieldLayout kFields[] = {
    {Profile, u"รหัสนำหน้า Ref.no.", "txtProfile", 4},
    {RunNo, u"เลขที่รายการสุดท้าย", "txtRunNo", 9},
    {EdiUserId, u"USER ID:", "txtUserId", 35},
    {RtcTest, u"RTC address (Test)", "txtRtcTest", 15},
    {RtcProd, u"RTC address (Production)", "txtRtcProd", 15},
    {FileRes, u"ชื่อ file ข้อมูล Paperless response", "txtFileRes", 50},
    {OutPath, u"Path ที่เก็บข้อมูล Paperless Outbound", "txtOutPath", 50},
    {InPath, u"Path ที่เก็บข้อมูล Paperless Inbound", "txtInPath", 50},
    {LogPath, u"Path ที่เก็บ LOG FILE", "txtLogPath", 50},
    {SendRcv, u"ชื่อคำสั่ง ส่งและรับข้อมูล Paperless", "txtSendRcv", 50},
    {Rate, u"อัตราค่าส่ง Paperless ต่อ 1K", "txtRate", 6},
    {StartDate, u"วันที่เริ่มใช้", "txtStartDate", 10},
    {EndDate, u"วันที่สิ้นสุด", "txtEndDate", 10},
    {ControlPath, u"Path ที่เก็บข้อมูล Control Outbound", "txtControlPath", 50},
};

bool isDate(VanField f) { return f == StartDate || f == EndDate; }

// The text a stored value shows in its field.
QString shown(VanField f, const QVariant& v)
{
    if (platform::IsNull(v))
        return QString();
    if (isDate(f)) {
        // A stored value that does not convert to a date is shown as its plain text, so that it is
        // not hidden from the user.
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : MyFunc::dfStr(v);
    }
    if (f == Rate)
        return QString::number(v.toDouble(), 'f', 2);
    return MyFunc::dfStr(v);
}

// The value a field's text stores: the loaded value when the text is unchanged, else the typed one.
QVariant stored(VanField f, const QString& text, const QVariant& loaded)
{
    // Keeps what the display drops: a rate of 1.256 shows as "1.26", and as long as that text
    // stands, 1.256 is stored again and not 1.26. A null shown as an empty field stays null in the
    // same way.
    if (text == shown(f, loaded))
        return loaded;
    // An emptied field stores null, except for these two, which store an empty text.
    if (text.isEmpty() && f != Profile && f != EdiUserId)
        return QVariant();
    if (isDate(f)) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (f == RunNo)
        return text.toLongLong();
    if (f == Rate)
        return text.toDouble();
    return text;
}

// Runs one step and logs a platform::Error instead of passing it on, so the caller carries on
// after a failed step. Other kinds of exception are not caught.
void logStep(const char* source, const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Error& e) {
        LogError(QLatin1String(source), e.number(), e.description());
    }
}

}  // namespace

frmEDISetup::frmEDISetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEDISetup"));
    setWindowTitle(QStringLiteral("Paperless Setup"));
    setAttribute(Qt::WA_DeleteOnClose);

    txtTaxNo = new QLineEdit(this);
    txtTaxNo->setObjectName(QStringLiteral("txtTaxNo"));
    txtTaxNo->setMaxLength(13);
    txtBranch = new QLineEdit(this);
    txtBranch->setObjectName(QStringLiteral("txtBranch"));
    txtBranch->setValidator(new QIntValidator(0, 99999999, txtBranch));
    chkUseBroker = new QCheckBox(QStringLiteral(u"ใช้สิทธิ Broker"), this);
    chkUseBroker->setObjectName(QStringLiteral("chkUseBroker"));
    TDBCombo2 = new QComboBox(this);
    TDBCombo2->setObjectName(QStringLiteral("TDBCombo2"));
    // Being editable, the list can show a VAN name that is not among its entries; otherwise
    // setCurrentText would ignore such a name.
    TDBCombo2->setEditable(true);

    auto* filer = new QFormLayout;
    filer->addRow(QStringLiteral(u"เลขประจำตัวผู้เสียภาษี"), txtTaxNo);
    filer->addRow(QStringLiteral(u"ลำดับสาขา"), txtBranch);
    filer->addRow(QString(), chkUseBroker);
    filer->addRow(QStringLiteral(u"เลือก VAN ที่ต้องการใช้"), TDBCombo2);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    const QString captions[3] = {QStringLiteral("VORNA/&CAT"), QStringLiteral("VORNA/&TRADESIAM"),
                                 QStringLiteral("VORNA/&NETBAY")};
    for (int page = 0; page < 3; ++page) {
        // A page of fourteen rows would be taller than a 1024x768 screen in the Thai font: it
        // scrolls within its tab when the window is kept small.
        auto* scroller = new QScrollArea;
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidget(buildPage(page));
        SSTab1->addTab(scroller, captions[page]);
    }

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filer);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // Fires for typed text as well as for a picked entry. SelectPage ignores a half-typed name, so
    // the page changes only when the text names a known VAN.
    connect(TDBCombo2, &QComboBox::currentTextChanged, this, [this] { TDBCombo2_Change(); });
    resize(640, 620);
}

// Builds the fields of one page, numbered from 0, and records each in the fields table by page and
// VanField; fill, edited and the OK handler reach them only through that table.
QWidget* frmEDISetup::buildPage(int page)
{
    auto* w = new QWidget;
    auto* form = new QFormLayout(w);
    for (const FieldLayout& entry : kFields) {
        // Only the first page has this path. The others get no entry for it, which is why fill and
        // edited test the pointer before using it.
        if (entry.field == ControlPath && page != 0)
            continue;
        auto* edit = new QLineEdit(w);
        edit->setObjectName(QLatin1String(entry.name) + QString::number(page + 1));
        edit->setMaxLength(entry.maxLength);
        if (entry.field == RunNo) {
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
            // Read-only from the start; Form_Load opens it for the ADMIN user.
            edit->setReadOnly(true);
        } else if (entry.field == Rate) {
            // Up to three digits and two decimals, so the longest rate, such as 999.99, just fits
            // the six characters allowed.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,2})?")), edit));
        } else if (isDate(entry.field)) {
            edit->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
        }
        fields[page][entry.field] = edit;
        auto* label = new QLabel(QString::fromUtf16(entry.label), w);
        if (entry.field == Profile)
            lblProfile[page] = label;
        form->addRow(label, edit);
    }
    return w;
}

// Shows the one settings window, building and loading it if there is none. The parent counts only
// when a window is built. One that is already visible is just brought to the front and keeps what
// the user has typed.
frmEDISetup* frmEDISetup::Open(QWidget* parent)
{
    if (!sOpen) {
        sOpen = new frmEDISetup(parent);
        sOpen->Form_Load();
    }
    sOpen->show();
    sOpen->raise();
    sOpen->activateWindow();
    return sOpen.data();
}

void frmEDISetup::Form_Load()
{
    logStep("frmEDISetup.Form_Load", [&] { mLoaded = Load(core::OwnConn()); });
    // Clearing and filling the list changes its text, which would otherwise switch pages while the
    // window is still being set up.
    TDBCombo2->blockSignals(true);
    TDBCombo2->clear();
    TDBCombo2->addItems({VanSettings::kVanCat, VanSettings::kVanTradeSiam, VanSettings::kVanNetBay});
    TDBCombo2->blockSignals(false);
    fill();
    const bool admin = core::state().mUserName == QLatin1String("ADMIN");
    for (int page = 0; page < 3; ++page)
        fields[page][RunNo]->setReadOnly(!admin);
    // Other users may look but not change. Disabling the tab widget also disables every field on
    // its pages, and Cancel stays usable.
    if (!admin) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{txtTaxNo, txtBranch, chkUseBroker, SSTab1, TDBCombo2, OKButton})
            w->setEnabled(false);
    }
}

void frmEDISetup::fill()
{
    txtTaxNo->setText(MyFunc::dfStr(mLoaded.taxNo));
    txtBranch->setText(MyFunc::dfStr(mLoaded.branch));
    chkUseBroker->setChecked(MyFunc::dfNumber(mLoaded.useBroker).toDouble() != 0);
    for (int page = 0; page < 3; ++page)
        for (int f = 0; f < VanFieldCount; ++f)
            if (QLineEdit* edit = fields[page][f])
                edit->setText(shown(VanField(f), mLoaded.vans[page].values[f]));
}

// Form_Activate hangs on the show event, so it runs when the window appears and not each time it
// regains the focus.
void frmEDISetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// Reads the stored VAN code again and shows its VAN. An empty table is raised as error 3021 inside
// the logged step; the code then stays null and the window still goes through the activation
// below.
void frmEDISetup::Form_Activate()
{
    QVariant code;
    logStep("frmEDISetup.Form_Activate", [&] {
        const platform::Recordset rs = core::OwnConn().Query(QStringLiteral("select * from consedi"));
        if (rs.IsEOF())
            throw platform::Error(3021,
                                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        code = rs.Field(QStringLiteral("VANCODE"));
    });
    VanChoice::ShowOnActivation(*TDBCombo2, *SSTab1, ActivationVanText(code));
}

void frmEDISetup::TDBCombo2_Change() { VanChoice::SelectPage(*TDBCombo2, *SSTab1); }

// Gives the settings as the fields now stand. It starts from a copy of mLoaded, so a value that
// has no field on a page goes back as it was read.
EdiSetup::Settings frmEDISetup::edited() const
{
    Settings s = mLoaded;
    s.taxNo = txtTaxNo->text() == MyFunc::dfStr(mLoaded.taxNo) ? mLoaded.taxNo : QVariant(txtTaxNo->text());
    s.branch = txtBranch->text() == MyFunc::dfStr(mLoaded.branch)
                   ? mLoaded.branch
                   : (txtBranch->text().isEmpty() ? QVariant() : QVariant(txtBranch->text().toLongLong()));
    const bool wasTicked = MyFunc::dfNumber(mLoaded.useBroker).toDouble() != 0;
    // Written only when the tick has changed: a loaded -1 counts as ticked and stays -1 if the
    // user leaves the box alone.
    if (chkUseBroker->isChecked() != wasTicked)
        s.useBroker = chkUseBroker->isChecked() ? 1 : 0;
    for (int page = 0; page < 3; ++page)
        for (int f = 0; f < VanFieldCount; ++f)
            if (QLineEdit* edit = fields[page][f])
                s.vans[page].values[f] = stored(VanField(f), edit->text(), mLoaded.vans[page].values[f]);
    return s;
}

void frmEDISetup::OKButton_Click()
{
    const QString vanText = TDBCombo2->currentText();
    Settings s = edited();
    // A refusal ends the handler before anything is stored, and the window stays open with the
    // user's entries.
    if (const std::optional<Refusal> refusal = CheckOk(vanText, s)) {
        platform::MsgBox(refusal->text, refusal->style);
        return;
    }
    const int recNo = VanSettings::VanRecNo(vanText);
    // The field takes the prefix back from the checked settings, so that it shows the value handed
    // to Save. Pages count from 0, hence the -1.
    if (recNo != 0)
        fields[recNo - 1][Profile]->setText(MyFunc::dfStr(s.vans[recNo - 1][Profile]));
    logStep("frmEDISetup.OKButton_Click", [&] { Save(core::OwnConn(), s, vanText); });
    // VANCODE (written by Save) and NEWVAN name the VAN in use from now on.
    const QString name = vanText.trimmed();
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("NEWVAN"), name);
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("VAN"),
                          QStringLiteral("VORNA"));
    // Closing also schedules the window's deletion, so this comes last and the next Open reads the
    // settings afresh.
    close();
}

void frmEDISetup::CancelButton_Click() { close(); }
