#pragma once
#include <QString>

namespace platform {

// The program folder: the folder named by WEXIL_HOME when set, else the executable's folder.
// No trailing separator. Settings file, logs and other program files live here.
QString ProgramFolder();
// The executable's file name without extension ("WEXIL").
QString ExeName();
// The program's title shown on message boxes that name no title of their own.
QString ProgramTitle();

// Version of this release: major 4, minor 0, revision 46.
constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 46;

}  // namespace platform
