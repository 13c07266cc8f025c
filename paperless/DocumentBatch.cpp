#include "paperless/DocumentBatch.h"

#include "decl/HandOver.h"
#include "paperless/DocumentFile.h"
#include "paperless/SendHandOver.h"
#include "platform/BusyWait.h"
#include "platform/Db.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace SendRun {

std::chrono::milliseconds DocumentBatch::Longest()
{
    return std::min(
        {std::chrono::milliseconds(250), shortdecl::HandOver::BeatInterval() / 4, platform::BusyWaitLimit() / 4});
}

DocumentBatch::DocumentBatch(platform::Connection& own) : mOwn(own) {}

DocumentBatch::~DocumentBatch() { abandon(); }

bool DocumentBatch::begin(const QString& runId)
{
    auto transaction = std::make_unique<platform::Transaction>(mOwn);
    if (!SendHandOver::Holds(mOwn, runId))
        return false;
    mTransaction = std::move(transaction);
    mStarted.start();
    return true;
}

void DocumentBatch::add(const WrittenDoc& doc, const QString& part)
{
    mDocs.push_back(doc);
    mParts << part;
}

bool DocumentBatch::full() const
{
    return mDocs.size() >= kMostDocuments || std::chrono::milliseconds(mStarted.elapsed()) >= Longest();
}

QVector<WrittenDoc> DocumentBatch::commit()
{
    if (!mTransaction)
        return {};
    try {
        flush();
        mTransaction->Commit();
    } catch (const platform::Error&) {
        abandon();
        throw;
    }
    mTransaction.reset();
    mParts.clear();
    return std::exchange(mDocs, {});
}

void DocumentBatch::flush() const
{
    if (mParts.isEmpty())
        return;
#ifdef Q_OS_LINUX
    // One flush of the out folder's file system: the data and names of all partial documents of
    // the batch at once, cheaper than a flush of each.
    const QString folder = QFileInfo(mParts.first()).absolutePath();
    if (!DocumentFile::SyncFolder(folder))
        throw platform::Error(platform::err::DiskFull, QStringLiteral("Cannot flush %1").arg(folder));
#else
    for (const QString& part : mParts)
        if (!DocumentFile::SyncFile(part))
            throw platform::Error(platform::err::DiskFull, QStringLiteral("Cannot flush %1").arg(part));
#endif
}

void DocumentBatch::abandon()
{
    mTransaction.reset();  // rolls back when not committed
    for (const QString& part : std::as_const(mParts))
        QFile::remove(part);
    mParts.clear();
    mDocs.clear();
}

}  // namespace SendRun
