#pragma once
// The send window (caption "รับ/ส่ง ข้อมูล"): the Outbox (status O) and the declarations not
// queued yet, the moves between the two lists; its button starts a Send/Receive (SendReceive::Run)
// and the window shows what the run reports. The lists are read again whenever the window comes
// to the front, and a Send/Receive sends what is queued at the moment it is pressed.
//
//     frmSend::Open(area);         // toolbar button B2: loads when needed and shows
//     frmSend::Instance()->...     // loads without showing (a public procedure's caller)
#include "paperless/OutboxRows.h"
#include "paperless/SendReceive.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QMdiArea;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;

class PdfWarningsWindow;

class frmSend : public QWidget {
    Q_OBJECT
public:
    explicit frmSend(QWidget* parent = nullptr);
    ~frmSend() override;

    // The loaded window, or nullptr.
    static frmSend* Loaded();
    // The loaded window, loading it (hidden) when needed.
    static frmSend* Instance();
    // Loads when needed, shows (in the MDI area when one is given) and brings it to the front.
    static frmSend* Open(QMdiArea* area);

    // What one Send/Receive leaves for the next (archive folder, last response document).
    SendReceive::Context mRun;
    // Set while a send run works; the window then refuses to close.
    bool mRunning = false;

    // ---- controls
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* TDBGrid1 = nullptr;   // Outbox
    QTableWidget* TDBGrid2 = nullptr;   // not queued
    QPushButton* SSCommand1 = nullptr;  // close
    QPushButton* SSCommand2 = nullptr;  // send/receive
    QTreeWidget* tvwXMLDoc = nullptr;
    QProgressBar* prgRun = nullptr;         // busy while a send run works
    QLabel* lblPdf = nullptr;               // the PDFs of accepted declarations the run wrote, and those it could not
    QPushButton* cmdPdfWarnings = nullptr;  // on the PDF line when their composition warned: opens the list

    // Shows where the PDF of an accepted declaration was written (the run's PDFs in the tooltip).
    void PdfSaved(const QString& path);
    // Shows that the PDF of an accepted declaration could not be written (the reason in the tooltip).
    void PdfFailed(const QString& path, const QString& text);
    // The counts of a run on the progress bar ("%v", "%m": done and total; total 0: busy).
    void showProgress(const QString& format, int done, int total);
    // What the composition of a PDF left empty or cut ("<Ref. No.>: <warning>" each): counted on
    // the PDF line, listed in the window its button opens.
    void PdfWarnings(const QStringList& warnings);
    // The run's PDFs, each followed by its warnings, one a row: what the warnings window lists.
    const QStringList& PdfSummary() const { return mRunPdfs; }

    // ---- handlers
    void Form_Load();
    void Form_Activate();
    void SetData();
    void TDBGrid1_ButtonClick(int colIndex);
    void TDBGrid2_ButtonClick(int colIndex);
    void SSCommand1_Click();
    void SSCommand2_Click();
    // Opens (or brings to the front) the window listing the run's PDFs and their warnings.
    void cmdPdfWarnings_Click();
    // The warnings window while it is open, or nullptr.
    PdfWarningsWindow* PdfWarningsShown() const;
    // What the window says when another workstation had already sent `count` of its list.
    static QString SentElsewhereText(int count);
    // What the window says once a taken document was released: the declaration is the user's again.
    static QString ReleasedText(const QString& transno);
    // What the window says once the user's word placed a held answer: the answer `held` is now the
    // document `to`'s, and the status the declaration stands in after it (its letter `status`; empty:
    // the held answer's own); and that the word can be taken back until the next answer is read.
    static QString PlacedText(const QString& transno, const SentDocuments::Answer& held,
                              const SentDocuments::Document& to, const QString& status = QString());
    // Whether the program may end now: while the window's send run works (perhaps waiting for the
    // VAN program) the user is asked first, No by default; true at once otherwise.
    static bool MayEndProgram();
    // Set by the program: the Thai text that tells the user to update the database structure first,
    // while the stored structure is older than the program's (the lists and Send/Receive need the
    // newer one); nothing when it is not.
    inline static std::function<std::optional<QString>()> OlderStructureText;
    // The question asked then.
    static QString EndDuringRunQuestion();

    // The two lists as the grids show them.
    const QVector<OutboxRows::Row>& OutboxArray() const { return mOutbox; }
    const QVector<OutboxRows::Row>& NotSentArray() const { return mNotSent; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Another of the area's windows raised while a Send/Receive keeps this one in front.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind(QTableWidget* grid, const QVector<OutboxRows::Row>& rows, const QString& buttonText, bool queued);
    // Fits a list's columns to its rows and to the width the list has (its state column wraps).
    void fitColumns(QTableWidget* grid);
    void setRunning(bool running);
    // Enables or disables the window's controls; the window keeps the focus meanwhile (below).
    void setControlsEnabled(bool enabled);
    // A move between the lists that was not done: the lists are read again and the user told why.
    void refused(const QString& transno, const shortdecl::HandOver::Change& change);
    // Releases a row whose taken document no day log tells of, after the user's answer.
    void releaseTaken(const OutboxRows::Row& row);
    // Places an answer held while two documents of a row awaited theirs, after the user's answer.
    void placeHeld(const OutboxRows::Row& row);
    // Takes back the user's last word on a row's answers, after the user's answer.
    void takeBackWord(const OutboxRows::Row& row);
    // PlacedText without what follows the word.
    static QString placedWord(const QString& transno, const SentDocuments::Answer& held,
                              const SentDocuments::Document& to, const QString& status);
    // Reads the lists when the window's frame comes to the front from another of the area's
    // windows; keeps the frame in front while a Send/Receive and its messages last.
    void watchArea(QMdiArea* area);
    // Brings the window (its frame in the area) to the front and gives it the focus: also after a
    // message box, whose closing hands the program's window back (perhaps only later, as the window
    // manager does) with the focus it kept, which must be inside this window.
    void bringToFront();
    // Makes its frame the area's active window again when another of the area's windows is, and
    // draws it above the others again when another was raised above it.
    void keepInFront();
    // Watches a window of the area for being raised (keepInFront).
    void watchRaise(QObject* window);

    QVector<OutboxRows::Row> mOutbox;
    QVector<OutboxRows::Row> mNotSent;
    bool mBehind = false;               // another of the area's windows was in front since the lists were read
    bool mKeepFront = false;            // set while Send/Receive and its messages last
    bool mFitting = false;              // a list's columns are being fitted
    QPointer<QWidget> mFocusBeforeRun;  // the control that had the focus when the controls were disabled
    // The PDF line and its tooltip from what the running send run reported.
    void showPdfs();
    // Leaves out of the PDF line (and the warnings window) the PDFs the run wrote that are no longer
    // there (a word taken back since removed them), with their warnings.
    void forgetGonePdfs();

    QStringList mRunPdfs;     // the summary of the running send run's PDFs: each file and what it reported
    QStringList mPdfFiles;    // the summary without the warnings: each PDF written, each not written and why
    QStringList mSavedPdfs;   // the PDFs the running send run wrote
    QStringList mFailedPdfs;  // the PDFs it could not write
    int mPdfWarningCount = 0;
    QPointer<PdfWarningsWindow> mPdfWarnings;
};
