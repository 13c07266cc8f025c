/*
 * Builds the main window and carries it from start-up to the end of the program. ShowMainWindow
 * creates it and runs MDIForm_Load, which repeats loadOnce, with the setup window between tries,
 * until the work databases are open; only then is the window shown and activated. The first
 * activation compares the database structure with the program's, starts the upgrade where needed
 * and opens the editor as first child. Menu items and toolbar buttons lead to the other windows,
 * and child frames shown through ShowChild are registered so that shutdown can unload them.
 * Connections, user and settings are shared through core::state().
 */
#include "shell/windows/MDIForm1.h"
#include "shell/windows/WindowWiring.h"
#include "reports/windows/frmSaveCSV.h"
#include "reports/windows/frmTransReport.h"
#include "shortdecl/windows/frmShort.h"

#include "shell/windows/frmAbout.h"
#include "shell/windows/frmBackup.h"
#include "shell/windows/frmUser.h"
#include "refdownload/windows/frmGetRef.h"

#include "masterdata/windows/frm3PL.h"
#include "masterdata/windows/frmCompany.h"
#include "masterdata/windows/frmRFPKG.h"
#include "masterdata/windows/frmRFUNT.h"

#include "paperless/windows/frmBrCont.h"

#include "core/MyFuncConn.h"
#include "paperless/windows/frmEDISetup.h"
#include "paperless/windows/frmSend.h"
#include "core/MyFuncRef.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/ExitHook.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"
#include "schema/UpgradeRun.h"
#include "ui/LoadedWindows.h"
#include "shell/MainWindowChecks.h"
#include "shell/Session.h"
#include "shell/SingleInstance.h"
#include "shell/StartupSettings.h"
#include "shell/windows/frmLogin.h"
#include "shell/windows/frmSetup.h"
#include "ui/WindowFit.h"
#include "ui/frmWait.h"

#include <QCloseEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

using platform::MsgBox;
namespace mb = platform::mb;

namespace {
// A QPointer, so it turns null by itself when the window is destroyed and MainWindow() never hands
// out a dangling pointer.
QPointer<MDIForm1> sMain;

QString proc(const QString& name) { return QStringLiteral("(Form) MDIForm1::Sub ") + name; }

// The object name is what a lookup by name finds; the caption is only for display and can change
// freely.
QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction* separator(QMenu* menu, const char* name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

// The name is set on the menu and on the action that stands for it in the bar, so either can be
// found by it.
QMenu* topMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}
}  // namespace

// The MDI area is made first because the editor opens in it. The menus have to exist before
// MDIForm_Load, which shows and hides some of their items.
MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("SHORT DECLARATION"));
    setWindowIcon(ui::ProgramIcon());
    sMain = this;
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    buildMenus();
    buildToolbar();
    // Held as a function that its callers test before use, so it can be replaced or emptied. The
    // area is read when it is called, not here.
    showEditor = [this] { frmShort::OpenEditor(mdiArea); };
    shell::WireWindows();
}

MDIForm1::~MDIForm1()
{
    // Only the window that is registered clears the pointer; a second instance that has taken its
    // place stays registered.
    if (sMain == this)
        sMain = nullptr;
}

void MDIForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    mnuFile = topMenu(bar, "mnuFile", QStringLiteral("&File"));
    mnuCompany = item(mnuFile, "mnuCompany", QStringLiteral("แฟ้มรหัสบริษัท"));
    mnuUsername = item(mnuFile, "mnuUsername", QStringLiteral("แฟ้มรหัสผู้ใช้โปรแกรม"));
    mnu3PL = item(mnuFile, "mnu3PL", QStringLiteral("แฟ้ม 3PL"));
    mnuSep1a = separator(mnuFile, "mnuSep1a");
    mnuEDISetup = item(mnuFile, "mnuEDISetup", QStringLiteral("Paperless Setup"));
    mnuSep1c = separator(mnuFile, "mnuSep1c");
    mnuBackup = item(mnuFile, "mnuBackup", QStringLiteral("สำรองข้อมูล"));
    mnuSep1d = separator(mnuFile, "mnuSep1d");
    mnuUpdDB = item(mnuFile, "mnuUpdDB", QStringLiteral("Update database structure"));
    mnuSep1e = separator(mnuFile, "mnuSep1e");
    mnuSaveCSV = item(mnuFile, "mnuSaveCSV", QStringLiteral("บันทึก Excel file"));
    mnuSep1f = separator(mnuFile, "mnuSep1f");
    mnuExit = item(mnuFile, "mnuExit", QStringLiteral("E&xit"));

    mnuCustoms = topMenu(bar, "mnuCustoms", QStringLiteral("แฟ้มข้อมูลกรมศุลฯ"));
    mnuRfunt = item(mnuCustoms, "mnuRfunt", QStringLiteral("แฟ้มรหัสหน่วยนับ"));
    mnuRFARS = item(mnuCustoms, "mnuRFARS", QStringLiteral("แฟ้มรหัสสถานที่"));
    mnuRFCurr = item(mnuCustoms, "mnuRFCurr", QStringLiteral("แฟ้มรหัสสกุลเงิน"));
    mnuRFDCT = item(mnuCustoms, "mnuRFDCT", QStringLiteral("แฟ้มชนิดใบขน"));
    mnuRFICC = item(mnuCustoms, "mnuRFICC", QStringLiteral("รหัสประเทศตามมาตรฐาน ISO"));
    mnuRFVSL = item(mnuCustoms, "mnuRFVSL", QStringLiteral("แฟ้มชื่อเรือ"));
    mnuRfIPC = item(mnuCustoms, "mnuRfIPC", QStringLiteral("แฟ้มท่า"));
    mnuRfPKG = item(mnuCustoms, "mnuRfPKG", QStringLiteral("แฟ้มรหัสหน่วยหีบห่อ"));
    // Switched off from the start: shown greyed, nothing switches them on.
    for (QAction* off : {mnuRFARS, mnuRFCurr, mnuRFDCT, mnuRFICC, mnuRFVSL, mnuRfIPC})
        off->setEnabled(false);

    mnuReport = topMenu(bar, "mnuReport", QStringLiteral("พิมพ์รายงาน"));
    mnuECont = item(mnuReport, "mnuECont", QStringLiteral("E-Container report"));
    mnuECont->setEnabled(false);
    mnuTransReport = item(mnuReport, "mnuTransReport", QStringLiteral("&Transaction Short Report"));

    mnuDownload = topMenu(bar, "mnuDownload", QStringLiteral("Download"));
    mnuDownloadCust = item(mnuDownload, "mnuDownloadCust", QStringLiteral("Download ข้อมูลจากกรมศุลฯ"));

    mnuHelp = topMenu(bar, "mnuHelp", QStringLiteral("Help"));
    mnuAbout = item(mnuHelp, "mnuAbout", QStringLiteral("เกี่ยวกับ"));

    // The greyed customs items have no connection here, so enabling one of them would not be
    // enough to make it do something.
    connect(mnuCompany, &QAction::triggered, this, &MDIForm1::mnuCompany_Click);
    connect(mnuUsername, &QAction::triggered, this, &MDIForm1::mnuUsername_Click);
    connect(mnu3PL, &QAction::triggered, this, &MDIForm1::mnu3PL_Click);
    connect(mnuEDISetup, &QAction::triggered, this, &MDIForm1::mnuEDISetup_Click);
    connect(mnuBackup, &QAction::triggered, this, &MDIForm1::mnuBackup_Click);
    connect(mnuUpdDB, &QAction::triggered, this, &MDIForm1::mnuUpdDB_Click);
    connect(mnuSaveCSV, &QAction::triggered, this, &MDIForm1::mnuSaveCSV_Click);
    connect(mnuExit, &QAction::triggered, this, &MDIForm1::mnuExit_Click);
    connect(mnuRfunt, &QAction::triggered, this, &MDIForm1::mnuRfunt_Click);
    connect(mnuRfPKG, &QAction::triggered, this, &MDIForm1::mnuRfPKG_Click);
    connect(mnuECont, &QAction::triggered, this, &MDIForm1::mnuECont_Click);
    connect(mnuTransReport, &QAction::triggered, this, &MDIForm1::mnuTransReport_Click);
    connect(mnuDownloadCust, &QAction::triggered, this, &MDIForm1::mnuDownloadCust_Click);
    connect(mnuAbout, &QAction::triggered, this, &MDIForm1::mnuAbout_Click);
}

