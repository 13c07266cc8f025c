/*
 * Stores the documents of a send run in batches, each batch being one unit of the own database,
 * and then publishes their files. begin opens the unit, add notes each document with its partial
 * file, full says when to stop, and commit hands the stored documents over or abandon takes
 * everything back. FlushDocuments works on the partial files, so it belongs before PlaceDocuments,
 * which publishes them in bounded portions.
 */
#include "paperless/DocumentBatch.h"

#include "decl/HandOver.h"
#include "paperless/DocumentFile.h"
#include "paperless/SendRun.h"
#include "paperless/SendRunTestKnobs.h"
#include "paperless/ShortDocument.h"
#include "platform/BusyWait.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace SendRun {
namespace {

int& mostPerBatch()
{
    // 0 sets no bound on the count, so time alone limits a batch.
    static int most = 0;
    return most;
}

}  // namespace

int DocumentBatch::MostDocuments() { return std::max(mostPerBatch(), 0); }

std::chrono::milliseconds DocumentBatch::Longest()
{
    // The shortest of the three wins: a beat of 2000 ms and a busy wait of 600 ms give min(250,
    // 500, 150), so 150 ms.
    return std::min(
        {std::chrono::milliseconds(250), shortdecl::HandOver::BeatInterval() / 4, platform::BusyWaitLimit() / 4});
}

// After a successful commit the unit and both lists are empty, so this removes files only for a
// batch left unfinished.
DocumentBatch::~DocumentBatch() { abandon(); }

bool DocumentBatch::begin(SendHandOver::RunHold& hold)
{
    mUnit.emplace(hold);
    if (!mUnit->held()) {
        mUnit.reset();
        return false;
    }
    // Fixed once per batch, and the clock starts only when the unit is held, so waiting for it
    // does not use up the batch's time.
    mLongest = Longest();
    mStarted.start();
    mOwn = &hold.own();
    return true;
}

void DocumentBatch::add(const WrittenDoc& doc, const QString& part)
{
    mDocs.push_back(doc);
    mParts << part;
}

bool DocumentBatch::full() const
{
    // On a kind without savepoints a document's writes are the batch's own: it is full once one
    // document was stored, or taken back with the whole unit.
    if (mOwn && !mOwn->HasSavepoints() && (!mDocs.isEmpty() || mOwn->TakenBackWhole()))
        return true;
    return (MostDocuments() > 0 && mDocs.size() >= MostDocuments())
           || std::chrono::milliseconds(mStarted.elapsed()) >= mLongest;
}

QVector<WrittenDoc> DocumentBatch::commit()
{
    if (!mUnit)
        return {};
    // A batch that stored no document has nothing to keep: its unit ends taken back.
    if (mDocs.isEmpty()) {
        abandon();
        return {};
    }
    // A failed commit also deletes the partial files, so none outlives the rows that were rolled
    // back; the caller still gets the error.
    try {
        mUnit->commit();
    } catch (const platform::Error&) {
        abandon();
        throw;
    }
    mUnit.reset();
    // Forgotten without deletion: these files now belong to committed documents, and a later
    // abandon must not remove them.
    mParts.clear();
    return std::exchange(mDocs, {});
}

// An empty result means success; otherwise it is the message for the first failure, and later
// files are not tried.
QString FlushDocuments(const QVector<WrittenDoc>& written)
{
    if (written.isEmpty())
        return QString();
    const auto failed = [](const QString& where, int code) {
        return QStringLiteral(u"บันทึกไฟล์ลงดิสก์ที่ %1 ไม่สำเร็จ : %2")
            .arg(QDir::toNativeSeparators(where), DocumentFile::FailureText(code));
    };
#ifdef Q_OS_LINUX
    // One flush of the out folder's file system: the data and names of all partial documents at
    // once, cheaper than a flush of each.
    const QString folder =
        QFileInfo(QString(written.first().path).replace(QLatin1Char('\\'), QLatin1Char('/'))).absolutePath();
    // Cleared first so that a failure that sets no code is reported as EIO and not with a stale
    // one.
    errno = 0;
    if (!DocumentFile::SyncFolder(folder))
        return failed(folder, errno != 0 ? errno : EIO);
#else
    for (const WrittenDoc& doc : written) {
        const QString part = QString(doc.path).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".part");
        errno = 0;
        if (!DocumentFile::SyncFile(part))
            return failed(part, errno != 0 ? errno : EIO);
    }
#endif
    return QString();
}

void DocumentBatch::abandon()
{
    mUnit.reset();  // rolls back when not committed
    for (const QString& part : std::as_const(mParts))
        QFile::remove(part);
    mParts.clear();
    mDocs.clear();
}

// `next` is the caller's place in the list and carries over between calls: 10 documents with a
// bound of 4 go as 0 to 3, 4 to 7, then 8 and 9, if time allows. Time is checked between
// documents, so a slow one is finished, not cut off.
void EachInBatch(const QVector<WrittenDoc>& written, qsizetype& next,
                 const std::function<void(const WrittenDoc&)>& each)
{
    const std::chrono::milliseconds longest = DocumentBatch::Longest();
    const qsizetype most = DocumentBatch::MostDocuments();
    QElapsedTimer lasted;
    lasted.start();
    // At least one, whatever the bounds.
    for (const qsizetype from = next;
         next < written.size()
         && (next == from
             || ((most == 0 || next - from < most) && std::chrono::milliseconds(lasted.elapsed()) < longest));
         ++next)
        each(written.at(next));
}

void PlaceDocuments(const QVector<WrittenDoc>& written, qsizetype& next, QVector<WrittenDoc>& placed,
                    QVector<WrittenDoc>& failed, const std::function<void(const WrittenDoc&)>& onPlaced)
{
    EachInBatch(written, next, [&](const WrittenDoc& doc) {
        // A document that cannot be published goes to `failed` and the loop carries on; `next`
        // moves past it, so later calls do not try it again.
        if (!ShortDocument::Publish(QString(doc.path).replace(QLatin1Char('\\'), QLatin1Char('/')))) {
            failed.push_back(doc);
            return;
        }
        placed.push_back(doc);
        if (onPlaced)
            onPlaced(doc);
    });
}

// Read afresh at each check, so a new bound also applies to a batch already begun; a negative one
// counts as 0.
void SetMostPerBatch(int documents) { mostPerBatch() = documents; }

}  // namespace SendRun
