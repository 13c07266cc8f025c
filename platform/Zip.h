#pragma once
// Zip archives over libzip: write an archive from files (built in a temporary file beside the
// target and renamed over it only when complete), list an archive, read one entry, extract.
//
// Every failure throws platform::Error whose number is libzip's error code (never 0) and whose
// description is libzip's text for it, with the path concerned.
#include "platform/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

struct ZipEntry {
    QString name;        // path inside the archive, '/'-separated
    qint64 size = 0;     // uncompressed size in bytes
    QDateTime modified;  // as stored in the archive (local time)
    bool isFolder() const { return name.endsWith(QLatin1Char('/')); }
};

// Builds an archive. Nothing appears at the target path until Commit() succeeds; an existing
// archive there is replaced then, and only then. Dropping the writer without Commit() leaves the
// target untouched and removes the temporary file.
class ZipWriter {
public:
    // tempFolder: where the archive is built (beside the target when empty); it must lie on the
    // target's file system, as the finished archive is renamed over the target.
    explicit ZipWriter(const QString& archivePath, const QString& tempFolder = QString());
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds a file under the given entry name (deflated). The file is read at Commit(), so it
    // must stay in place until then. Throws when the file does not exist.
    void AddFile(const QString& sourcePath, const QString& entryName);
    // Adds bytes under the given entry name.
    void AddData(const QString& entryName, const QByteArray& data);
    // Writes the archive and moves it to the target path.
    void Commit();

    QString ArchivePath() const { return mTarget; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString mTarget;
};

// The entries of an archive, in archive order.
QList<ZipEntry> ZipList(const QString& archivePath);
// The bytes of one entry (name compared exactly).
QByteArray ZipReadEntry(const QString& archivePath, const QString& entryName);
// Extracts every entry into a folder (created when missing), keeping the entries' sub-folders,
// and returns the paths of the files written. An entry whose name would leave the folder
// (absolute, "..", drive letter) is refused before anything is written.
QStringList ZipExtract(const QString& archivePath, const QString& folder);

}  // namespace platform
