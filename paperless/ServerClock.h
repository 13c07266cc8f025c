#pragma once
// The moment a row is stamped with where the database server's clock is asked for: the server's
// on the kinds whose Dialect reads it (MS SQL), the program clock on the others.
#include "platform/Db.h"

#include <QDateTime>

namespace ServerClock {

// Reads the moment on conn. Throws platform::Error when the server's clock cannot be read.
QDateTime ServerNow(platform::Connection& conn);

}  // namespace ServerClock
