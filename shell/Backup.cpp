#include "shell/Backup.h"

#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/ProgramFolder.h"
#include "platform/Zip.h"
#include "schema/EmbeddedSchema.h"

#include <QDir>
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

void WriteArchive(const Source& source, const QString& archivePath)
{
    const QString folder = QFileInfo(archivePath).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw platform::Error(platform::err::PathNotFound,
                              QStringLiteral("Path not found: ") + QDir::toNativeSeparators(folder));
    if (!source.embedded) {
        platform::ZipWriter zip(archivePath);
        zip.AddFile(source.file, source.entryName);
        zip.Commit();
        return;
    }
    // The copy lives beside the archive until the archive is written.
    QTemporaryDir work(folder + QStringLiteral("/backup-XXXXXX"));
    if (!work.isValid())
        throw platform::Error(platform::err::PermissionDenied,
                              QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(folder));
    const QString copy = work.filePath(source.entryName);
    copyDatabase(source.file, copy);
    platform::ZipWriter zip(archivePath);
    zip.AddFile(copy, source.entryName);
    zip.Commit();
}

Result Run(Which which, const QString& archivePath)
{
    try {
        WriteArchive(SourceFor(which), archivePath);
        return {};
    } catch (const platform::Error& e) {
        return {e.number() != 0 ? e.number() : platform::err::DbGenericError, e.description()};
    }
}

}  // namespace Backup