void MDIForm1::buildToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(32, 32));
    const struct {
        const char* key;
        QString text;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"B1", QStringLiteral("Short declaration"), QStyle::SP_FileDialogDetailedView},
        {"B2", QStringLiteral("ส่ง/รับข้อมูล XML"), QStyle::SP_BrowserReload},
        {"B3", QStringLiteral("ดูสถานะข้อมูล"), QStyle::SP_FileDialogContentsView},
        {"B4", QStringLiteral("แฟ้มบริษัท"), QStyle::SP_DirHomeIcon},
    };
    // The object name given here is the key by which ToolbarButton finds the button and
    // Toolbar1_ButtonClick tells the buttons apart, so all three places must agree.
    for (const auto& b : buttons) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.icon), b.text);
        a->setObjectName(QLatin1String(b.key));
        // Copied for the lambda: the array and the loop variable are gone by the time a button is
        // pressed.
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

// Gives null for an unknown key; the comparison respects case.
QAction* MDIForm1::ToolbarButton(const QString& key) const
{
    for (QAction* a : Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// The frame, not the child, is registered and deleted on close; the child belongs to the frame and
// goes with it. Without the registration sfFormsUnload would not find the frame at shutdown.
void MDIForm1::ShowChild(QWidget* child)
{
    QMdiSubWindow* frame = mdiArea->addSubWindow(child);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    ui::AddLoadedWindow(frame);
    child->show();
}

// ------------------------------------------------------------------------------- load

void MDIForm1::MDIForm_Load()
{
    // Each Restart lets the user correct the settings and then runs the whole load again, so
    // loadOnce must set every value it depends on anew.
    while (loadOnce() == LoadEnd::Restart)
        frmSetup::ShowModal(this);
}

MDIForm1::LoadEnd MDIForm1::loadOnce()
{
    const QString procText = proc(QStringLiteral("MDIForm_Load"));
    auto& s = core::state();

    // Asked before anything else is touched. On a repeated load the lock is already held by this
    // process, so the answer is false again.
    if (shell::AnotherCopyRunning())
        platform::EndProgram(0);
    Step(procText, 10005, [&] {
        // The state holds the folder with a trailing separator, so "C:/app" becomes "C:/app/" and
        // file names can be appended directly. A folder that already ends in either kind of slash
        // is left alone.
        QString path = platform::ProgramFolder();
        if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('/');
        s.mAppPath = path;
    });
    s.mCustVariantZAR = QStringLiteral("ZAR");
    s.mCustVariant = QStringLiteral("OTH");
    // The assumption until a check below finds the export database and changes it to "OTH". It is
    // set on every pass, so a result from before a Restart does not survive.
    s.mExportMark = QStringLiteral("NO EXPORT");
    Step(procText, 10015, [&] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The available area leaves out task bars and the like. Without a screen a fixed 1024 by
        // 768 is used, so the sizes kept in the state are never zero for that reason.
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        move(area.topLeft());
        resize(area.size());
        s.mScreenHeight = static_cast<qint16>(area.height());
        s.mScreenWidth = static_cast<qint16>(area.width());
    });

    // The separator follows the item, otherwise two separators would stand next to each other.
    const bool backupShown = shell::BackupMenuShown(s.mDBFormat);
    mnuBackup->setVisible(backupShown);
    mnuSep1d->setVisible(backupShown);
    // First of two ways to find the export database: by its file here, and by asking the server
    // further down, where no file can be looked for.
    if (shell::ExportDatabaseFilePresent(s.mDBFormat, s.mServerName, s.mDatabaseExport))
        s.mExportMark = QStringLiteral("OTH");

    bool built = Step(procText, 10025, [&] { mConnText = MyFunc::GetConnStr(); });
    // Only a text that was built and came out empty leads to the server question; when the step
    // itself did not succeed, the load goes on to the checks below.
    if (built && mConnText.isEmpty()) {
        askServerQuestion();
        return LoadEnd::Restart;
    }

    // The own connection is tested for null before it is dereferenced in the last condition, so
    // the order of the three matters.
    if (platform::KindOfFormat(s.mDBFormat) == platform::DbKind::MsSql && s.mConnOwn
        && shell::SqlServerHasDatabase(*s.mConnOwn, s.mDatabaseExport))
        s.mExportMark = QStringLiteral("OTH");

    // Neither check found the export database, so the program ends here instead of offering the
    // setup window. The message may be empty, and then no box is shown.
    if (s.mExportMark == QLatin1String("NO EXPORT")) {
        const QString message = shell::MissingExportMessage(s.mDBFormat, s.mServerName, s.mDatabaseExport);
        if (!message.isEmpty())
            MsgBox(message, mb::OKOnly | mb::Critical);
        closeAndEnd();
    }

    // Opening the work databases throws when a value does not fit or a database does not open.
    // That is turned into the server question and another try, so a wrong setting can be corrected
    // without starting the program again.
    try {
        return loadFromSettings();
    } catch (const platform::Error&) {
        askServerQuestion();
        return LoadEnd::Restart;
    }
}

MDIForm1::LoadEnd MDIForm1::loadFromSettings()
{
    auto& s = core::state();
    shell::OpenWorkDatabases(shell::SettingsFilePath());
    // The goods connection exists only when a container database is named. A wrong version of its
    // list is told but does not stop the load.
    if (s.mConnGoods && !shell::GoodsListVersionOk(*s.mConnGoods))
        MsgBox(shell::GoodsListWrongMessage(), mb::OKOnly);

    setWindowTitle(shell::MainCaption(s.mUserName));
    // Emptied so that the next activation opens the editor as first child; MDIForm_Activate fills
    // it again.
    mFirstChild.clear();

    // Outside the range the user is told and the load ends early, before the 3PL item is set. The
    // result is still Done, since another round of setup would not change the clock.
    if (!shell::CalendarYearInRange(platform::Clock::today())) {
        MsgBox(shell::CalendarMessage(), mb::OKOnly);
        return LoadEnd::Done;
    }

    // The 3PL switch as the session opener read it from the export database.
    mnu3PL->setVisible(s.bSendControl);
    // Makes the next activation check the structure version against the databases just opened.
    mActivated = false;
    return LoadEnd::Done;
}

void MDIForm1::askServerQuestion()
{
    // Any answer other than OK, closing the box included, ends the program; OK lets the caller
    // return Restart.
    if (MsgBox(shell::ServerQuestion(), mb::OKCancel) != mb::OK)
        closeAndEnd();
}

// Unloads the other windows before the program ends. The cancel flag is there for the signature
// only: MDIForm_QueryUnload does not set it and nothing reads it here.
void MDIForm1::closeAndEnd()
{
    bool cancel = false;
    MDIForm_QueryUnload(cancel, 0);
    platform::EndProgram(0);
}

// ------------------------------------------------------------------------------- activation

void MDIForm1::MDIForm_Activate()
{
    // A modal window closing over the main window activates it again: the first activation's
    // work does not start a second time while it is still under way.
    if (mInActivate)
        return;
    mInActivate = true;
    // Runs once per load: afterwards mActivated keeps later activations from reading the version
    // again.
    if (!mActivated) {
        StructureVersion = UpgradeSteps::kStructureVersion;
        rsGeneral.reset();
        // A version that cannot be read is reported and starts nothing: the upgrade reads it
        // again itself and would only fail the same way.
        bool below = false;
        // Declared outside the step so that both results outlive it. When the query or a field
        // fails, below stays false and newer stays empty, and neither branch further down is
        // taken.
        std::optional<QString> newer;
        Step(proc(QStringLiteral("MDIForm_Activate")), 10100, [&] {
            rsGeneral = core::OwnConn().Query(QStringLiteral("select version from consedi"));
            below = UpgradeRun::NeedsUpgrade(rsGeneral->Field(QStringLiteral("version")), StructureVersion);
            newer =
                UpgradeRun::NewerStructureText(rsGeneral->Field(QStringLiteral("version")), false, StructureVersion);
        });
        // Let go before the upgrade may start, so that no open recordset on consedi is left while
        // the structure is changed.
        rsGeneral.reset();
        if (below)
            mnuUpdDB_Click();
        else if (newer)
            platform::MsgBox(*newer, platform::mb::OKOnly | platform::mb::Exclamation);
        // Set whatever the outcome, also after a failed read or an upgrade the user did not
        // finish; otherwise each return to the window would start it again.
        mActivated = true;
    }
    // The name is stored before the editor opens and serves as the mark that the first child was
    // dealt with, even when showEditor is empty.
    if (mFirstChild.isEmpty()) {
        mFirstChild = QStringLiteral("frmShort");
        // The short declaration editor opens here as the first child window.
        if (showEditor)
            showEditor();
    }
    // Comes last, after the version check and the editor, so the login window stays until the main
    // window has its first content.
    UnloadLoginWindow();
    mInActivate = false;
}

void MDIForm1::changeEvent(QEvent* event)
{
    // The event comes for losing the activation as well as for gaining it; only the second may
    // start the work.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MDIForm_Activate();
    QMainWindow::changeEvent(event);
}

// ------------------------------------------------------------------------------- wait window

void MDIForm1::ShowWait()
{
    // An existing wait window is shown again instead of a second one being made. It deletes itself
    // on close, which turns the guarded pointer null.
    if (!mWait) {
        mWait = new frmWait(this);
        mWait->setAttribute(Qt::WA_DeleteOnClose);
    }
    mWait->show();
    mWait->raise();
}

void MDIForm1::UnloadWait()
{
    if (mWait)
        mWait->close();
    // Closing deletes the window only later, from the event loop. Clearing the pointer now makes a
    // ShowWait that follows at once build a new window and not reuse the one about to go.
    mWait = nullptr;
}

frmWait* MDIForm1::WaitWindow() const { return mWait.data(); }

// ------------------------------------------------------------------------------- shutdown

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // A close that arrives while a piece of work waits in the middle of its writes (a statement
    // waiting for another workstation turns the event loop) asks nothing then: the question would
    // keep the database held while it is on screen. The close is asked again once the work ended.
    if (platform::InsideAnotherWork()) {
        // The close is refused and tried again after 100 milliseconds, as often as needed, until
        // no other work is under way. The timer is tied to this window and does not fire once it
        // is gone.
        event->ignore();
        QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    // A send run under way ends only when the user says so.
    if (!frmSend::MayEndProgram()) {
        event->ignore();
        return;
    }
    // Reached only when no work is in the middle of its writes and the user agrees to end a send
    // run. The children are unloaded before the event is accepted, while this window still exists.
    bool cancel = false;
    MDIForm_QueryUnload(cancel, 0);
    event->accept();
    platform::EndProgram(0);
}

void MDIForm1::MDIForm_QueryUnload(bool& /*cancel*/, int /*unloadMode*/) { sfFormsUnload(this); }

// Unloads the loaded windows except those with the name of the kept one, compared without regard
// to case. It returns an empty text, or the number and description of the error that stopped it.
QString MDIForm1::sfFormsUnload(QWidget* keep)
{
    const QString keepName = ui::WindowName(keep).toUpper();
    try {
        // A copy of the list is walked from its end, because unloading a window takes it out of
        // the register during the loop.
        const QList<QWidget*> loaded = ui::LoadedWindows();
        for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
            if (ui::WindowName(*it).toUpper() == keepName)
                continue;
            ui::UnloadWindow(*it);  // a window that refuses stays loaded
        }
    } catch (const platform::Error& e) {
        // The error ends the loop, so the windows not reached yet stay loaded. MDIForm_QueryUnload
        // drops this text and the shutdown goes on.
        return QString::number(e.number()) + QLatin1Char(' ') + e.description();
    }
    return QString();
}

