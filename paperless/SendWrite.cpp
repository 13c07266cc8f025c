// How a send run writes its documents and puts them in place: stored in batches under their marks,
// flushed outside every unit, put in place a batch's worth in each unit with their control
// documents (their archive copies made after that unit), or taken back when they did not reach the
// disk.
#include "paperless/SendRunner.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "paperless/ControlDocument.h"
#include "paperless/DocumentBatch.h"
#include "paperless/SendTexts.h"
#include "paperless/ShortDocument.h"
#include "platform/Clock.h"

#include <QDir>
#include <algorithm>

namespace SendRun {
namespace detail {

void Runner::writeDocuments()
{
    const QString outFolder = mVan.outPath.trimmed();
    platform::Connection& own = core::OwnConn();
    // The documents are stored in short batches (paperless/DocumentBatch.h), each document's
    // hand-over, the EDI user id copy of its header and its partial document ("<name>.part", which
    // the VAN client does not take) together. Only once all are written do they go in place: a
    // document in the out folder is always one a stored mark names. Names the VAN has logged in the
    // day logs a document of today is judged by, and the documents still waiting, are not taken again.
    QSet<QString> used = SendHandOver::LoggedNames(logsSince(mStamp.date.date()));
    const QString logDay = mStamp.date.toString(QStringLiteral("yyyyMMdd"));
    // A declaration of another profile, or one whose document an earlier run handed over (it goes
    // again, was found sent, or was freed), gets no document from this run.
    const auto writes = [&](const QString& refNo) {
        return refNo.left(4) == mProfile && !mCarried.contains(refNo) && !mSettled.contains(refNo)
               && !mFreed.contains(refNo);
    };
    // No VAN program to take them: none is written, each told as kept from going by it.
    if (!mProgramFailure.isEmpty()) {
        for (const QString& refNo : std::as_const(mOutbox))
            if (writes(refNo))
                note(mNotStarted, refNo);
        return;
    }
    // Every declaration the run writes a document of is counted, told outside a batch (those a
    // batch took once it is stored): nothing the window does meanwhile runs in the batch's unit. A
    // run that writes none counts none.
    const int total = int(std::count_if(mOutbox.cbegin(), mOutbox.cend(), writes));
    int done = 0, told = 0;
    const auto tell = [&] {
        for (; told < done && mSteps.progress; ++told) {
            const SendHandOver::HandOverToUser user(own);
            mSteps.progress(told + 1, total);
        }
    };
    for (const WrittenDoc& doc : std::as_const(mDocs))
        used.insert(doc.fileName);
    QVector<WrittenDoc> written;
    DocumentBatch batch;
    // What a document of the open batch has to tell (a failure, the folder missing) waits for the
    // batch's end: no box is shown while its unit holds the database.
    struct HeldError {
        int line;
        platform::Error error;
    };
    QVector<HeldError> heldErrors;
    QStringList heldTexts;
    const auto tellHeld = [&] {
        for (const QString& text : std::exchange(heldTexts, {}))
            platform::MsgBox(text, kStop);
        for (const HeldError& held : std::exchange(heldErrors, {}))
            modAutoErrHandler::ProjectErrorHandler(kProc, held.error, held.line);
    };
    // Stores the open batch; false when it could not be (its documents are not handed over).
    const auto store = [&] {
        const bool stored = Step(kProc, kLineWrite, [&] { written += batch.commit(); });
        tellHeld();
        tell();
        return stored;
    };
    for (const QString& refNo : mOutbox) {
        if (!writes(refNo))
            continue;
        if (batch.isOpen() && batch.full() && !store() && (busy() || refused()))
            break;
        ++done;
        if (!batch.isOpen())
            tell();
        if (!batch.isOpen()) {
            bool held = false;
            if (!Step(kProc, kLineWrite, [&] {
                    SendHandOver::BetweenSteps(own);
                    held = batch.begin(mLock.hold());
                })) {
                if (busy() || refused())
                    break;
                continue;
            }
            if (!held)
                break;  // the lock was taken over: nothing more is written
            if (stageHook())
                stageHook()(QStringLiteral("batch"));
        }
        // The hand-over is recorded before the document is written, in one statement with the
        // check that the declaration is still in the Outbox and that this run still holds the send
        // lock: one moved out meanwhile is not written, and from here until its status is judged
        // no window changes it.
        const QDateTime stamp =
            SendHandOver::UnusedStamp(platform::Clock::now(), refNo, used, ShortDocument::DocumentFileName);
        const QString fileName = ShortDocument::DocumentFileName(refNo, stamp);
        // The mark names the document relative to the out folder: each workstation finds it by its own
        // path to the folder.
        const SendHandOver::Pending mark{refNo, fileName, mStamp.date, mStamp.time, logDay, QString(), fileName};
        const QString part = nativePath(ShortDocument::JoinPath(outFolder, fileName)) + QStringLiteral(".part");
        bool taken = false, stored = false, ran = true, busyNow = false;
        ShortDocument::Result r;
        // The document in a savepoint of the batch's unit (on a kind without savepoints it joins
        // the unit, which holds this document alone: DocumentBatch::full).
        const auto writeOne = [&] {
            SendHandOver::UnitOfWork& u = batch.unit();
            platform::Transaction document(u.conn());
            taken = SendHandOver::Take(u, mark);
            if (!taken)
                return;
            r = ShortDocument::Write(u.conn(), outFolder, refNo, mVan.ediUserId, false, stamp, false);
            if (r.outcome != ShortDocument::Result::Written)
                return;
            document.Commit();
            batch.add({refNo, r.fileName, r.path, QString(), false, r.decNo, r.cmCode}, part);
            stored = true;
            if (stageHook())
                stageHook()(QStringLiteral("written"));
        };
        try {
            writeOne();
        } catch (const platform::Error& e) {
            ran = false;
            busyNow = e.busy();
            heldErrors.push_back({kLineWrite, e});
        }
        if (!stored)
            QFile::remove(part);
        if (!ran)
            unsent(refNo);
        if (!ran && busyNow)
            break;  // the run stops: what was stored stays under its marks (below)
        if (!ran || !taken)
            continue;
        if (r.outcome != ShortDocument::Result::Written)
            unsent(refNo);
        if (r.outcome == ShortDocument::Result::FolderMissing) {
            heldTexts << QStringLiteral(u"Path สำหรับ XML file : ") + outFolder + QStringLiteral(u" ไม่ถูกต้อง");
            continue;
        }
        if (r.outcome == ShortDocument::Result::Failed)
            AddFailure(mFailures, QStringLiteral(u"สร้าง XML ไฟล์ของ Ref No. %1 ไม่สำเร็จ : %2").arg(refNo, r.failure));
    }
    store();
    // A database that stayed busy stopped the run, and the box that told the user said what it
    // leaves: nothing more goes in place. What it stored stays under its marks as partial documents,
    // which the next run puts in place and hands over (a run that stopped). So does a write refused
    // on a database updated to a newer structure.
    if (busy() || refused())
        return;
    // The stored documents reach the disk outside every unit, before they go in place: the disk
    // takes as long as it takes, and meanwhile the run's heartbeat and other workstations write.
    if (const QString why = FlushDocuments(written); !why.isEmpty()) {
        dropUnflushed(written, why);
        return;
    }
    placeDocuments(written);
}

void Runner::dropUnflushed(const QVector<WrittenDoc>& written, const QString& why)
{
    // In units no longer than a batch (and of no more documents than a test bounds a batch to): a
    // slow share's removals hold the database no longer.
    qsizetype dropped = 0;
    for (qsizetype next = 0; next < written.size();) {
        const qsizetype from = next;
        if (!unit(kLineWrite, [&](SendHandOver::UnitOfWork& u) {
                EachInBatch(written, next = from, [&](const WrittenDoc& doc) {
                    SendHandOver::Untake(u, {doc.refNo, doc.fileName, {}, {}, {}});
                    removeFile(doc.path + QStringLiteral(".part"));
                });
            }))
            break;  // the next run finds the others under their marks
        for (qsizetype i = from; i < next; ++i) {
            AddFailure(mFailures,
                       QStringLiteral(u"สร้าง XML ไฟล์ของ Ref No. %1 ไม่สำเร็จ : %2").arg(written.at(i).refNo, why));
            unsent(written.at(i).refNo);
        }
        dropped += next - from;
    }
    if (dropped == 0)
        return;
    // What to do about it: the declarations wait in the Outbox for the next run.
    AddFailure(mFailures, QStringLiteral(u"รายการเหล่านี้ยังอยู่ใน Outbox ยังไม่ได้ส่ง : เมื่อแก้ไขดิสก์หรือเครือข่ายของโฟลเดอร์ %1 "
                                         u"แล้ว กรุณากด ส่ง/รับ ข้อมูลอีกครั้ง")
                              .arg(QDir::toNativeSeparators(nativePath(mVan.outPath.trimmed()))));
}

void Runner::placeDocuments(const QVector<WrittenDoc>& written)
{
    // The documents go in place in units of the run, a batch's worth in each (bounded by its time,
    // control documents included): a take-over waits for it, and a run that lost its lock puts
    // nothing more in place; what it stored is the taking-over run's, which puts whole documents
    // under stored marks in place itself. The archive copies are made after each unit (a copy to a
    // share takes as long as the share takes): a stop before them leaves a document handed over
    // without its archive copy, never a part of one under its name.
    for (qsizetype next = 0; next < written.size();) {
        QVector<WrittenDoc> placed, failed, going;
        QStringList told;
        const qsizetype from = next;
        const bool done = unit(kLineWrite, [&](SendHandOver::UnitOfWork& u) {
            placed.clear();
            failed.clear();
            going.clear();
            told.clear();
            PlaceDocuments(written, next = from, placed, failed, [&](const WrittenDoc& doc) {
                mInPlace.push_back(doc);
                if (completePlaced(u, doc))
                    going.push_back(doc);
            });
            // Where every document went with its control document, the unit wrote nothing: it
            // held the lock while they went in place and ends taken back (no durable commit of
            // its proof of the lock).
            if (going.size() == placed.size())
                u.rollback();
        });
        for (const WrittenDoc& doc : std::as_const(placed))
            if (std::none_of(going.cbegin(), going.cend(), [&](const WrittenDoc& g) { return g.refNo == doc.refNo; }))
                unsent(doc.refNo);
        if (!done)
            break;
        // Tried once more, for its reason; one that still cannot go in place (a file of that name
        // stays as it is) never left: its declaration is free again and the user is told why.
        // Put in place now, it is completed in the same unit.
        for (WrittenDoc doc : std::as_const(failed)) {
            QString why;
            bool now = false, goes = false;
            unit(kLineWrite, [&](SendHandOver::UnitOfWork& u) {
                now = ShortDocument::Publish(nativePath(doc.path), &why);
                if (now)
                    mInPlace.push_back(doc);
                goes = now && completePlaced(u, doc);
            });
            if (now) {
                if (goes)
                    going.push_back(doc);
                else
                    unsent(doc.refNo);
                continue;
            }
            if (lost())
                break;
            unsent(doc.refNo);
            neverLeft(doc.refNo, doc.fileName, nativePath(doc.path), why);
        }
        // Outside every unit; a run that lost its lock copies nothing.
        for (WrittenDoc& doc : going)
            if (!mArchiveFolder.isEmpty() && !lost())
                archiveCopy(doc, told);
        for (const QString& text : std::as_const(told))
            platform::MsgBox(text, kStop);
        mPlaced += int(going.size());
        if (lost())
            return;
        if (stageHook())
            stageHook()(QStringLiteral("placed"));
        mDocs += going;
    }
}

bool Runner::completePlaced(SendHandOver::UnitOfWork& u, const WrittenDoc& doc)
{
    if (m3pl && !mControlFolder.isEmpty()) {
        QString why;
        try {
            ControlDocument::SaveCtrlFile(u.conn(), core::ExportConn(), mControlFolder, doc.fileName, doc.refNo);
        } catch (const platform::Error& e) {
            why = e.busy() ? core::BusyText(core::WritingStation(u.conn())) : e.description();
        }
        if (!why.isEmpty()) {
            // A document does not go without its control document: removed with its mark.
            SendHandOver::Untake(u, {doc.refNo, doc.fileName, {}, {}, {}});
            removeFile(doc.path);
            AddFailure(mFailures, QStringLiteral(u"สร้าง Control ไฟล์ของ Ref No. %1 ไม่สำเร็จ : %2").arg(doc.refNo, why));
            return false;
        }
    }
    return true;
}

void Runner::archiveCopy(WrittenDoc& doc, QStringList& told)
{
    // After the unit that put the document in place, outside every unit. The copy goes into the XML
    // folder of the declaration's own customer.
    if (mArchiveWarned)
        return;
    QString folder;
    try {
        const Recordset company =
            core::ExportConn().Query(QStringLiteral("select pathxml from company where cmcode=?"), {doc.cmCode});
        if (!company.IsEOF())
            folder = MyFunc::dfStr(company.Field(QStringLiteral("pathxml"))).trimmed();
    } catch (const platform::Error& e) {
        mArchiveWarned = true;
        told << QStringLiteral(u"มีปัญหา บันทึกไฟล์ : ") + doc.fileName + QStringLiteral(u" ไม่สำเร็จ") + kCrLf
                    + (e.busy() ? core::BusyText(QString()) : e.description());
        return;
    }
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!ShortDocument::FolderExists(folder)) {
        mArchiveWarned = true;
        told << QStringLiteral(u"ไม่พบ Path : ") + folder + kCrLf + QStringLiteral(u"โปรดตรวจสอบและแก้ไข");
        return;
    }
    const QString target = ShortDocument::JoinPath(folder, doc.fileName);
    QFile::remove(nativePath(target));
    if (QFile::copy(nativePath(doc.path), nativePath(target))) {
        doc.archivePath = target;
        return;
    }
    mArchiveWarned = true;
    told << QStringLiteral(u"มีปัญหา บันทึกไฟล์ : ") + folder + QLatin1Char('\\') + doc.fileName
                + QStringLiteral(u" ไม่สำเร็จ") + kCrLf + QStringLiteral(u"โปรดตรวจสอบและแก้ไข");
}

}  // namespace detail
}  // namespace SendRun
