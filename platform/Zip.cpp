#include "platform/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>
#include <zip.h>

namespace platform {
namespace {

QByteArray nativeName(const QString& path) { return QFile::encodeName(QDir::toNativeSeparators(path)); }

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
    if (code == ZIP_ER_OK)
        code = ZIP_ER_INTERNAL;
    throw Error(code, zipErrorText(code) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

[[noreturn]] void failArchive(zip_t* za, const QString& path)
{
    zip_error_t* e = zip_get_error(za);
    int code = zip_error_code_zip(e);
    if (code == ZIP_ER_OK)
        code = ZIP_ER_INTERNAL;
    const QString text = QString::fromLocal8Bit(zip_error_strerror(e));
    throw Error(code, text + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// An archive opened for reading, closed by scope.
class Reader {
public:
    explicit Reader(const QString& path) : mPath(path)
    {
        int code = 0;
        mZip = zip_open(nativeName(path).constData(), ZIP_RDONLY, &code);
        if (!mZip)
            fail(code, path);
    }
    ~Reader() { zip_discard(mZip); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    zip_int64_t count() const { return zip_get_num_entries(mZip, 0); }

    ZipEntry entry(zip_uint64_t index) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(mZip, index, 0, &st) != 0)
            failArchive(mZip, mPath);
        ZipEntry e;
        e.name = QString::fromUtf8(st.name);
        if (st.valid & ZIP_STAT_SIZE)
            e.size = qint64(st.size);
        if (st.valid & ZIP_STAT_MTIME)
            e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        return e;
    }

    QByteArray read(zip_uint64_t index) const
    {
        zip_file_t* f = zip_fopen_index(mZip, index, 0);
        if (!f)
            failArchive(mZip, mPath);
        QByteArray out;
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
            if (n < 0) {
                const int code = zip_error_code_zip(zip_file_get_error(f));
                zip_fclose(f);
                fail(code, mPath);
            }
            if (n == 0)
                break;
            out.append(buffer, qsizetype(n));
        }
        zip_fclose(f);
        return out;
    }

private:
    QString mPath;
    zip_t* mZip = nullptr;
};

// The relative path an entry may be written to, or empty when the name would leave the folder.
QString safeRelativePath(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')))
        return QString();
    const QStringList parts = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            return QString();
    return parts.join(QLatin1Char('/')) + (n.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

}  // namespace

// ---------------------------------------------------------------- ZipWriter

struct ZipWriter::Impl {
    std::unique_ptr<QTemporaryFile> temp;
    zip_t* zip = nullptr;
    int entries = 0;
    QList<QByteArray> buffers;
};

ZipWriter::ZipWriter(const QString& archivePath, const QString& tempFolder)
    : d(std::make_unique<Impl>()), mTarget(archivePath)
{
    const QFileInfo target(archivePath);
    const QString folder = tempFolder.isEmpty() ? target.absolutePath() : tempFolder;
    d->temp = std::make_unique<QTemporaryFile>(folder + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!d->temp->open())
        fail(ZIP_ER_TMPOPEN, archivePath);
    d->temp->close();
    int code = 0;
    d->zip = zip_open(nativeName(d->temp->fileName()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!d->zip)
        fail(code, archivePath);
}

ZipWriter::~ZipWriter()
{
    if (d->zip)
        zip_discard(d->zip);
}

void ZipWriter::AddFile(const QString& sourcePath, const QString& entryName)
{
    if (!d->zip)
        fail(ZIP_ER_INVAL, mTarget);
    if (!QFileInfo(sourcePath).isFile())
        fail(ZIP_ER_NOENT, sourcePath);
    zip_source_t* src = zip_source_file(d->zip, nativeName(sourcePath).constData(), 0, -1);
    if (!src)
        failArchive(d->zip, sourcePath);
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
    d->zip = nullptr;
    const QString tempName = d->temp->fileName();
    if (d->entries == 0) {
        // libzip writes no file for an archive without entries; an empty archive is its end record.
        QFile f(tempName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(ZIP_ER_WRITE, mTarget);
        QByteArray eocd("PK\x05\x06", 4);
        eocd.append(18, '\0');
        f.write(eocd);
    }
    std::error_code ec;
    std::filesystem::rename(fsPath(tempName), fsPath(mTarget), ec);
    if (ec)
        throw Error(ZIP_ER_RENAME, zipErrorText(ZIP_ER_RENAME) + QStringLiteral(": ")
                                       + QDir::toNativeSeparators(mTarget) + QStringLiteral(" (")
                                       + QString::fromLocal8Bit(ec.message().c_str()) + QLatin1Char(')'));
    d->temp->setAutoRemove(false);
}

// ---------------------------------------------------------------- reading

QList<ZipEntry> ZipList(const QString& archivePath)
{
    Reader r(archivePath);
    QList<ZipEntry> out;
    const zip_int64_t n = r.count();
    for (zip_int64_t i = 0; i < n; ++i)
        out << r.entry(zip_uint64_t(i));
    return out;
}

QByteArray ZipReadEntry(const QString& archivePath, const QString& entryName)
{
    Reader r(archivePath);
    const zip_int64_t n = r.count();
    for (zip_int64_t i = 0; i < n; ++i)
        if (r.entry(zip_uint64_t(i)).name == entryName)
            return r.read(zip_uint64_t(i));
    fail(ZIP_ER_NOENT, archivePath + QLatin1Char('/') + entryName);
}

QStringList ZipExtract(const QString& archivePath, const QString& folder)
{
    Reader r(archivePath);
    const zip_int64_t n = r.count();
    QList<QPair<zip_uint64_t, QString>> plan;
    for (zip_int64_t i = 0; i < n; ++i) {
        const ZipEntry e = r.entry(zip_uint64_t(i));
        const QString rel = safeRelativePath(e.name);
        if (rel.isEmpty())
            fail(ZIP_ER_INVAL, archivePath + QStringLiteral(" [") + e.name + QLatin1Char(']'));
        plan.append({zip_uint64_t(i), rel});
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
        if (!QFileInfo(target).dir().mkpath(QStringLiteral(".")))
            fail(ZIP_ER_WRITE, target);
        const QByteArray bytes = r.read(index);
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            fail(ZIP_ER_WRITE, target);
        written << QDir::cleanPath(target);
    }
    return written;
}

}  // namespace platform