// ------------------------------------------------------------------------------- menus

// The windows of the following items and buttons arrive with their own subsystems; until then
// the items are there with their captions and rules and open nothing.
void MDIForm1::mnuSaveCSV_Click() { frmSaveCSV::ShowWindow(this); }
void MDIForm1::mnuECont_Click() {}
void MDIForm1::mnuTransReport_Click() { frmTransReport::ShowModal(this); }

void MDIForm1::mnuEDISetup_Click() { frmEDISetup::Open(this); }

void MDIForm1::mnuBackup_Click() { frmBackup::ShowModal(this); }

// The reference download window, modeless and owned by the main window (it stays in front of it
// while an import refuses the main window's input); created on first use.
void MDIForm1::mnuDownloadCust_Click()
{
    // A goods-unit import changes the editor's unit list: refresh it when the editor is open.
    frmGetRef::GoodsUnitsImported = [] {
        // Looked up when the import reports, not when the menu is used, since the editor may be
        // opened or closed while the download window stands open.
        if (frmShort* editor = frmShort::Loaded())
            editor->SetAdodc1();
    };
    frmGetRef::Open(this);
}

void MDIForm1::mnuAbout_Click() { frmAbout::ShowAbout(this); }

void MDIForm1::mnuCompany_Click() { frmCompany::ShowModeless(this); }

