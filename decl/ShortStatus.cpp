/*
 * Converts between Status and its stored letter, and reads the letter a declaration's row holds.
 * letterOf is the one mapping: ToLetter and SqlLetter wrap its result, and FromLetter searches it
 * backwards by trying the statuses of kAll. StoredLetter returns the trimmed text as it stands,
 * without checking that it is a known letter.
 */
#include "decl/ShortStatus.h"

#include "core/MyFuncSql.h"
#include "platform/Db.h"

namespace shortdecl {
namespace {

QChar letterOf(Status status)
{
    switch (status) {
    case Status::NotSent: return QLatin1Char('N');
    case Status::Outbox: return QLatin1Char('O');
    case Status::Waiting: return QLatin1Char('W');
    case Status::Error: return QLatin1Char('E');
    case Status::Finished: return QLatin1Char('A');
    case Status::SubGate: return QLatin1Char('U');
    case Status::Cancelled: return QLatin1Char('X');
    case Status::Deleted: return QLatin1Char('D');
    }
    return QLatin1Char('N');
}

// FromLetter recognises only the statuses listed here, so a new Status needs an entry as well as a
// letter.
constexpr Status kAll[] = {Status::NotSent,  Status::Outbox,  Status::Waiting,   Status::Error,
                           Status::Finished, Status::SubGate, Status::Cancelled, Status::Deleted};

}  // namespace

QString ToLetter(Status status) { return QString(letterOf(status)); }

QString SqlLetter(Status status) { return QLatin1Char('\'') + ToLetter(status) + QLatin1Char('\''); }

std::optional<Status> FromLetter(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.size() != 1)
        return std::nullopt;
    // Upper-casing makes " a" find Finished; "AB" was already refused for its length.
    const QChar c = t.front().toUpper();
    for (Status s : kAll)
        if (letterOf(s) == c)
            return s;
    return std::nullopt;
}

QString StoredLetter(platform::Connection& own, const QString& transno)
{
    const platform::Recordset rs = own.Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {transno});
    return rs.IsEOF() ? QString() : MyFunc::dfStr(rs.Field(0)).trimmed();
}

}  // namespace shortdecl
