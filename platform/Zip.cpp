/*
 * Writes, lists, reads and unpacks zip archives through libzip, whose failures become thrown
 * Errors that carry a libzip code and the path. A writer collects entries in an archive on a
 * temporary file; Commit() has libzip write them and renames the file to the target, so until then
 * the target is untouched. A reader lists the entries when it opens, and Read() takes a position
 * in that list and counts the unpacked bytes against the limits. ZipExtract checks the names,
 * kinds and declared sizes of the whole archive before it writes the first file.
 */
#include "platform/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <zip.h>

namespace platform {
namespace {

QByteArray nativeName(const QString& path) { return QFile::encodeName(QDir::toNativeSeparators(path)); }

// Windows paths go over as wide characters, because a narrow path could lose letters that the code
// page lacks.
std::filesystem::path fsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

[[noreturn]] void fail(int code, const QString& path)
{
    // An Error must not carry the code for success, so a failure without a code is reported as an
    // internal one.
    if (code == ZIP_ER_OK)
        code = ZIP_ER_INTERNAL;
    throw Error(code, zipErrorText(code) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

[[noreturn]] void failArchive(zip_t* za, const QString& path)
{
    // The error belongs to the archive, so this must run before the archive is discarded. The text
    // is copied out before the throw.
    zip_error_t* e = zip_get_error(za);
    int code = zip_error_code_zip(e);
    if (code == ZIP_ER_OK)
        code = ZIP_ER_INTERNAL;
    const QString text = QString::fromLocal8Bit(zip_error_strerror(e));
    throw Error(code, text + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// An entry's kind: a name ending in "/" is a folder; otherwise the file type of the external
// attributes where the packer recorded one (Unix mode in the high half, the DOS folder bit).
ZipEntry::Kind kindOf(const QString& name, zip_uint8_t opsys, zip_uint32_t attributes)
{
    if (name.endsWith(QLatin1Char('/')))
        return ZipEntry::Kind::Folder;
    if (opsys == ZIP_OPSYS_UNIX || opsys == ZIP_OPSYS_OS_X) {
        // For attributes 0x81A40000 the mode is 0x81A4, octal 0100644; masked with 0170000 it
        // leaves 0100000, a regular file.
        const zip_uint32_t mode = attributes >> 16;
        switch (mode & 0170000u) {
        case 0:  // no type recorded
        case 0100000u: return ZipEntry::Kind::File;
        case 0040000u: return ZipEntry::Kind::Folder;
        case 0120000u: return ZipEntry::Kind::Link;
        default: return ZipEntry::Kind::Other;
        }
    }
    if (attributes & 0x10u)
        return ZipEntry::Kind::Folder;
    return ZipEntry::Kind::File;
}

// The shift divides by 1,048,576 and drops the rest: 1,572,864 bytes show as "1 MB".
QString megabytes(qint64 bytes) { return QString::number(bytes >> 20) + QStringLiteral(" MB"); }

[[noreturn]] void failEntry(int code, const QString& archive, const QString& entry, const QString& why)
{
    throw Error(code, why + QStringLiteral(": ") + QDir::toNativeSeparators(archive) + QStringLiteral(" [") + entry
                          + QLatin1Char(']'));
}

// The relative path an entry may be written to, or empty when the name would leave the folder.
QString safeRelativePath(const QString& name)
{
    QString n = name;
    // Done first, so that a ".." between backslashes is also seen as a part of its own below.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute path would ignore the target folder; a colon can name a drive or a stream on
    // Windows. Names with a colon are refused on every platform.
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')))
        return QString();
    const QStringList parts = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            return QString();
    // Doubled slashes go, but one at the end stays, as ZipExtract knows a folder by it: "a\b//c/"
    // gives "a/b/c/".
    return parts.join(QLatin1Char('/')) + (n.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

}  // namespace

// ---------------------------------------------------------------- ZipWriter

struct ZipWriter::Impl {
    // Removes its file when destroyed, until Commit() has renamed it and switches that off.
    std::unique_ptr<QTemporaryFile> temp;
    zip_t* zip = nullptr;
    // Counts successful adds, including those that replace an entry of the same name; Commit()
    // only asks whether it is 0.
    int entries = 0;
    // libzip holds pointers to the bytes of these arrays. Growing the list moves the QByteArray
    // objects, not the bytes they share, so earlier pointers stay valid.
    QList<QByteArray> buffers;
};

ZipWriter::ZipWriter(const QString& archivePath, const QString& tempFolder)
    : d(std::make_unique<Impl>()), mTarget(archivePath)
{
    const QFileInfo target(archivePath);
    // By default the temporary stands beside the target, which keeps the rename in Commit() within
    // one file system.
    const QString folder = tempFolder.isEmpty() ? target.absolutePath() : tempFolder;
    d->temp =
        std::make_unique<QTemporaryFile>(folder + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!d->temp->open())
        fail(ZIP_ER_TMPOPEN, archivePath);
    // Opening was only needed to create the file under a unique name. It is closed so that libzip
    // can open it by that name.
    d->temp->close();
    int code = 0;
    d->zip = zip_open(nativeName(d->temp->fileName()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!d->zip)
        fail(code, archivePath);
}

ZipWriter::~ZipWriter()
{
    // Still set when Commit() was not called or zip_close failed. Discarding drops the entries
    // without writing; the temporary goes with the Impl afterwards.
    if (d->zip)
        zip_discard(d->zip);
}

void ZipWriter::AddFile(const QString& sourcePath, const QString& entryName)
{
    // The handle is null once Commit() has closed the archive, so entries can no longer be added.
    if (!d->zip)
        fail(ZIP_ER_INVAL, mTarget);
    // libzip reads the content only at Commit(), so the file must stay in place until then. A
    // missing path or a folder is reported here, at the call that named it.
    if (!QFileInfo(sourcePath).isFile())
        fail(ZIP_ER_NOENT, sourcePath);
    zip_source_t* src = zip_source_file(d->zip, nativeName(sourcePath).constData(), 0, -1);
    if (!src)
        failArchive(d->zip, sourcePath);
    // On success the archive takes over the source; on failure it still belongs to the caller and
    // is freed here. An entry of the same name is replaced.
    if (zip_file_add(d->zip, entryName.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(src);
        failArchive(d->zip, sourcePath);
    }
    ++d->entries;
}

void ZipWriter::AddData(const QString& entryName, const QByteArray& data)
{
    if (!d->zip)
        fail(ZIP_ER_INVAL, mTarget);
    // libzip reads the bytes at Commit(): the writer keeps them until then.
    d->buffers.append(data);
    const QByteArray& kept = d->buffers.last();
    zip_source_t* src = zip_source_buffer(d->zip, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!src)
        failArchive(d->zip, mTarget);
    if (zip_file_add(d->zip, entryName.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(src);
        failArchive(d->zip, mTarget);
    }
    ++d->entries;
}

void ZipWriter::Commit()
{
    if (!d->zip)
        fail(ZIP_ER_INVAL, mTarget);
    if (zip_close(d->zip) != 0)
        failArchive(d->zip, mTarget);  // the destructor discards the archive
    // zip_close has freed the archive; clearing the pointer keeps the destructor from discarding
    // it again.
    d->zip = nullptr;
    const QString tempName = d->temp->fileName();
    if (d->entries == 0) {
        // libzip writes no file for an archive without entries; an empty archive is its end record.
        QFile f(tempName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(ZIP_ER_WRITE, mTarget);
        // Four signature bytes and 18 zeros make the 22 bytes of an end record that counts no
        // entries and has no comment.
        QByteArray eocd("PK\x05\x06", 4);
        eocd.append(18, '\0');
        f.write(eocd);
    }
    std::error_code ec;
    // Replaces an existing target. The overload with an error code does not throw, so the system's
    // text can go into the Error.
    std::filesystem::rename(fsPath(tempName), fsPath(mTarget), ec);
    if (ec)
        throw Error(ZIP_ER_RENAME, zipErrorText(ZIP_ER_RENAME) + QStringLiteral(": ")
                                       + QDir::toNativeSeparators(mTarget) + QStringLiteral(" (")
                                       + QString::fromLocal8Bit(ec.message().c_str()) + QLatin1Char(')'));
    // Only after the rename has succeeded: on the failures above, the temporary must still be
    // removed.
    d->temp->setAutoRemove(false);
}

// ---------------------------------------------------------------- reading

struct ZipReader::Impl {
    QString path;
    ZipLimits limits;
    zip_t* zip = nullptr;
    // Unpacked bytes over the reader's whole life; reading the same entry twice counts twice.
    qint64 readSoFar = 0;
};

ZipReader::ZipReader(const QString& archivePath, ZipLimits limits) : d(std::make_unique<Impl>())
{
    d->path = archivePath;
    d->limits = limits;
    int code = 0;
    d->zip = zip_open(nativeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!d->zip)
        fail(code, archivePath);
    const zip_int64_t n = zip_get_num_entries(d->zip, 0);
    // Every entry is listed, in libzip's order, because Read() passes a position in mEntries
    // straight to libzip as its index.
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(d->zip, zip_uint64_t(i), 0, &st) != 0)
            failArchive(d->zip, archivePath);
        ZipEntry e;
        e.name = QString::fromUtf8(st.name);
        // A size beyond the range of qint64 is held at the maximum; a plain cast could turn
        // negative and pass under the limits.
        if (st.valid & ZIP_STAT_SIZE)
            e.size = st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                : qint64(st.size);
        if (st.valid & ZIP_STAT_MTIME)
            e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        zip_uint8_t opsys = ZIP_OPSYS_DOS;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(d->zip, zip_uint64_t(i), 0, &opsys, &attributes) != 0)
            failArchive(d->zip, archivePath);
        e.kind = kindOf(e.name, opsys, attributes);
        mEntries << e;
    }
}

ZipReader::~ZipReader()
{
    if (d->zip)
        zip_discard(d->zip);
}

QByteArray ZipReader::Read(int index)
{
    if (index < 0 || index >= mEntries.size())
        fail(ZIP_ER_NOENT, d->path);
    const ZipEntry& e = mEntries[index];
    if (!e.isFile())
        failEntry(ZIP_ER_OPNOTSUPP, d->path, e.name, QStringLiteral("Entry is no regular file"));
    const qint64 entryCap = d->limits.entryBytes;
    // What earlier reads have left: with a total of 100 MB and 70 MB read, this entry may take 30
    // MB.
    const qint64 totalCap = d->limits.totalBytes - d->readSoFar;
    auto checkSize = [&](qint64 size) {
        if (size > entryCap)
            failEntry(ZIP_ER_MEMORY, d->path, e.name, QStringLiteral("Entry expands beyond ") + megabytes(entryCap));
        if (size > totalCap)
            failEntry(ZIP_ER_MEMORY, d->path, e.name,
                      QStringLiteral("Archive expands beyond ") + megabytes(d->limits.totalBytes));
    };
    // Refuses an entry by its declared size before anything is unpacked.
    checkSize(e.size);
    zip_file_t* f = zip_fopen_index(d->zip, zip_uint64_t(index), 0);
    if (!f)
        failArchive(d->zip, d->path);
    QByteArray out;
    // Reserves at most 64 MB, since the declared size may be far more than what really comes.
    out.reserve(qsizetype(std::min<qint64>(e.size, qint64(64) << 20)));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            // The error belongs to the open entry, so its code is taken before zip_fclose frees
            // it.
            const int code = zip_error_code_zip(zip_file_get_error(f));
            zip_fclose(f);
            fail(code, d->path);
        }
        if (n == 0)
            break;
        // The declared size is not trusted: the bytes read count.
        if (qint64(out.size()) + n > std::min(entryCap, totalCap)) {
            zip_fclose(f);
            // The sum exceeds the smaller of the two caps, so this call throws and names the one
            // that was passed. The entry is closed first for that reason.
            checkSize(qint64(out.size()) + n);
        }
        out.append(buffer, qsizetype(n));
    }
    zip_fclose(f);
    d->readSoFar += out.size();
    return out;
}

QList<ZipEntry> ZipList(const QString& archivePath) { return ZipReader(archivePath).Entries(); }

// The name must match exactly, case included; of several entries with the same name the first is
// read.
QByteArray ZipReadEntry(const QString& archivePath, const QString& entryName)
{
    ZipReader r(archivePath);
    for (int i = 0; i < r.Entries().size(); ++i)
        if (r.Entries()[i].name == entryName)
            return r.Read(i);
    fail(ZIP_ER_NOENT, archivePath + QLatin1Char('/') + entryName);
}

QStringList ZipExtract(const QString& archivePath, const QString& folder, ZipLimits limits)
{
    ZipReader r(archivePath, limits);
    // Pairs of entry index and relative path. The first loop only checks and fills it, so an
    // archive refused there leaves nothing on the disk.
    QList<QPair<int, QString>> plan;
    qint64 declared = 0;
    for (int i = 0; i < r.Entries().size(); ++i) {
        const ZipEntry& e = r.Entries()[i];
        const QString rel = safeRelativePath(e.name);
        if (rel.isEmpty())
            fail(ZIP_ER_INVAL, archivePath + QStringLiteral(" [") + e.name + QLatin1Char(']'));
        if (!e.isFile() && !e.isFolder())
            failEntry(ZIP_ER_OPNOTSUPP, archivePath, e.name, QStringLiteral("Entry is no regular file"));
        if (e.isFile() && e.size > limits.entryBytes)
            failEntry(ZIP_ER_MEMORY, archivePath, e.name,
                      QStringLiteral("Entry expands beyond ") + megabytes(limits.entryBytes));
        declared += e.size;
        // This adds up declared sizes only; Read() applies the same limits again to the bytes that
        // really come.
        if (declared > limits.totalBytes)
            failEntry(ZIP_ER_MEMORY, archivePath, e.name,
                      QStringLiteral("Archive expands beyond ") + megabytes(limits.totalBytes));
        // An entry may be a folder by its attributes alone: "docs" becomes "docs/", since the loop
        // below tells folders by the slash.
        plan.append({i, e.isFolder() && !rel.endsWith(QLatin1Char('/')) ? rel + QLatin1Char('/') : rel});
    }
    const QDir base(folder);
    if (!base.mkpath(QStringLiteral(".")))
        fail(ZIP_ER_WRITE, folder);
    QStringList written;
    for (const auto& [index, rel] : plan) {
        const QString target = base.filePath(rel);
        if (rel.endsWith(QLatin1Char('/'))) {
            if (!base.mkpath(rel))
                fail(ZIP_ER_WRITE, target);
            continue;
        }
        // An archive need not list the folders of its files, so they are made here.
        if (!QFileInfo(target).dir().mkpath(QStringLiteral(".")))
            fail(ZIP_ER_WRITE, target);
        const QByteArray bytes = r.Read(index);
        // QSaveFile puts the bytes under the final name only at commit(), so a failed write leaves
        // an older file as it was. Files finished before a failure stay.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            fail(ZIP_ER_WRITE, target);
        // Only files are reported, in archive order; folders are made but not listed.
        written << QDir::cleanPath(target);
    }
    return written;
}

}  // namespace platform