void MDIForm1::mnu3PL_Click() { frm3PL::ShowWindow(this); }

void MDIForm1::mnuRfunt_Click() { frmRFUNT::ShowWindow(this); }

void MDIForm1::mnuRfPKG_Click() { frmRFPKG::ShowWindow(this); }

void MDIForm1::mnuUsername_Click()
{
    // The rule is applied on the click, not by greying the item, so that the user learns the
    // reason. The name must be exactly "ADMIN" in capitals.
    if (core::state().mUserName != QLatin1String("ADMIN")) {
        MsgBox(shell::AdminOnlyMessage(), mb::OKOnly | mb::Critical);
        return;
    }
    frmUser::ShowModal(this);
}

void MDIForm1::mnuUpdDB_Click()
{
    // Reached from the menu and from the first activation. StructureVersion is filled by that
    // activation; as long as it is not above 0 the program's own constant is used, so the upgrade
    // never aims at version 0.
    UpgradeRun::mnuUpdDB_Click(UpgradeHooks(),
                               StructureVersion > 0 ? StructureVersion : UpgradeSteps::kStructureVersion);
}

// Gives the upgrade its hold on the window as functions, so it needs no knowledge of MDIForm1.
// Each one captures this window, so the hooks must not be called after it is gone.
UpgradeRun::WindowHooks MDIForm1::UpgradeHooks()
{
    UpgradeRun::WindowHooks hooks;
    hooks.setMainWindowEnabled = [this](bool on) { setEnabled(on); };
    hooks.focusMainWindow = [this] {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    };
    hooks.showWait = [this] { ShowWait(); };
    hooks.unloadWait = [this] { UnloadWait(); };
    // Lets the upgrade drop the version recordset itself before it works on the tables.
    hooks.closeGeneralRecordset = [this] { rsGeneral.reset(); };
    return hooks;
}

