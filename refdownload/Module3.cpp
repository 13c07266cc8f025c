/*
 * Turns one web address into one saved file. The name is settled first, then the transfer runs,
 * then the body is judged, and the disk is touched only when all of that has passed.
 * GetInternetFile wraps this for callers that want a plain yes or no, and decides which outcomes
 * reach the error handler.
 */
#include "refdownload/Module3.h"

#include "core/modAutoErrHandler.h"
#include "refdownload/Inet.h"
#include "refdownload/RefFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace refdownload {

namespace {

// The phrases are sought anywhere in the body, not just in a title, so a genuine file that
// contains one of them is turned away too.
bool isErrorPage(const QByteArray& body)
{
    const QByteArray upper = body.toUpper();
    return upper.contains("404 NOT FOUND") || upper.contains("JSP ERROR");
}

}  // namespace

FileTransfer TransferToFolder(Inet& inet, const QString& address, const QString& folder)
{
    FileTransfer t;
    const QString remoteName = SaveNameOfAddress(address);
    const auto name = CleanRemoteName(remoteName);
    t.name = name.value_or(remoteName);
    if (!name) {
        t.outcome = FileTransfer::RefusedName;
        t.error = QStringLiteral("refused file name: %1").arg(remoteName);
        return t;
    }
    const InetResponse r = inet.OpenURL(address);
    switch (r.status) {
    case InetResponse::Ok: break;
    case InetResponse::NotFound:
        t.outcome = FileTransfer::NotFound;
        t.error = r.error;
        return t;
    case InetResponse::Cancelled:
        t.outcome = FileTransfer::Cancelled;
        t.error = r.error;
        return t;
    // Failed and Busy both land here; GetInternetFile asks StillExecuting() first, so that a busy
    // control causes no report.
    default:
        t.outcome = FileTransfer::Failed;
        t.error = r.error;
        return t;
    }
    if (r.body.isEmpty()) {
        // The outcome stays at its default, Failed; GetInternetFile recognises this case by the
        // exact text, so both literals must change together.
        t.error = QStringLiteral("empty response");
        return t;
    }
    if (isErrorPage(r.body)) {
        t.outcome = FileTransfer::NotFound;
        t.error = QStringLiteral("error page");
        return t;
    }
    const QString path = QDir(folder).filePath(*name);
    QSaveFile file(path);
    // Leaving before commit() succeeds discards the temporary file and keeps an older file of that
    // name.
    if (!file.open(QIODevice::WriteOnly) || file.write(r.body) != r.body.size() || !file.commit()) {
        t.error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return t;
    }
    // One file per name in the folder, whatever the letter case.
    const QString savedName = QFileInfo(path).fileName();
    // Done after the commit, so a failed write removes nothing.
    for (const QString& e : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (e != savedName && e.compare(savedName, Qt::CaseInsensitive) == 0)
            QFile::remove(QDir(folder).filePath(e));
    }
    t.outcome = FileTransfer::Downloaded;
    t.path = path;
    return t;
}

}  // namespace refdownload

namespace Module3 {

bool GetInternetFile(refdownload::Inet& inet, const QString& address, const QString& folder)
{
    if (inet.StillExecuting())
        return false;
    const refdownload::FileTransfer t = refdownload::TransferToFolder(inet, address, folder);
    if (t.ok() || t.outcome == refdownload::FileTransfer::NotFound || t.error == QLatin1String("empty response"))
        return t.ok();
    modAutoErrHandler::ProjectErrorHandler(QStringLiteral("(Module) Module3::Function GetInternetFile"),
                                           platform::err::FileNotFound, t.error);
    return false;
}

}  // namespace Module3
