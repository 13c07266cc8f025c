#pragma once
// The declaration print window (frmPrintDecEX) and the back-page window (frmPrnDecBackEX) as
// logic without widgets, and the session that holds them: the two load each other (the print
// window counts the back pages, the back page counts the front pages), so "loaded" means loaded
// in one session. The windows of the same names wrap these. The print window loads and composes
// through LoadDeclarationPrint and ComposeDeclarationPage (DeclarationCompose.h), the back-page
// window through the back-page loaders and ComposeBackPages (back/BackPageState.h); the roads that
// print or save a declaration use the same entry points without a window.
//
// Messages go through DecPrintEnv::Say: shown through the prompter, or, when the session runs
// unattended, collected (and never a question: an unattended session answers nothing).
#include "decprint/back/BackPageState.h"
#include "decprint/DeclarationPrint.h"
#include "platform/PageCanvas.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace decprint {

class DecPrintSession;
struct DecPrintEnv;

// Back pages of declaration w (its front-page count and status switch given), composed unseen on
// a canvas of their own; their failed statements go to w.log, a missing declaration is said
// through env (0 pages).
int CountBackPages(DecPrintEnv& env, DeclarationPrint& w);

// The back pages of declaration `refno` composed after the pages of the open document on
// `canvas` (printing or saving a declaration), with the user's back-page options and the given
// status switch and memo choice. False when the declaration is not found (said through env);
// failed statements are appended to `issues`, the values cut to fit their places to `warnings`.
bool AppendBackPages(DecPrintEnv& env, platform::Connection& conn, const QString& refno, int printStatus,
                     bool printMemo, platform::PageCanvas& canvas, QVector<ComposeIssue>& issues,
                     QStringList* warnings = nullptr);

// Front pages of a declaration before memo pages: page 1 carries items 1 to 3, every further
// page 5 (0 to 3 items give 1, 4 give 2, 9 give 3).
int FrontPageCount(int items);

struct DecPrintEnv {
    bool unattended = false;
    QStringList messages;  // what an unattended session would have shown
    // The print options of the customer w.data.mCmcode, and the printer calibration; both leave the
    // defaults of DeclarationPrint when not set.
    std::function<void(DeclarationPrint&)> getOption1;
    std::function<void(DeclarationPrint&)> getPrinterCtrl;
    // The measurer of the canvases the session creates (the default one when null).
    std::shared_ptr<const platform::TextMeasurer> measurer;

    // Shows a message box (or collects it when unattended: the answer is then the style's
    // default button, and a Yes/No question counts as No).
    int Say(const QString& text, int style);
};

// frmPrintDecEX without its widgets: loading, activation and the page driver.
class PrintDecEX {
public:
    explicit PrintDecEX(DecPrintSession& session);

    DeclarationPrint w;
    platform::PageCanvas vp;

    // Controls the loading and activation set (the window shows them).
    bool Check3Visible = true;
    bool Command2Visible = false;
    bool Command6Visible = false;
    bool Command7Visible = false;
    bool SSCommand1Enabled = true;
    bool settingsLocked = false;  // no right p12: option controls read-only / disabled
    QString customerLabel;        // element 4 of LABEL1
    QString cmbPercent, cmbZoomMode;

    bool loaded() const { return mLoaded; }
    bool connFailed() const { return bConnFailed; }
    // The declaration row and the user-placed texts are read (reset to read them again).
    bool mRsopen = false;
    bool rsPrnOpen = false;

    void Form_Load();
    void SetAccess1();
    void Form_Activate();
    void GoToPage(int& nPage);
    void cmdFirst_Click();
    // Back pages of the declaration: those of the session's back-page window when it is loaded,
    // else counted by CountBackPages.
    int ChkDecBack();
    void SetPaperA4();
    void Form_Unload();

private:
    void unloadSelf();
    DecPrintSession& mSession;
    bool mLoaded = false;
    bool bConnFailed = false;
};

// frmPrnDecBackEX without its widgets: loading and activation; the pages are composed by
// ComposeBackPages (back/BackPageState.h) from the data read on activation.
class PrnDecBackEX {
public:
    explicit PrnDecBackEX(DecPrintSession& session);

    BackPagePrint b;
    QString txtRefNo;  // the declaration to read on activation
    platform::PageCanvas vp3;
    platform::PageCanvas* mForm = nullptr;  // the caller's canvas that receives the back pages
    // The declaration row and the user-placed texts are read (reset to read them again).
    bool mRsopen = false;
    bool rsPrnOpen = false;
    bool bDragText = false;  // a text is being dragged in the preview

    bool loaded() const { return mLoaded; }

    void Form_Load();
    void Form_Activate();
    // Composes the back pages again from the data read, on the canvas of the last activation.
    void Compose();
    void Form_Unload();
    void Command1_Click() { Form_Unload(); }

private:
    DecPrintSession& mSession;
    bool mLoaded = false;
    bool mComposeIntoCaller = false;
};

class DecPrintSession {
public:
    DecPrintEnv env;

    // The window of the session, loaded now when it is not (Form_Load runs).
    PrintDecEX& printWindow();
    PrnDecBackEX& backWindow();
    bool printLoaded() const { return mPrint && mPrint->loaded(); }
    bool backLoaded() const { return mBack && mBack->loaded(); }
    // Unloads the window when it is loaded (Form_Unload runs); the next use loads a fresh one.
    void unloadPrint();
    void unloadBack();

private:
    friend class PrintDecEX;
    friend class PrnDecBackEX;
    std::unique_ptr<PrintDecEX> mPrint;
    std::unique_ptr<PrnDecBackEX> mBack;
    // Unloaded windows stay alive until the session ends: a window may unload itself while one of
    // its own procedures runs.
    std::vector<std::unique_ptr<PrintDecEX>> mRetiredPrint;
    std::vector<std::unique_ptr<PrnDecBackEX>> mRetiredBack;
};

}  // namespace decprint