void MDIForm1::mnuExit_Click()
{
    // The same question as in closeEvent: a send run under way ends only when the user agrees.
    if (frmSend::MayEndProgram())
        platform::EndProgram(0);
}

void MDIForm1::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("B1")) {
        // The editor comes to the front when loaded, otherwise it opens.
        if (showEditor)
            showEditor();
    } else if (key == QLatin1String("B2")) {
        // The send window opens, not modal.
        frmSend::Open(mdiArea);
    } else if (key == QLatin1String("B3")) {
        // The status browser is unloaded when loaded, then opens anew.
        for (QMdiSubWindow* frame : mdiArea->subWindowList())
            if (frame->widget() && frame->widget()->objectName() == QLatin1String("frmBrCont"))
                ui::UnloadWindow(frame);
        // Created without a parent; ShowChild puts it into a frame that owns it. Form_Load runs
        // first, so the browser has done its loading before it appears.
        auto* browser = new frmBrCont;
        browser->Form_Load();
        ShowChild(browser);
    } else if (key == QLatin1String("B4")) {
        // Modal from the toolbar, while the menu item opens the same window modeless.
        frmCompany::ShowModal(this);
    }
}

// ------------------------------------------------------------------------------- access

MDIForm1* MainWindow() { return sMain.data(); }

void ShowMainWindow()
{
    // Switched on before the main window is made, so that windows created from here on are noticed
    // and can be unloaded at shutdown.
    ui::WatchLoadedWindows();
    // A main window that already exists is loaded again rather than joined by a second one.
    auto* main = MainWindow() ? MainWindow() : new MDIForm1;
    main->setAttribute(Qt::WA_DeleteOnClose);
    // Loading comes before showing, so the setup and error boxes appear first and the activation
    // finds its connections open.
    main->MDIForm_Load();
    main->showMaximized();
    main->activateWindow();
    // Showing the window activates it: the first activation's work starts here, whether or not
    // a window manager reports the activation.
    main->MDIForm_Activate();
}
