#pragma once
// Telling why a file could not be written: what stands in the way on the disk now, in the words
// the program's messages use, with the file named.
#include <QString>

namespace platform {

// Why `path` cannot be written, as the disk shows it now: its folder is missing (or cannot be made
// where the user may not write), a file stands where a folder of its path should be, the folder
// refuses new files, or a folder has the file's name. Empty when none of these holds.
QString WriteFailureReason(const QString& path);

// The message for a file that could not be written: the file, then the reason above; where the disk
// shows none, a general reason with `detail` (the system's own words) after it.
QString WriteFailureText(const QString& path, const QString& detail = QString());

// The same message with a reason of the caller's: the file, then `reason`.
QString FileNotWrittenText(const QString& path, const QString& reason);

// The folder a file picker starts in: the remembered one while it is a folder, else `fallback`
// (a remembered folder that was removed, or that a file replaced, is not offered).
QString PickerStartFolder(const QString& remembered, const QString& fallback);

}  // namespace platform
