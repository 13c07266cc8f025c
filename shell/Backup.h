#pragma once
// Backup of the database files into zip archives. On the embedded kind the archive holds a
// consistent copy of the open database taken by the engine itself (VACUUM INTO), never a copy of
// a file in use; on MS ACCESS it holds the .MDB file. The archive is built in a work folder
// beside its target and renamed over it when complete; paths keep their case. An archive never
// replaces one of the program's database or settings files.
#include <QString>
#include <QStringList>

namespace Backup {

enum class Which { Own, CustRef };

// The name the archive box offers: "WEXIL.ZIP" or "CUSTREF.ZIP".
QString DefaultArchiveName(Which which);
// Folder and file name joined with one separator ("D:\" + "WEXIL.ZIP" gives "D:\WEXIL.ZIP").
QString ArchivePathInFolder(const QString& folder, const QString& fileName);
// The archive box after Backup was pressed: a text without any "." gets ".zip" after its
// trimmed content; any other text stays as it is.
QString CompletedArchiveText(const QString& boxText);
// The archive path taken from the box: its text without leading and trailing blanks.
QString ArchivePathOf(const QString& boxText);

// The database file of a backup and its name inside the archive.
struct Source {
    QString file;       // <folder>/<name>.db, or <folder>\<name>.MDB on MS ACCESS
    QString entryName;  // <name>.db or <name>.MDB
    bool embedded = false;
};
// kind: the database kind; folder: the database folder (the program folder when empty);
// name: the database name (own database name, or "CUST_REF").
Source SourceOf(const QString& kind, const QString& folder, const QString& name);
// The source of a backup from the program-wide state.
Source SourceFor(Which which);

// The files an archive may never replace: the database files of the configured databases (with
// the embedded engine's journal files) and the settings files in the program folder.
QStringList ProgramFiles();
// True when the archive path names a file of that list, whether or not the file exists at the
// moment (symbolic links and ".." resolved).
bool IsProgramFile(const QString& archivePath, const QStringList& programFiles);
// The message that refuses such an archive path.
QString ProgramFileRefusal(const QString& archivePath);
// True when a name typed for the archive is a bare file name: no "/", "\" and no "..".
bool IsPlainFileName(const QString& name);
// The message that refuses any other name.
QString FileNameRefusal();

// The work folders of backups start with this name; one holds the database copy and the archive
// being built, and goes when the archive is in place.
inline const QString kWorkFolderPrefix = QStringLiteral(".wexil-backup-");
// Removes the work folders that backups killed half-way left in a folder; returns how many.
int RemoveLeftovers(const QString& folder);

// Writes the archive holding the source; throws platform::Error (number never 0) on failure,
// leaving an existing archive as it was. The leftovers of interrupted backups in the archive's
// folder are removed first.
void WriteArchive(const Source& source, const QString& archivePath);

// The outcome of a backup: code 0 on success, else the failure's number and text.
struct Result {
    long code = 0;
    QString text;
};
Result Run(Which which, const QString& archivePath);

}  // namespace Backup
