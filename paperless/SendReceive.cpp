/*
 * Turns what a send run and its response reader report into signals of a Context, and writes the
 * customer copies they ask for. Run fills a set of callbacks and hands them to SendRun::Run, which
 * calls back here for each reading of responses; receiveResponses then drives the reader kept in
 * the Context, with a ContextReport as its listener. WriteDues takes the same path outside a run,
 * through a DuesReport that needs no lock hold. Both reports share WriteCopy and StoreCopyUserId,
 * which take the user id from the Context, so that id must be set before a copy is written.
 */
#include "paperless/SendReceive.h"

#include "decl/SentDocuments.h"

#include "core/ProgramState.h"
#include "paperless/UnitOfWork.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

namespace SendReceive {
namespace {

// What the response reader reports, passed on as the context's signals; the copies it asks for
// are written here.
class ContextReport : public ResponseReport {
public:
    ContextReport(Context& context, SendHandOver::RunHold& hold) : c(context), mHold(hold) {}
    void SetAskingUser(bool asking) override
    {
        // The guard lives until the method returns, so it also covers the slots that a direct
        // connection runs inside emit.
        const ToUser user(mHold);
        // While a send run holds the send lock the viewer waits for its release (below).
        if (!platform::DeferredMessages::Active())
            emit c.askingUser(asking);
    }
    void ShowDocument(const XmlTree& tree) override
    {
        const ToUser user(mHold);
        emit c.documentRead(tree);
    }
    void OpenErrorViewer(const QString& folder) override
    {
        const ToUser user(mHold);
        // Shared ownership keeps the hold alive for the deferred call below, which may run after
        // the reading has ended.
        std::shared_ptr<SendHandOver::RunHold> hold = mHold.shared_from_this();
        if (!platform::DeferredMessages::Active()) {
            emit c.schemaErrors(folder, hold);
            return;
        }
        // The lambda takes the Context's address and not this: the report is a local of
        // receiveResponses and is gone by the time the run shows its waiting messages. The Context
        // itself must still exist then.
        Context* context = &c;
        platform::DeferredMessages::Later([context, folder, hold] {
            // Stands in for the askingUser signals that SetAskingUser leaves out while messages
            // are deferred.
            emit context->askingUser(true);
            emit context->schemaErrors(folder, hold);
            emit context->askingUser(false);
        });
    }
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp) override
    {
        // Any outcome but Written counts as not saved, a missing folder included.
        return WriteCopy(c, folder, refno, stamp).outcome == ShortDocument::Result::Written;
    }
    void XMLFileSaved(platform::Connection& own, const QString& refno) override { StoreCopyUserId(c, own, refno); }
    void ShowPdfProgress(const QString& text) override
    {
        const ToUser user(mHold);
        emit c.pdfProgress(text);
    }
    void HidePdfProgress() override
    {
        const ToUser user(mHold);
        emit c.pdfProgressDone();
    }
    void PdfSaved(const QString& path) override
    {
        const ToUser user(mHold);
        emit c.pdfSaved(path);
    }
    void PdfFailed(const QString& path, const QString& text) override
    {
        const ToUser user(mHold);
        // Kept besides being signalled, because receiveResponses returns the texts to the run for
        // its closing message.
        mPdfFailures << text;
        emit c.pdfFailed(path, text);
    }
    void Progress(int done, int total) override
    {
        const ToUser user(mHold);
        emit c.responsesProgress(done, total);
    }
    void PdfWarnings(const QStringList& warnings) override
    {
        const ToUser user(mHold);
        emit c.pdfWarnings(warnings);
    }

