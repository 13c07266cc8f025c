/*
 * Runs the window that fetches customs reference files from a web site and imports them into the
 * reference database. A download run fetches the site's listing page, cuts the links out of it,
 * transfers the file of each ticked box into the chosen folder and then starts the import itself;
 * the import can also be started alone. Both work on the same folder and collect report lines that
 * the closing message joins. The two running flags keep one run from starting inside another, and
 * cancelling works through further flags that the runs look at between steps. Address, access type
 * and proxy are kept in an ini file, the folder in the user settings.
 */
#include "refdownload/windows/frmGetRef.h"

#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "core/modAutoErrHandler.h"
#include "platform/Codec874.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"
#include "refdownload/Module3.h"
#include "refdownload/RefFiles.h"
#include "refdownload/windows/frmSetInetAccess.h"
#include "refdownload/modHTML.h"
#include "ui/ModalDialog.h"
#include "ui/WindowFit.h"
#include "ui/frmGetDirName.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

using platform::MsgBox;
namespace mb = platform::mb;
using refdownload::FileTransfer;
using refdownload::ImportReport;

namespace {

// The pointer turns null by itself when the window is destroyed, so Loaded() does not hand out a
// deleted window and Open() then builds a new one.
QPointer<frmGetRef> sWindow;

QString proc(const char* name) { return QStringLiteral("(Form) frmGetRef::Sub ") + QLatin1String(name); }

// The ini section that holds the keys DOWNLOAD, InetAccessType and Proxy; Form_Load reads them and
// the commands write them back under the same name.
QString webSite() { return QStringLiteral("WEBSITE"); }

// The hourglass for the life of the guard.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. Copying is
    // forbidden because a copy would restore a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Clears a flag when the scope ends.
class FlagGuard {
public:
    // Raising and clearing the flag are tied to one scope, so the early returns in
    // SSCommand4_Click also leave mDownloading false.
    explicit FlagGuard(bool& flag) : mFlag(flag) { mFlag = true; }
    ~FlagGuard() { mFlag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& mFlag;
};

// One report line for a transfer. finalMessage recognises a success by the ending of the
// Downloaded text, so the wording here and the text compared there must change together. Failed
// leaves the switch and gets the line with the error text.
QString transferLine(const QString& what, const FileTransfer& t)
{
    switch (t.outcome) {
    case FileTransfer::Downloaded: return what + QStringLiteral(": download แล้ว");
    case FileTransfer::NotFound: return what + QStringLiteral(": ไม่พบ file บน Web site");
    case FileTransfer::RefusedName: return what + QStringLiteral(": ไม่รับชื่อ file นี้");
    case FileTransfer::Cancelled: return what + QStringLiteral(": ยกเลิก");
    case FileTransfer::Failed: break;
    }
    return what + QStringLiteral(": download ไม่สำเร็จ (") + t.error + QLatin1Char(')');
}

// What the user knows a reference file as.
QString refFileCaption(const QString& file)
{
    if (file == QLatin1String("rfunt"))
        return QStringLiteral("รหัสหน่วยสินค้า (rfunt)");
    if (file == QLatin1String("refpkg"))
        return QStringLiteral("รหัสหน่วยหีบห่อ (refpkg)");
    // A file without a caption of its own is shown under its plain name.
    return file;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

// A window owned by the main window, kept in front of it: a click on the main window during an
// import does not bury the window with its progress and its cancel command.
frmGetRef::frmGetRef(QWidget* parent) : QWidget(parent, ui::OwnedWindowFlags(parent))
{
    setObjectName(QStringLiteral("frmGetRef"));
    setWindowTitle(QStringLiteral("รับข้อมูลจากกรมศุล"));
    // close() destroys the window through deleteLater, that is, once control is back in the event
    // loop. Code that runs straight after close() in the same call still finds the object.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    sWindow = this;
}

frmGetRef::~frmGetRef() = default;

frmGetRef* frmGetRef::Loaded() { return sWindow.data(); }

frmGetRef* frmGetRef::Open(QWidget* owner)
{
    // One window at a time: a further call only brings the existing one to the front and leaves
    // what the user entered in it. Form_Load runs once, before the first show, so the fields are
    // filled when the window appears.
    frmGetRef* w = Loaded();
    if (!w) {
        w = new frmGetRef(owner);
        w->Form_Load();
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void frmGetRef::buildControls()
{
    SSFrame1 = new QGroupBox(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    Check5 = checkBox(SSFrame1, "Check5", QStringLiteral("แฟ้มชนิดใบขน (Declaration Type - RFDCT.TXT)"));
    Check4 = checkBox(SSFrame1, "Check4", QStringLiteral("แฟ้มรหัสหน่วยสินค้า (Goods Unit Code - RFUNT.TXT)"));
    CheckRFPKG = checkBox(SSFrame1, "CheckRFPKG", QStringLiteral("แฟ้มรหัสหน่วยหีบห่อ (Package Unit - REFPKG.TXT)"));
    Check8 = checkBox(SSFrame1, "Check8", QStringLiteral("แฟ้มรหัสสกุลเงินตรา (Currency Code - RFCUC)"));
    Check9 = checkBox(SSFrame1, "Check9", QStringLiteral("แฟ้มรหัสประเทศตามมาตรฐาน ISO (ISO Country Code - RFICC.TXT)"));
    SSCheck4 = checkBox(SSFrame1, "SSCheck4", QStringLiteral("แฟ้มชื่อเรือ (Vessel Name - RFVSL.TXT)"));
    SSCheck1 = checkBox(SSFrame1, "SSCheck1", QStringLiteral("แฟ้มจังหวัด (Province - REFPRVDWL.TXT)"));
    Check11 = checkBox(SSFrame1, "Check11", QStringLiteral("แฟ้มรหัสท่าตามมาตรฐาน ISO (ISO Port Code - RFIPC.TXT)"));
    SSCheck6 = checkBox(SSFrame1, "SSCheck6", QStringLiteral("แฟ้มรหัสหน่วยหีบห่อ (Package Unit - REFPKG.TXT)"));
    // The index in Label2 is the number the importer passes to the setStatus and markDone hooks.
    // The list therefore needs its entries 0 to 18 in this order, also for labels that are never
    // shown.
    for (int i = 0; i <= 18; ++i) {
        auto* l = new QLabel(SSFrame1);
        l->setObjectName(QStringLiteral("Label2_%1").arg(i));
        l->setMinimumWidth(120);
        Label2.append(l);
    }
    // Each box with the status label of its file.
    const QList<QPair<QCheckBox*, int>> rows{{Check5, 9},   {Check4, 8},   {CheckRFPKG, 11},
                                             {Check8, 13},  {Check9, 14},  {SSCheck4, 17},
                                             {SSCheck1, 4}, {Check11, 15}, {SSCheck6, 12}};
    auto* frameLayout = new QGridLayout(SSFrame1);
    QList<int> shown;
    for (int r = 0; r < rows.size(); ++r) {
        // The second number of a row is an index in Label2 and not the file number of the download
        // table: Check4 has label 8 here, but file number 10 in SSCommand4_Click.
        frameLayout->addWidget(rows[r].first, r, 0);
        frameLayout->addWidget(Label2[rows[r].second], r, 1);
        shown.append(rows[r].second);
    }
    // The status labels of files without a box of their own (the further importers, which the
    // window does not run) take no room.
    for (int i = 0; i <= 18; ++i) {
        if (!shown.contains(i))
            Label2[i]->setVisible(false);
    }
    frameLayout->setColumnStretch(1, 1);
    // These boxes stay in view but take no click, so the user cannot add their files to a run.
    for (QCheckBox* off : {Check5, Check8, Check9, Check11})
        off->setEnabled(false);
    for (QCheckBox* hidden : {SSCheck4, SSCheck1, SSCheck6})
        hidden->setVisible(false);
    // Labels 17, 4 and 12 belong to the three boxes hidden just above. They are in the list of
    // shown labels, so the loop before did not hide them.
    Label2[17]->setVisible(false);
    Label2[4]->setVisible(false);
    Label2[12]->setVisible(false);

    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1.append(l);
    }
    Label1[0]->setText(QStringLiteral("ข้อมูล text file อยู่ใน directory"));
    Label1[1]->setText(QStringLiteral("Web site สำหรับ download"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    SSCommand4 = button(this, "SSCommand4", QStringLiteral("Download จาก Web site (ต้องเข้า Internet ด้วย)"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    SSCommand3 = button(this, "SSCommand3", QStringLiteral("Browse"));
    SSCommand1 = button(this, "SSCommand1", QStringLiteral("รับข้อมูลจาก File เข้าสู่ระบบ"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue"));
    Label3->setMinimumWidth(300);
    Label3->setMinimumHeight(Label3->fontMetrics().height());  // its line is there before a status is
    SSCommand5 = button(this, "SSCommand5", QStringLiteral("กำหนดการเชื่อมต่อ Internet"));
    SSCommand2 = button(this, "SSCommand2", QStringLiteral("ยกเลิก"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label1[1], 0, 0);
    grid->addWidget(Text2, 0, 1, 1, 2);
    grid->addWidget(SSCommand4, 0, 3);
    grid->addWidget(Label1[0], 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(SSCommand3, 1, 2);
    grid->addWidget(SSCommand1, 1, 3);
    grid->addWidget(SSCommand5, 2, 2);
    grid->addWidget(SSCommand2, 2, 3);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSFrame1);
    layout->addLayout(grid);
    // The status line under the buttons, across the whole window: an address or a file's progress
    // shows whole.
    layout->addWidget(Label3);
    layout->addStretch(1);
    // The height comes from the finished layout, so this has to follow the adding of the widgets.
    resize(880, sizeHint().height());

    connect(Text2, &QLineEdit::textChanged, this, &frmGetRef::Text2_Change);
    connect(SSCommand1, &QPushButton::clicked, this, &frmGetRef::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &frmGetRef::SSCommand2_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &frmGetRef::SSCommand3_Click);
    connect(SSCommand4, &QPushButton::clicked, this, &frmGetRef::SSCommand4_Click);
    connect(SSCommand5, &QPushButton::clicked, this, &frmGetRef::SSCommand5_Click);
}

void frmGetRef::status(const QString& text) { Label3->setText(text); }

QString frmGetRef::DefaultRefFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\RF");
#else
    // No drive letters: the reference files go into a folder of the program folder.
    return QDir::toNativeSeparators(platform::ProgramFolder() + QStringLiteral("/rf"));
#endif
}

// ------------------------------------------------------------------------------- opening

void frmGetRef::Form_Load()
{
    const QString ini = refdownload::DownloadIniPath();
    QString folder =
        platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("REFDIR"), QStringLiteral("DIRNAME"));
    // A missing or empty folder setting gives the default folder. The field is only a proposal;
    // the setting is written when an import starts with a folder that exists.
    Text1->setText(folder.isEmpty() ? DefaultRefFolder() : folder);
    Text2->setText(mdINIBas::GetPrivateProfileString(webSite(), QStringLiteral("DOWNLOAD"),
                                                     refdownload::BuiltInDownloadAddress(), ini));
    const QString type =
        mdINIBas::GetPrivateProfileString(webSite(), QStringLiteral("InetAccessType"), QStringLiteral("1"), ini);
    // Blanks around the number are accepted, so " 3 " gives 3. A text such as "abc" is reported as
    // a type mismatch and Inet1 keeps the access type it had.
    bool ok = false;
    const int accessType = type.trimmed().toInt(&ok);
    if (ok)
        Inet1.AccessType = accessType;
    else
        modAutoErrHandler::ProjectErrorHandler(proc("Form_Load"), platform::err::TypeMismatch,
                                               QStringLiteral("Type mismatch: InetAccessType=%1").arg(type), 10000);
    Inet1.Proxy = mdINIBas::GetPrivateProfileString(webSite(), QStringLiteral("Proxy"), QString(), ini);
    // Filling Text2 above has already fired Text2_Change when the text differed from the empty
    // field. Clearing the flag last makes it stand for the user's own edits, and only those cause
    // the address to be written back.
    mAddrChanged = false;
}

void frmGetRef::Text2_Change() { mAddrChanged = true; }

void frmGetRef::SSCommand3_Click()
{
    // A dialog left without a choice returns no value, and the field stays as it was.
    if (const std::optional<QString> folder = frmGetDirName(Text1->text()).ShowModal())
        Text1->setText(QDir::toNativeSeparators(*folder));
}

void frmGetRef::SSCommand5_Click()
{
    // The dialog works on Inet1 itself, so the old values are copied first; the comparison
    // afterwards tells whether the ini file has to be written at all.
    const int oldType = Inet1.AccessType;
    const QString oldProxy = Inet1.Proxy;
    {
        frmSetInetAccess dialog(Inet1, this);
        ui::ExecDialog(dialog);
    }
    if (Inet1.AccessType == oldType && Inet1.Proxy == oldProxy)
        return;
    const QString ini = refdownload::DownloadIniPath();
    mdINIBas::RemovePrivateProfileString(webSite(), QStringLiteral("InetAccessType"), ini);
    mdINIBas::WritePrivateProfileString(webSite(), QStringLiteral("InetAccessType"), QString::number(Inet1.AccessType),
                                        ini);
    mdINIBas::RemovePrivateProfileString(webSite(), QStringLiteral("Proxy"), ini);
    mdINIBas::WritePrivateProfileString(webSite(), QStringLiteral("Proxy"), Inet1.Proxy, ini);
}

// ------------------------------------------------------------------------------- download

void frmGetRef::SSCommand4_Click()
{
    if (Busy())
        return;
    mRefDir = refdownload::RefDirOf(Text1->text());
    if (mRefDir.isEmpty()) {
        MsgBox(QStringLiteral("โปรดใส่ชื่อ directory ที่เก็บข้อมูล text file ด้วย"), mb::OKOnly | mb::Critical);
        return;
    }
    if (!QFileInfo(mRefDir).isDir()) {
        MsgBox(QStringLiteral("ไม่พบ directory ") + mRefDir, mb::OKOnly | mb::Critical);
        return;
    }
    // Events are handled while a transfer runs, which is how the cancel command gets through. The
    // window could go away in that time; this pointer then turns null and is tested before the run
    // goes on.
    const QPointer<frmGetRef> self(this);
    DownloadReport.clear();
    mCancelDownload = false;
    {
        FlagGuard running(mDownloading);
        WaitCursor wait;
        // SSCommand2 is left out of the list on purpose: it is the cancel command and must stay
        // usable during the run.
        for (QPushButton* b : {SSCommand1, SSCommand3, SSCommand4, SSCommand5})
            b->setEnabled(false);
        auto enableCommands = [this] {
            for (QPushButton* b : {SSCommand1, SSCommand3, SSCommand4, SSCommand5})
                b->setEnabled(true);
        };

        const QString address = Text2->text().trimmed();
        status(QStringLiteral("กำลังติดต่อไปยัง ") + address);
        // Only an address that ends in a slash gets the query; one that names a page is requested
        // as it stands. The plain address is kept apart because the base for relative links is
        // worked out from it.
        const QString listingAddress = address.endsWith(QLatin1Char('/')) ? address + QStringLiteral("?M=D") : address;
        // The listing is stored as a file in the reference folder like the other transfers, and is
        // read back from there below.
        const FileTransfer listing = refdownload::TransferToFolder(Inet1, listingAddress, mRefDir);
        if (!listing.ok()) {
            status(QString());
            enableCommands();
            // A cancel is the user's own choice and needs no box; the other outcomes show the
            // address with the reason.
            if (listing.outcome != FileTransfer::Cancelled)
                MsgBox(QStringLiteral("ไม่สามารถ download file ได้") + QStringLiteral("\n")
                       + transferLine(listingAddress, listing));
            return;
        }
        status(QStringLiteral("ติดต่อ ") + address + QStringLiteral(" ได้แล้ว"));

        const QString base = refdownload::BaseAddressOf(address);
        QFile page(listing.path);
        // A page that cannot be opened counts as an empty text. It yields no links, and GetFile
        // then falls back to the built-in address.
        const QString text = page.open(QIODevice::ReadOnly) ? platform::FromAnsi(page.readAll()) : QString();
        page.close();
        // The address is stored only after its listing has arrived, so one that could not be
        // reached does not replace the stored one.
        if (mAddrChanged) {
            const QString ini = refdownload::DownloadIniPath();
            mdINIBas::RemovePrivateProfileString(webSite(), QStringLiteral("DOWNLOAD"), ini);
            mdINIBas::WritePrivateProfileString(webSite(), QStringLiteral("DOWNLOAD"), Text2->text(), ini);
        }
        // For href="rfunt.txt"> the leading = and quote are removed and the next quote ends the
        // piece, which leaves rfunt.txt. A link that is only a query, such as href="?C=N", is cut
        // at the question mark and becomes empty. Case is kept because paths on a web server can
        // depend on it.
        mLinks = modHTML::Parse_Str(text, QStringLiteral("href"), QStringLiteral("\",=,/"), QStringLiteral(">,=,?,\""),
                                    true);
        // Relative links are made absolute here, since GetFile takes an absolute name as the sign
        // that a link was found and then checks its host and folder. Empty pieces stay empty so
        // that they do not turn into the bare base address.
        for (QString& link : mLinks) {
            if (!link.isEmpty() && !refdownload::IsAbsoluteAddress(link))
                link.prepend(base);
        }

        // Each row gives the box, the file number for GetDefFn and the name used as its default.
        const QList<std::tuple<QCheckBox*, int, const char*>> files{
            {Check5, 9, "rfdct"},  {Check4, 10, "rfunt"},  {SSCheck6, 13, "rfars"}, {Check8, 14, "rfcuc"},
            {Check9, 15, "rficc"}, {Check11, 16, "rfipc"}, {SSCheck4, 18, "rfvsl"}, {SSCheck1, 24, "refprvdwl"}};
        for (const auto& [box, number, name] : files) {
            // Looked at before each file, so a cancel during one transfer keeps the next from
            // starting.
            if (!self || mCancelDownload)
                break;
            if (box->isChecked())
                GetFile(number, QLatin1String(name));
        }
        if (!self)
            return;
        enableCommands();
        // A cancelled download ends here, and the import below is not started.
        if (mCancelDownload) {
            status(QString());
            return;
        }
    }
    // The import runs at the end of every download run, whatever was downloaded.
    mKeepDownloadReport = true;
    // The block above had to end first: while mDownloading is set, Busy() would make the import
    // return at once. With mKeepDownloadReport set, the import keeps the download lines for its
    // closing message.
    SSCommand1_Click();
    if (self) {
        // Reset so that an import started by hand later begins with an empty download report.
        mKeepDownloadReport = false;
        status(QString());
    }
}

// Fetches one file in four steps: find its configured name, remove the old copies, look for a link
// that contains the name, and transfer. Whatever the result, one line goes into DownloadReport;
// the ways out before the transfer write theirs first.
void frmGetRef::GetFile(int number, const QString& defaultName)
{
    const auto configured = refdownload::GetDefFn(number, defaultName);
    if (!configured) {
        // This line lacks the ending of a successful download, so finalMessage counts it as a
        // failure.
        DownloadReport.append(QStringLiteral("FILE%1: ไม่รับชื่อ file นี้").arg(number));
        return;
    }
    QString name = *configured;
    // Old copies go before the transfer, so that after a failed download the import does not take
    // last time's file for a new one. Both endings are removed because the link found may lead to
    // either kind.
    refdownload::RemoveFileNoCase(mRefDir, name + QStringLiteral(".txt"));
    refdownload::RemoveFileNoCase(mRefDir, name + QStringLiteral(".zip"));
    for (const QString& link : std::as_const(mLinks)) {
        // The first match in listing order wins, without regard to case: rfunt matches a link that
        // ends in RFUNT.ZIP. The loop must stop there because name now holds the whole link and
        // would no longer serve as the search text.
        if (link.toUpper().contains(name.toUpper())) {
            name = link;
            break;
        }
    }
    QString address;
    // A name that is still not absolute means that no link matched. The file is then requested
    // from the built-in address, not from the one in Text2: rfunt becomes that address followed by
    // rfunt.txt.
    if (!refdownload::IsAbsoluteAddress(name)) {
        address = refdownload::BuiltInDownloadAddress() + name + QStringLiteral(".txt");
        name += QStringLiteral(".txt");
    } else if (!refdownload::SameHost(name, Text2->text().trimmed())) {
        // Links are followed on the download site only.
        DownloadReport.append(name + QStringLiteral(": ไม่ใช่ file ของ Web site ที่กำหนด"));
        return;
    } else if (!refdownload::LinkInFolder(name, Text2->text().trimmed())) {
        // Nor does a link leave the listing's folder.
        DownloadReport.append(name + QStringLiteral(": ไม่รับ link ที่อยู่นอก folder ของ Web site ที่กำหนด"));
        return;
    } else {
        address = name;
    }
    status(QStringLiteral("กำลัง download ") + name);
    // The callback takes its own copy of name and is removed right after the transfer, so that a
    // later transfer does not report progress under this file's name.
    Inet1.OnProgress = [this, name](qint64 received, qint64 total) {
        status(QStringLiteral("กำลัง download ") + name + QLatin1Char(' ')
               + refdownload::DownloadCountText(received, total));
    };
    const FileTransfer t = refdownload::TransferToFolder(Inet1, address, mRefDir);
    Inet1.OnProgress = nullptr;
    DownloadReport.append(transferLine(name, t));
    status(t.ok() ? QStringLiteral("Download ") + name + QStringLiteral(" completed")
                  : QStringLiteral("Download ") + name + QStringLiteral(" ไม่สำเร็จ"));
}

// Fetches one named file from the address in Text2. True needs both a transfer reported as
// successful and a file found in the folder afterwards.
bool frmGetRef::TransferFile(const QString& fileName)
{
    const QString folder = Text1->text().trimmed();
    const auto name = refdownload::CleanRemoteName(fileName);
    if (!name)
        return false;
    // Without this an older copy would satisfy the search below and pass for the new file. A name
    // that was refused has returned before anything is removed.
    refdownload::RemoveFileNoCase(folder, *name);
    return Module3::GetInternetFile(Inet1, Text2->text().trimmed() + QLatin1Char('/') + *name, folder)
           && !refdownload::FindFileNoCase(folder, *name).isEmpty();
}

// ------------------------------------------------------------------------------- import

void frmGetRef::SSCommand1_Click()
{
    // This runs from its button and also directly from SSCommand4_Click, so the test cannot be
    // left to a disabled button.
    if (Busy())
        return;
    if (!mKeepDownloadReport)
        DownloadReport.clear();
    SSCommand1->setEnabled(false);
    Text1->setEnabled(false);
    mRefDir = refdownload::RefDirOf(Text1->text());
    // Each way out from here on has to call this, or the button and the folder field would stay
    // disabled.
    auto ready = [this] {
        SSCommand1->setEnabled(true);
        Text1->setEnabled(true);
    };
    if (core::RefuseNewerStructure()) {
        ready();
        return;
    }
    if (mRefDir.isEmpty()) {
        MsgBox(QStringLiteral("โปรดใส่ชื่อ directory ที่เก็บข้อมูล text file ด้วย"), mb::OKOnly | mb::Critical);
        ready();
        return;
    }
    if (!QFileInfo(mRefDir).isDir()) {
        MsgBox(QStringLiteral("ไม่พบ directory ") + mRefDir, mb::OKOnly | mb::Critical);
        ready();
        return;
    }
    // The folder is remembered only after it has been found to exist.
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("REFDIR"), QStringLiteral("DIRNAME"), mRefDir);

    const QPointer<frmGetRef> self(this);
    ImportReports.clear();
    // mCancelAsked means that the cancel command was clicked, mCancelImport that the question was
    // answered with yes. Both are cleared so that a cancel of an earlier run does not stop this
    // one.
    mCancelImport = false;
    mCancelAsked = false;
    {
        FlagGuard running(mImporting);
        WaitCursor wait;
        platform::ConnectionPtr ref = core::state().mConnRef;
        if (!ref || !ref->IsOpen()) {
            modAutoErrHandler::ProjectErrorHandler(proc("SSCommand1_Click"), platform::err::ObjectRequired,
                                                   QStringLiteral("The reference database is not open"), 10010);
        } else {
            refdownload::ImportHooks hooks;
            hooks.setStatus = [this](int label, const QString& text) { Label2[label]->setText(text); };
            // Italics mark the label of a finished file.
            hooks.markDone = [this](int label) {
                QFont f = Label2[label]->font();
                f.setItalic(true);
                Label2[label]->setFont(f);
            };
            // While a file is imported only the cancel command takes the user's input: no other
            // command, window or box runs inside the import's transaction. The question comes once
            // the lines before it are stored.
            hooks.cancelRequested = refdownload::RunEventsThenAsk(
                [this] { return mCancelImport || mCancelAsked; },
                [this](QObject* receiver) {
                    // Qt delivers mouse input to the window's QWindow first and passes it on to
                    // the button from there, so both receivers have to be let through for a click
                    // to arrive. The handle is null until the native window exists, hence the
                    // test.
                    return receiver == SSCommand2 || (windowHandle() && receiver == windowHandle());
                });
            // Puts the question that SSCommand2_Click only noted. After a no, both flags are
            // false, the import goes on and a new click asks again. After a yes, mCancelImport
            // stays set, so the question is not repeated for the next file.
            hooks.confirmCancel = [this] {
                if (!mCancelImport) {
                    // The hourglass of the run is covered by an arrow while the question is open,
                    // and comes back with the restore.
                    QApplication::setOverrideCursor(Qt::ArrowCursor);
                    mCancelImport =
                        MsgBox(QStringLiteral("ต้องการยกเลิกการรับข้อมูล ?"), mb::YesNo | mb::Question) == mb::Yes;
                    QApplication::restoreOverrideCursor();
                }
                mCancelAsked = false;
                return mCancelImport;
            };
            refdownload::RefImporter importer(*ref, mRefDir, hooks);
            if (Check4->isChecked()) {
                ImportReports.append(importer.GetRFUNT());
                mRefFile = importer.mRefFile;
                // A cancel keeps the units stored before it: the editor's list shows them too.
                const ImportReport& units = ImportReports.last();
                // The listener is told only when stored units may have changed: after a full
                // import, or after a cancel with at least one row. A cancel at 0 rows and a failed
                // import do not call it, and neither does a window without a listener.
                if ((units.outcome == ImportReport::Imported
                     || (units.outcome == ImportReport::Cancelled && units.rows > 0))
                    && GoodsUnitsImported)
                    GoodsUnitsImported();
            }
            if (CheckRFPKG->isChecked()) {
                ImportReports.append(importer.GetRFPKG());
                mRefFile = importer.mRefFile;
            }
        }
    }
    // The message opens after the block above has ended, so the hourglass is gone and no import is
    // marked as running. The close() below depends on this too, because closeEvent refuses while
    // Busy() holds.
    if (!mCancelImport) {
        bool anyFailure = false;
        const QString text = finalMessage(anyFailure);
        MsgBox(text, anyFailure ? mb::OKOnly | mb::Exclamation : mb::OKOnly | mb::Information);
    } else {
        MsgBox(CancelMessage(), mb::OKOnly | mb::Exclamation);
    }
    if (self) {
        ready();
        // A run that got as far as the import closes the window, whether it was finished or
        // cancelled. The refusals further up return earlier and leave it open for a correction.
        close();
    }
}

// Download lines come before import lines, in the order in which the work was done.
QStringList frmGetRef::reportLines() const
{
    QStringList lines = DownloadReport;
    for (const ImportReport& r : ImportReports)
        lines.append(refdownload::ReportLine(r));
    return lines;
}

QString frmGetRef::finalMessage(bool& anyFailure) const
{
    const QStringList lines = reportLines();
    // A download line counts as failed when it lacks the success ending, which also covers refused
    // names and links. With no lines at all nothing counts as failed.
    anyFailure = std::any_of(DownloadReport.cbegin(), DownloadReport.cend(),
                             [](const QString& l) { return !l.endsWith(QStringLiteral(": download แล้ว")); })
                 || std::any_of(ImportReports.cbegin(), ImportReports.cend(), [](const ImportReport& r) {
                        // An import that ran to its end still counts as a failure when it reports
                        // something refused; the message box then shows the warning icon.
                        return r.outcome != ImportReport::Imported || !r.refused.isEmpty();
                    });
    QString text = QStringLiteral("รับข้อมูลเรียบร้อยแล้ว");
    if (!lines.isEmpty())
        text += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    return text;
}

QString frmGetRef::CancelMessage() const
{
    QStringList told{QStringLiteral("ยกเลิกการรับข้อมูลแล้ว")};
    // Set when a cancelled file had already stored rows. The table then holds a mix of new and old
    // data, and the closing advice asks for the whole file to be imported again.
    bool partNew = false;
    for (const ImportReport& r : ImportReports) {
        if (r.outcome != ImportReport::Cancelled)
            continue;
        const QString what = QStringLiteral("แฟ้ม") + refFileCaption(r.file);
        if (r.rows > 0) {
            partNew = true;
            // The count appears twice in the text and is filled in by one call. The English locale
            // groups the digits, so 1200 rows read 1,200.
            told << QStringLiteral("%1: เก็บข้อมูลจาก file เข้าระบบแล้ว %2 รายการก่อนยกเลิก ข้อมูลในระบบตอนนี้จึงเป็นข้อมูลใหม่ "
                                   "%2 รายการ ที่เหลือยังเป็นข้อมูลเดิม")
                        .arg(what, QLocale(QLocale::English).toString(r.rows));
        } else {
            told << what + QStringLiteral(": ยกเลิกก่อนเก็บข้อมูล ข้อมูลในระบบยังเป็นข้อมูลเดิมทั้งหมด");
        }
    }
    told << (partNew ? QStringLiteral("โปรดรับข้อมูลจาก file นี้ใหม่อีกครั้งให้ครบทั้ง file (เมนู Download ข้อมูลจากกรมศุลฯ "
                                      "แล้วกด \"รับข้อมูลจาก File เข้าสู่ระบบ\")")
                     : QStringLiteral("เมื่อต้องการข้อมูลใหม่ ให้รับข้อมูลจาก file อีกครั้ง"));
    // The full report follows the explanation, so files that were finished before the cancel are
    // listed as well.
    return told.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + reportLines().join(QLatin1Char('\n'));
}

// ------------------------------------------------------------------------------- close

void frmGetRef::SSCommand2_Click()
{
    // The command has three meanings: with nothing running it closes the window, during an import
    // it only notes the wish to cancel, and during a download it asks at once, as no database
    // transaction is open then.
    if (!Busy()) {
        close();
        return;
    }
    if (mImporting) {
        // Asked by the import once the lines before the click are stored (a question on screen
        // inside the import would hold the reference database).
        mCancelAsked = true;
        return;
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = MsgBox(QStringLiteral("ต้องการยกเลิกการรับข้อมูล ?"), mb::YesNo | mb::Question);
    QApplication::restoreOverrideCursor();
    // The transfer can finish while the question is on screen. A yes given after the download has
    // ended is dropped, so that it does not act on whatever runs by then.
    if (answer != mb::Yes || !mDownloading)
        return;
    // Both are needed: the flag stops the file loop and the import that would follow, while
    // Cancel() ends the transfer under way.
    mCancelDownload = true;
    Inet1.Cancel();
}

void frmGetRef::closeEvent(QCloseEvent* event)
{
    // A running download or import keeps its window: closing asks to cancel instead.
    if (Busy()) {
        // The event is refused even if the user then agrees to cancel, since the run still uses
        // the window. After a cancelled import SSCommand1_Click closes it; after a cancelled
        // download it stays open.
        event->ignore();
        SSCommand2_Click();
        return;
    }
    QWidget::closeEvent(event);
}
