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
    // What an entry holds, from its name and the external attributes its packer recorded.
    enum class Kind { File, Folder, Link, Other };
    QString name;        // path inside the archive, '/'-separated
    qint64 size = 0;     // uncompressed size in bytes, as the archive declares it
    QDateTime modified;  // as stored in the archive (local time)
    Kind kind = Kind::File;
    bool isFolder() const { return kind == Kind::Folder; }
    bool isFile() const { return kind == Kind::File; }
};

// Ceilings on what reading an archive expands to: one entry, and all entries read through one
// reader together. Reading past one throws, whatever sizes the archive declares.
struct ZipLimits {
    qint64 entryBytes = qint64(256) << 20;
    qint64 totalBytes = qint64(1) << 30;
};

// An archive opened once for reading, closed by scope.
class ZipReader {
public:
    explicit ZipReader(const QString& archivePath, ZipLimits limits = {});
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The entries, in archive order; an entry's index is its position in this list.
    const QList<ZipEntry>& Entries() const { return mEntries; }
    // The bytes of a regular file entry. Throws for a folder, link or other entry and when the
    // entry, or everything read so far, would exceed the limits.
    QByteArray Read(int index);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QList<ZipEntry> mEntries;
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
// The bytes of one regular file entry (name compared exactly), within the default limits.
QByteArray ZipReadEntry(const QString& archivePath, const QString& entryName);
// Extracts every entry into a folder (created when missing), keeping the entries' sub-folders,
// and returns the paths of the files written. An entry whose name would leave the folder
// (absolute, "..", drive letter), a link or other entry that is no regular file or folder, and an
// archive whose declared sizes exceed the limits are refused before anything is written.
QStringList ZipExtract(const QString& archivePath, const QString& folder, ZipLimits limits = {});

}  // namespace platform
