#include "shell/Backup.h"

#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/ProgramFolder.h"
#include "platform/Zip.h"
#include "schema/EmbeddedSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Backup {
namespace {

bool endsWithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

QString join(const QString& folder, const QString& name, QChar separator)
{
    return endsWithSeparator(folder) ? folder + name : folder + separator + name;
}

// A consistent copy of an SQLite database, written by the engine into a new file.
void copyDatabase(const QString& file, const QString& copy)
{
    if (!QFileInfo(file).isFile())
        throw platform::Error(platform::err::FileNotFound,
                              QStringLiteral("File not found: ") + QDir::toNativeSeparators(file));
    platform::Connection conn;
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    conn.Execute(QStringLiteral("VACUUM INTO ?"), {copy});
    conn.Close();
}

}  // namespace

QString DefaultArchiveName(Which which)
{
    return which == Which::Own ? QStringLiteral("WEXIL.ZIP") : QStringLiteral("CUSTREF.ZIP");
}

QString ArchivePathInFolder(const QString& folder, const QString& fileName)
{
    // Keep the folder's own style of separator: a picker on Windows may give either.
    const QChar separator = folder.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    return join(folder, fileName, separator);
}

QString CompletedArchiveText(const QString& boxText)
{
    if (boxText.contains(QLatin1Char('.')))
        return boxText;
    return boxText.trimmed() + QStringLiteral(".zip");
}

QString ArchivePathOf(const QString& boxText) { return boxText.trimmed(); }

Source SourceOf(const QString& kind, const QString& folder, const QString& name)
{
    const QString base = folder.isEmpty() ? platform::ProgramFolder() : folder;
    Source s;
    if (platform::KindOfFormat(kind) == platform::DbKind::Sqlite) {
        s.file = EmbeddedSchema::DatabaseFile(base, name);
        s.entryName = name + QStringLiteral(".db");
        s.embedded = true;
    } else {
        s.file = join(base, name + QStringLiteral(".MDB"), QLatin1Char('/'));
        s.entryName = name + QStringLiteral(".MDB");
    }
    return s;
}

Source SourceFor(Which which)
{
    const core::ProgramState& st = core::state();
    const QString name = which == Which::Own ? st.mDatabaseOwn : EmbeddedSchema::kCustRefName;
    return SourceOf(st.mDBFormat, MyFunc::GetServerName(), name);
}

QStringList ProgramFiles()
{
    const core::ProgramState& st = core::state();
    const QString folder = MyFunc::GetServerName();
    QStringList files;
    for (const QString& name :
         {st.mDatabaseOwn, st.mDatabaseExport, EmbeddedSchema::kCustRefName, st.mDatabaseContainer}) {
        if (name.isEmpty())
            continue;
        const Source s = SourceOf(st.mDBFormat, folder, name);
        files << s.file;
        if (s.embedded)
            files << s.file + QStringLiteral("-journal") << s.file + QStringLiteral("-wal")
                  << s.file + QStringLiteral("-shm");
    }
    const QString program = platform::ProgramFolder();
    files << program + QStringLiteral("/mirkav.ini") << program + QStringLiteral("/download.ini");
    return files;
}

namespace {

// A path as it names a file on the disk: the file's own canonical path when it exists, else its
// folder's canonical path and its name, so that a name that is free at the moment (a journal
// SQLite creates and deletes while it writes) compares like one that is taken.
QString comparablePath(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.canonicalFilePath();
    const QFileInfo folder(file.absolutePath());
    return (folder.exists() ? folder.canonicalFilePath() : QDir::cleanPath(file.absolutePath())) + QLatin1Char('/')
           + file.fileName();
}

}  // namespace

bool IsProgramFile(const QString& archivePath, const QStringList& programFiles)
{
    const QString target = comparablePath(archivePath);
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    for (const QString& f : programFiles) {
        if (comparablePath(f).compare(target, cs) == 0)
            return true;
    }
    return false;
}

QString ProgramFileRefusal(const QString& archivePath)
{
    return QStringLiteral(u"ไม่สามารถสำรองข้อมูลลงไฟล์ ") + QDir::toNativeSeparators(archivePath)
           + QStringLiteral(u" ได้ เพราะเป็นไฟล์ฐานข้อมูลหรือไฟล์ตั้งค่าของโปรแกรม");
}

bool IsPlainFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QStringLiteral(".."));
}

QString FileNameRefusal() { return QStringLiteral(u"ชื่อ zip file ต้องเป็นชื่อไฟล์เท่านั้น ห้ามมี / \\ หรือ .."); }

int RemoveLeftovers(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList work =
        dir.entryList({kWorkFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : work) {
        if (QDir(dir.filePath(name)).removeRecursively())
            ++removed;
    }
    return removed;
}

void WriteArchive(const Source& source, const QString& archivePath)
{
    const QString folder = QFileInfo(archivePath).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw platform::Error(platform::err::PathNotFound,
                              QStringLiteral("Path not found: ") + QDir::toNativeSeparators(folder));
    // What a backup killed half-way left here: its work folder with the database copy and the
    // unfinished archive.
    RemoveLeftovers(folder);
    // Everything of this backup stays in one work folder beside the archive until the archive is
    // complete; then the archive replaces its target in one rename.
    QTemporaryDir work(folder + QLatin1Char('/') + kWorkFolderPrefix + QStringLiteral("XXXXXX"));
    if (!work.isValid())
        throw platform::Error(platform::err::PermissionDenied,
                              QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(folder));
    QString file = source.file;
    if (source.embedded) {
        file = work.filePath(source.entryName);
        copyDatabase(source.file, file);
    }
    platform::ZipWriter zip(archivePath, work.path());
    zip.AddFile(file, source.entryName);
    zip.Commit();
}

Result Run(Which which, const QString& archivePath)
{
    try {
        if (IsProgramFile(archivePath, ProgramFiles()))
            throw platform::Error(platform::err::PermissionDenied, ProgramFileRefusal(archivePath));
        WriteArchive(SourceFor(which), archivePath);
        return {};
    } catch (const platform::Error& e) {
        return {e.number() != 0 ? e.number() : platform::err::DbGenericError, e.description()};
    }
}

}  // namespace Backup
