#pragma once
// Names, addresses and settings of the reference download: the download settings file, the base
// name of a reference file by its number, the names under which transferred files are saved, and
// file look-up without regard to letter case (the site names files in capitals, the importers
// look for them in small letters).
#include <QString>
#include <QStringList>
#include <optional>

namespace refdownload {

// "<program folder>/download.ini".
QString DownloadIniPath();

// The built-in address of the customs download folder ("http://<site>/Download/File/"); tests set
// another one.
QString BuiltInDownloadAddress();
void SetBuiltInDownloadAddress(const QString& address);

// The base name in use for a reference file: key "FILE<number>" of section FILE of download.ini,
// trimmed, or the default when the key is missing. A name that is no bare file name (folders,
// "..", drive letters, control characters) gives nothing.
std::optional<QString> GetDefFn(int number, const QString& defaultName);

// A file name taken from outside (an address's last segment, a link, an archive entry) as a bare
// base name, or nothing when it is empty, names a folder ("/", "\"), holds "..", a drive letter,
// a control character or a character no Windows file name may hold.
std::optional<QString> CleanRemoteName(const QString& name);

// The name a transferred address is saved under: its last segment, or "INDEX.HTM" when the address
// has no "/" or its last segment is empty or begins with "?".
QString SaveNameOfAddress(const QString& address);
// The address up to and including its last "/" (an address without "/" stays whole).
QString BaseAddressOf(const QString& address);
// True for an address that begins with "http://" or "https://" (letter case not regarded).
bool IsAbsoluteAddress(const QString& address);
// True when the link's host is the site's host (letter case not regarded).
bool SameHost(const QString& link, const QString& siteAddress);
// True when the link stays in the folder of the listing address: no "." or ".." segment at all
// (also percent-encoded or with "\\"), and its resolved path lies below the listing's folder on the
// same scheme, host and port.
bool LinkInFolder(const QString& link, const QString& listingAddress);

// The path of the file of that name in the folder, letter case not regarded (an exact match
// first); empty when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);
// Deletes every file of that name in the folder, letter case not regarded; false when one of them
// could not be deleted.
bool RemoveFileNoCase(const QString& folder, const QString& name);
// The folder text of a folder box: trimmed, one trailing "\" or "/" dropped.
QString RefDirOf(const QString& folderText);

}  // namespace refdownload
