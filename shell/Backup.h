#pragma once
// Backup of the database files into zip archives. On the embedded kind the archive holds a
// consistent copy of the open database taken by the engine itself (VACUUM INTO), never a copy of
// a file in use; on MS ACCESS it holds the .MDB file. The archive is built in a temporary file
// beside its target and renamed over it when complete; paths keep their case.
#include <QString>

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

// Writes the archive holding the source; throws platform::Error (number never 0) on failure,
// leaving an existing archive as it was.
void WriteArchive(const Source& source, const QString& archivePath);

// The outcome of a backup: code 0 on success, else the failure's number and text.
struct Result {
    long code = 0;
    QString text;
};
Result Run(Which which, const QString& archivePath);

}  // namespace Backup
