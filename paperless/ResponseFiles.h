#pragma once
// File names and file handling of the customs response files: the time stamp a response file's
// name carries, the names of backup copies and declaration PDFs, cleaning of names taken from
// outside, retried copies and deletions, and the move into an inbound folder's "error" folder.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace ResponseFiles {

// The time stamp of a response file's name: when the name, split at every "_", has exactly
// eight fields, the seventh read as yyyymmddhhmmss and written yyyy-mm-ddThh:mm:ss; otherwise "".
QString FileStamp(const QString& fileName);

// The name without the characters a file name may not hold (path separators, ":*?"<>|" and
// control characters); "_" when nothing (or only dots) is left.
QString CleanFileName(const QString& name);

// Name of the backup copy of a response file: with a non-empty extension (blanks trimmed, one
// leading "." dropped) the name up to and including its first "." followed by the extension, or
// the name, "." and the extension for a name without "."; otherwise the name. Cleaned.
QString BackupName(const QString& fileName, const QString& extension);

// Name (without ".PDF") of the PDF of an amended export declaration: refno and declaration
// number trimmed, the tax id, the moment as yyyymmddhhmmss and the first two characters of the
// status code, joined by "_". Cleaned.
QString PdfFileName(const QString& refno, const QString& decNo, const QString& taxId, const QDateTime& at,
                    const QString& statusCode);

// The folder without one trailing "\" or "/".
QString DropTrailingSeparator(const QString& folder);
// folder + "/" + name.
QString JoinPath(const QString& folder, const QString& name);

// Runs op up to 11 times until it succeeds, waiting between tries (2 seconds, blocking); true
// when a try succeeded.
constexpr int kTries = 11;
bool Retry(const std::function<bool()>& op);
// Replaces the wait between tries (tests); an empty function restores the 2-second wait.
void SetRetryWait(std::function<void()> wait);

// Copies source to target through a temporary file in the target's folder that is renamed over
// target (an existing target is replaced), flushed to the disk. False when anything fails; target
// is then unchanged. On Unix the temporary file is "<target>.part": a stop before the rename
// leaves it, and the next copy to target replaces it.
bool CopyReplacing(const QString& source, const QString& target);
// Writes content to target the same way, but without waiting for the disk where
// DocumentFile::SyncFolder flushes a folder's files together (Linux; elsewhere the file is flushed
// as CopyReplacing does): the caller syncs the folder before it relies on the file.
bool WriteForFlush(const QByteArray& content, const QString& target);

// The whole content of a file, read with as few calls to the system as it takes (on Unix: an open,
// one look at its size, one read when the file does not grow meanwhile). False when it cannot be
// opened or read.
bool ReadWhole(const QString& path, QByteArray* content);

// Deletes files, several at a time (a deletion may wait on the disk, freeing the file's blocks);
// for each, true when it is gone. No retry, no message.
QVector<bool> RemoveFiles(const QStringList& paths);

// The path in folder for a file of that name, cleaned; when the name is taken, the name with
// "_1", "_2", ... before its extension. Empty when 9,999 such names are taken.
QString FreeNameIn(const QString& folder, const QString& fileName);
// Moves a file into the sub-folder "error" of its folder (created when missing) under its
// cleaned name; when that name is taken, under the name with "_1", "_2", ... before its
// extension, so no earlier file is replaced. The original is removed only after the copy exists.
// False when the copy or the removal failed.
bool MoveToErrorFolder(const QString& path);

}  // namespace ResponseFiles
