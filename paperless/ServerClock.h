#pragma once
// The date and time a row is stamped with where the database server's clock is asked for: on
// "MS SQL" the server's ("select getdate() as sysdate"), on every other kind the program clock.
#include "platform/Db.h"

#include <QDateTime>
#include <QString>

namespace ServerClock {

// The statement that reads the server's clock for a database kind; "" where the program clock is
// used instead.
QString ServerNowSql(const QString& dbFormat);
// The moment, read on conn for the current kind. Throws platform::Error when the server's clock
// cannot be read.
QDateTime ServerNow(platform::Connection& conn);

}  // namespace ServerClock
