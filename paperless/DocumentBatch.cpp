#include "paperless/DocumentBatch.h"

#include "decl/HandOver.h"
#include "paperless/DocumentFile.h"
#include "paperless/ShortDocument.h"
#include "platform/BusyWait.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace SendRun {
namespace {

int& mostPerBatch()
{
    static int most = 0;
    return most;
}

}  // namespace

int DocumentBatch::MostDocuments() { return std::max(mostPerBatch(), 0); }

std::chrono::milliseconds DocumentBatch::Longest()
{
    return std::min(
        {std::chrono::milliseconds(250), shortdecl::HandOver::BeatInterval() / 4, platform::BusyWaitLimit() / 4});
}

DocumentBatch::~DocumentBatch() { abandon(); }

bool DocumentBatch::begin(SendHandOver::RunHold& hold)
{
    mUnit.emplace(hold);
    if (!mUnit->held()) {
        mUnit.reset();
        return false;
    }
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
    return (MostDocuments() > 0 && mDocs.size() >= MostDocuments())
           || std::chrono::milliseconds(mStarted.elapsed()) >= Longest();
}

QVector<WrittenDoc> DocumentBatch::commit()
{
    if (!mUnit)
        return {};
    try {
        flush();
        mUnit->commit();
    } catch (const platform::Error&) {
        abandon();
        throw;
    }
    mUnit.reset();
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
    mUnit.reset();  // rolls back when not committed
    for (const QString& part : std::as_const(mParts))
        QFile::remove(part);
    mParts.clear();
    mDocs.clear();
}

void PlaceDocuments(const QVector<WrittenDoc>& written, qsizetype& next, QVector<WrittenDoc>& placed,
                    QVector<WrittenDoc>& failed)
{
    QElapsedTimer lasted;
    lasted.start();
    // At least one, whatever the bounds.
    for (const qsizetype from = next;
         next < written.size()
         && (next == from
             || ((DocumentBatch::MostDocuments() == 0 || next - from < DocumentBatch::MostDocuments())
                 && std::chrono::milliseconds(lasted.elapsed()) < DocumentBatch::Longest()));
         ++next) {
        const WrittenDoc& doc = written.at(next);
        (ShortDocument::Publish(QString(doc.path).replace(QLatin1Char('\\'), QLatin1Char('/'))) ? placed : failed)
            .push_back(doc);
    }
}

void SetMostPerBatch(int documents) { mostPerBatch() = documents; }

}  // namespace SendRun
