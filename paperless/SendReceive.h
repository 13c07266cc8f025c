#pragma once
// One Send/Receive, as the send window's button starts it and the headless road runs it: the send
// run over the Outbox list, which reads the customs responses (with the customers' XML copies and
// the amended declarations' PDFs) before it puts its documents in place, and again after its VAN
// program ran.
//
// What one Send/Receive leaves for the next (the customer XML folder that the next run's archive
// copies go to, the response reader's last document) is kept in a Context. The Context also tells
// what the run does through its signals; whoever shows the run connects them, and nobody has to.
// Messages and questions go through the prompter.
//
//     SendReceive::Context context;
//     QObject::connect(&context, &SendReceive::Context::pdfSaved, ...);
//     SendReceive::Run(context, {"ABCD000000001"});
#include "paperless/ResponseReader.h"
#include "paperless/SendRun.h"
#include "paperless/ShortDocument.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace SendReceive {

class Context : public QObject {
    Q_OBJECT
public:
    explicit Context(QObject* parent = nullptr);

    // The customer XML folder of the latest acceptance recorded with SENDDCLA on: the next send
    // run puts its archive copies there ("" until then).
    QString archiveFolder;
    // The response reader; it keeps the last document between runs.
    ResponseReader responses;
    // While a send run works: the EDI user id of its VAN row, which the XML copies carry.
    std::optional<QVariant> vanEdiUserId;
    // Set while a send run works.
    bool running = false;

signals:
    void runningChanged(bool running);
    // Documents written of the list (total 0: waiting on the VAN's program).
    void documentsProgress(int done, int total);
    // Response files read of a folder.
    void responsesProgress(int done, int total);
    // A response document was read; its tree as the reader expanded it.
    void documentRead(const XmlTree& tree);
    // True while the user is told of the customs' schema-error files and looks at them.
    void askingUser(bool asking);
    // A VAN inbound folder holds schema-error files for the user to look at; the run waits until
    // the connected slots return. During a send run it comes once the run has released the send
    // lock (between askingUser(true) and askingUser(false)). `hold`: the run's hold on the send lock,
    // through which the viewer records (nothing once the run lost its lock); none outside a run.
    void schemaErrors(const QString& folder, std::shared_ptr<SendHandOver::RunHold> hold);
    void pdfProgress(const QString& text);
    void pdfProgressDone();
    void pdfSaved(const QString& path);
    // The PDF of an accepted declaration could not be written to path: `text` tells the file and
    // the reason. The run tells the user of all such PDFs together once it has released the send lock.
    void pdfFailed(const QString& path, const QString& text);
    // What the composition of a PDF left empty or out, each "<Ref. No.>: <warning>".
    void pdfWarnings(const QStringList& warnings);
    // The responses of the run were read (their statuses may have changed).
    void responsesRead();
};

// A whole Send/Receive over the Outbox list (Ref. Nos. in list order); `heldBack`: the queued
// declarations the list leaves out for their held answers (OutboxRows::HeldBack), which its end tells.
SendRun::RunResult Run(Context& context, const QStringList& outbox, const QVector<SendRun::HeldBack>& heldBack = {});

// Writes what the user's word on a held answer of a Ref. No. left due (the customer's XML copy, the
// amended declaration's PDF) at once, outside a send run, once the export declaration holds the
// figures; a file that cannot be written stays due for the next Send/Receive, and a PDF that could
// not be written is told through the prompter.
void WriteDues(Context& context, const QString& refNo);

// Writes the customer's copy of the short declaration document of a Ref. No. into a folder: the
// figures of the document customs accepted (those written back; the stored ones when no kept
// document was written back), with the EDI user id of the running send's VAN row (the stored one outside a run), its
// name stamped `stamp` (now when not valid); it writes nothing in the database (StoreCopyUserId does). A missing folder
// is reported through the prompter.
ShortDocument::Result WriteCopy(const Context& context, const QString& folder, const QString& refNo,
                                const QDateTime& stamp = QDateTime());
// Stores the EDI user id a copy WriteCopy wrote carries, the running send's VAN row's, in the
// declaration's row through `own` (nothing outside a run).
void StoreCopyUserId(const Context& context, platform::Connection& own, const QString& refNo);

}  // namespace SendReceive
