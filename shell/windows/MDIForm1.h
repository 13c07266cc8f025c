#pragma once
// The main window: the multi-document frame with the program's menus and toolbar. Its load
// checks the export database, reads the rest of the settings and opens the export, reference and
// goods-control-list connections; its first activation checks the structure version of the own
// tables. Closing it unloads the other windows and ends the program.
#include "platform/Db.h"
#include "schema/UpgradeRun.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;
class frmWait;

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    QMdiArea* mdiArea = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuCompany = nullptr;
    QAction* mnuUsername = nullptr;
    QAction* mnu3PL = nullptr;
    QAction* mnuSep1a = nullptr;
    QAction* mnuEDISetup = nullptr;
    QAction* mnuSep1c = nullptr;
    QAction* mnuBackup = nullptr;
    QAction* mnuSep1d = nullptr;
    QAction* mnuUpdDB = nullptr;
    QAction* mnuSep1e = nullptr;
    QAction* mnuSaveCSV = nullptr;
    QAction* mnuSep1f = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuCustoms = nullptr;
    QAction* mnuRfunt = nullptr;
    QAction* mnuRFARS = nullptr;
    QAction* mnuRFCurr = nullptr;
    QAction* mnuRFDCT = nullptr;
    QAction* mnuRFICC = nullptr;
    QAction* mnuRFVSL = nullptr;
    QAction* mnuRfIPC = nullptr;
    QAction* mnuRfPKG = nullptr;
    QMenu* mnuReport = nullptr;
    QAction* mnuECont = nullptr;
    QAction* mnuTransReport = nullptr;
    QMenu* mnuDownload = nullptr;
    QAction* mnuDownloadCust = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;

    QToolBar* Toolbar1 = nullptr;  // buttons keyed "B1" to "B4" (their objectNames)

    // The general-purpose recordset of the main window: its own queries, and the structure
    // upgrade's (which closes it before its first step). Empty means closed.
    std::optional<platform::Recordset> rsGeneral;
    // The structure version of the program's own tables, set by the first activation; the
    // structure upgrade shows it as its target.
    double StructureVersion = 0;

    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_QueryUnload(bool& cancel, int unloadMode);
    // Unloads every loaded window except `keep`, newest first; "" when it went through, else the
    // number and description of the failure that stopped it.
    QString sfFormsUnload(QWidget* keep);

    void mnuCompany_Click();
    void mnuUsername_Click();
    void mnu3PL_Click();
    void mnuEDISetup_Click();
    void mnuBackup_Click();
    void mnuUpdDB_Click();
    void mnuSaveCSV_Click();
    void mnuExit_Click();
    void mnuRfunt_Click();
    void mnuRfPKG_Click();
    void mnuECont_Click();
    void mnuTransReport_Click();
    void mnuDownloadCust_Click();
    void mnuAbout_Click();
    void Toolbar1_ButtonClick(const QString& key);

    // The toolbar button with a key, or nullptr.
    QAction* ToolbarButton(const QString& key) const;
    // Shows a window as a child of the frame (it joins the loaded windows).
    void ShowChild(QWidget* child);

    // The short declaration editor, opened by the first activation as the first child window.
    // It opens frmShort in the MDI area (tests may put a stand-in in its place).
    std::function<void()> showEditor;

    // The wait window of the structure upgrade.
    void ShowWait();
    void UnloadWait();
    frmWait* WaitWindow() const;

    // What the structure upgrade does to the main window: disable and enable it, the wait
    // window, the general-purpose recordset.
    UpgradeRun::WindowHooks UpgradeHooks();

    bool Activated() const { return mActivated; }
    QString FirstChildMark() const { return mFirstChild; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    enum class LoadEnd { Done, Restart };
    LoadEnd loadOnce();
    LoadEnd loadFromSettings();
    [[noreturn]] void closeAndEnd();
    void askServerQuestion();

    QString mConnText;    // connection text built last
    QString mFirstChild;  // set by the first activation once it opened the editor
    bool mActivated = false;
    bool mInActivate = false;
    QPointer<frmWait> mWait;
};

// The main window, once the login has shown it; nullptr before.
MDIForm1* MainWindow();
// Creates the main window, runs its load and shows it.
void ShowMainWindow();