    // The PDFs not written in the reading, each with why: the run's end tells them, once.
    const QStringList& PdfFailures() const { return mPdfFailures; }

private:
    // What the window does with a signal is the user's: a save meanwhile is not the run's write.
    struct ToUser {
        explicit ToUser(SendHandOver::RunHold& hold) : user(hold.own()) {}
        SendHandOver::HandOverToUser user;
    };
    Context& c;
    SendHandOver::RunHold& mHold;
    QStringList mPdfFailures;
};

SendRun::ResponsesRead receiveResponses(Context& context, SendHandOver::RunHold& hold, SendRun::Reading reading,
                                        const QStringList& outbox)
{
    ContextReport report(context, hold);
    // The reader belongs to the Context and outlives this call, so the list set on it for one
    // reading is cleared again afterwards.
    ResponseReader& reader = context.responses;
    // The first reading of a run with a send list comes before the run sends it.
    reader.SentAfter = reading == SendRun::Reading::AfterProgram ? QStringList() : outbox;
    reader.RecvCusres_Short(1, QString(), report, hold, reading == SendRun::Reading::AfterProgram);
    reader.SentAfter.clear();
    context.archiveFolder = reader.CustomerXmlFolder;
    // A first reading that recorded nothing changed nothing to show: the second tells.
    if (reading != SendRun::Reading::BeforeProgram || !reader.Answered.isEmpty())
        emit context.responsesRead();
    SendRun::ResponsesRead read{reader.Answered, reader.Unrecorded, report.PdfFailures()};
    // Answered but not moved means the answer changed nothing, and the run keeps such a
    // declaration in its send list. With A and B answered and only A moved, unmoved is B: the run
    // drops A from its list and may still send B.
    for (const QString& refNo : std::as_const(reader.Answered))
        if (!reader.Moved.contains(refNo))
            read.unmoved << refNo;
    return read;
}

// What the writing of a declaration's due files outside a run reports, passed on as the context's
// signals.
class DuesReport : public ResponseReport {
public:
    // Takes no hold, as it works outside a run; callbacks not overridden here keep the base
    // class's behaviour.
    explicit DuesReport(Context& context) : c(context) {}
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp) override
    {
        return WriteCopy(c, folder, refno, stamp).outcome == ShortDocument::Result::Written;
    }
    void XMLFileSaved(platform::Connection& own, const QString& refno) override { StoreCopyUserId(c, own, refno); }
    void ShowPdfProgress(const QString& text) override { emit c.pdfProgress(text); }
    void HidePdfProgress() override { emit c.pdfProgressDone(); }
    void PdfSaved(const QString& path) override { emit c.pdfSaved(path); }
    void PdfFailed(const QString& path, const QString& text) override
    {
        // Gathered so that WriteDues can tell all failures in one box after the last file.
        failures << text;
        emit c.pdfFailed(path, text);
    }
    void PdfWarnings(const QStringList& warnings) override { emit c.pdfWarnings(warnings); }

    QStringList failures;

private:
    Context& c;
};

}  // namespace

Context::Context(QObject* parent) : QObject(parent) {}

void WriteDues(Context& context, const QString& refNo)
{
    DuesReport report(context);
    ResponseReader::WriteDues(refNo, report);
    // The count is filled in before the failure texts are appended, so a percent sign in a path is
    // not taken for a placeholder.
    if (!report.failures.isEmpty())
        platform::MsgBox(QStringLiteral(u"save PDF file ไม่สำเร็จ %1 ไฟล์ (จะ save อีกครั้งในการ ส่ง/รับ ข้อมูลครั้งถัดไป)")
                                 .arg(report.failures.size())
                             + QStringLiteral("\r\n") + report.failures.join(QStringLiteral("\r\n")),
                         platform::mb::OKOnly | platform::mb::Exclamation);
}

// The callbacks capture the parameters by reference, which holds because the run finishes before
// this function returns.
SendRun::RunResult Run(Context& context, const QStringList& outbox, const QVector<SendRun::HeldBack>& heldBack)
{
    SendRun::Steps steps;
    // The flag changes before the signal, so a slot that reads it sees the new value.
    steps.setRunning = [&](bool running) {
        context.running = running;
        emit context.runningChanged(running);
    };
    // Passes the full list as the caller gave it, not the one the run shortens as answers arrive.
    steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading reading) {
        return receiveResponses(context, hold, reading, outbox);
    };
    // The run sets the id after it signals running, and clears it before it signals the end, on
    // early returns too.
    steps.setVanEdiUserId = [&](const std::optional<QVariant>& id) { context.vanEdiUserId = id; };
    steps.progress = [&](int done, int total) { emit context.documentsProgress(done, total); };
    return SendRun::Run(outbox, context.archiveFolder, steps, heldBack);
}

ShortDocument::Result WriteCopy(const Context& context, const QString& folder, const QString& refNo,
                                const QDateTime& stamp)
{
    // The copy is of the document customs accepted: the figures written back.
    const ShortDocument::Result r = ShortDocument::Write(
        core::OwnConn(), folder, refNo, context.vanEdiUserId, false, stamp.isValid() ? stamp : platform::Clock::now(),
        true, ShortDocument::UserIdStore::ByCaller, SentDocuments::WrittenDoc(core::OwnConn(), refNo));
    if (r.outcome == ShortDocument::Result::FolderMissing)
        platform::MsgBox(QStringLiteral(u"Path สำหรับ XML file : ") + folder + QStringLiteral(u" ไม่ถูกต้อง"),
                         platform::mb::OKOnly | platform::mb::Critical);
    return r;
}

void StoreCopyUserId(const Context& context, platform::Connection& own, const QString& refNo)
{
    // Takes the same id that WriteCopy put in the file, so it must be called before the run clears
    // it.
    ShortDocument::StoreUserId(own, refNo, context.vanEdiUserId, false);
}

}  // namespace SendReceive
