#pragma once
// Transfer of one address into a file of a folder.
#include <QString>

namespace refdownload {

class Inet;

// What one transfer into a folder came to.
struct FileTransfer {
    enum Outcome { Downloaded, NotFound, Failed, RefusedName, Cancelled };
    Outcome outcome = Failed;
    QString name;   // the name the file was (or would have been) saved under
    QString path;   // the file written; empty unless Downloaded
    QString error;  // what went wrong
    bool ok() const { return outcome == Downloaded; }
};

// Fetches the address and saves the body in the folder under SaveNameOfAddress's name (cleaned
// by CleanRemoteName; a refused name transfers nothing). An empty body, an HTTP error and an error
// page ("404 NOT FOUND" or "JSP ERROR" in any letter case) leave no file. The file is written
// through a temporary file, so an older file of that name is replaced only by a complete one, and
// other files of the same name in other letter cases are removed. Shows nothing.
FileTransfer TransferToFolder(Inet& inet, const QString& address, const QString& folder);

}  // namespace refdownload

namespace Module3 {

// TransferToFolder answering only whether a usable file was written; a failed transfer or write
// is reported under "(Module) Module3::Function GetInternetFile" (a busy control, an empty body
// and an error page answer false without a report).
bool GetInternetFile(refdownload::Inet& inet, const QString& address, const QString& folder);

}  // namespace Module3
