// Marks of recorded response files in the own and the export database.
#include "paperless/ResponseJournal.h"

#include "platform/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace ResponseJournal {
namespace {

QString HashOf(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

}  // namespace

Mark MarkOf(const QString& path, const QByteArray& content) { return {path, HashOf(content)}; }

bool Prepare(platform::Connection& own, platform::Connection& exp)
{
    for (platform::Connection* conn : {&own, &exp}) {
        if (conn->Kind() == platform::DbKind::Unknown)
            return false;
        // The structure upgrade makes the table (4.051); a database whose upgrade was put off gets
        // it here where the login may create tables. A path as long as the kind's text column
        // holds (a file whose path is longer is not filed: its mark cannot be stored, and it is
        // told as a file not recorded).
        // Looked for through the connection (a database another workstation keeps busy is waited
        // for, and told as busy, never taken for one without the table).
        bool has = true;
        try {
            conn->Query(QStringLiteral("select FILEPATH from response_file where FILEPATH is null"));
        } catch (const platform::Error& e) {
            if (e.busy())
                throw;
            has = false;
        }
        if (has)
            continue;
        switch (conn->Kind()) {
        case platform::DbKind::Sqlite:
            conn->Execute(QStringLiteral("CREATE TABLE response_file (FILEPATH TEXT NOT NULL, FILEHASH TEXT NOT NULL, "
                                         "PRIMARY KEY (FILEPATH, FILEHASH))"));
            break;
        case platform::DbKind::MsSql:
            conn->Execute(QStringLiteral("CREATE TABLE response_file (FILEPATH NVARCHAR(1000) NOT NULL, "
                                         "FILEHASH VARCHAR(64) NOT NULL)"));
            break;
        case platform::DbKind::Oracle:
            conn->Execute(QStringLiteral("CREATE TABLE response_file (FILEPATH VARCHAR2(2000) NOT NULL, "
                                         "FILEHASH VARCHAR2(64) NOT NULL)"));
            break;
        case platform::DbKind::Access:
            conn->Execute(QStringLiteral("CREATE TABLE response_file (FILEPATH VARCHAR(255) NOT NULL, "
                                         "FILEHASH VARCHAR(64) NOT NULL)"));
            break;
        case platform::DbKind::Unknown: return false;
        }
    }
    return true;
}

Marks Read(platform::Connection& conn)
{
    Marks marks;
    for (platform::Recordset rs = conn.Query(QStringLiteral("select FILEPATH,FILEHASH from response_file"));
         !rs.IsEOF(); rs.MoveNext())
        marks.insert({rs.Field(0).toString(), rs.Field(1).toString()});
    return marks;
}

void Add(platform::Connection& conn, const QVector<Mark>& marks)
{
    // Full groups through one statement of kGroup rows, the rest one by one: two statement texts.
    // The kinds without rows of several values take one by one.
    constexpr qsizetype kGroup = 64;
    static const QString group = QStringLiteral("insert into response_file (FILEPATH,FILEHASH) values (?,?)")
                                 + QStringLiteral(",(?,?)").repeated(kGroup - 1);
    const bool groups = conn.Kind() == platform::DbKind::Sqlite || conn.Kind() == platform::DbKind::MsSql;
    qsizetype i = 0;
    for (; groups && i + kGroup <= marks.size(); i += kGroup) {
        QVariantList values;
        values.reserve(2 * kGroup);
        for (qsizetype k = i; k < i + kGroup; ++k)
            values << marks.at(k).path << marks.at(k).hash;
        conn.Execute(group, values);
    }
    for (; i < marks.size(); ++i)
        conn.Execute(QStringLiteral("insert into response_file (FILEPATH,FILEHASH) values (?,?)"),
                     {marks.at(i).path, marks.at(i).hash});
}

void Remove(platform::Connection& conn, const Mark& mark)
{
    conn.Execute(QStringLiteral("delete from response_file where FILEPATH=? and FILEHASH=?"), {mark.path, mark.hash});
}

void RemoveAll(platform::Connection& conn) { conn.Execute(QStringLiteral("delete from response_file")); }

namespace {
const QString kDuePrefix = QStringLiteral("due:");
}  // namespace

Mark DueMark(const QString& key) { return {kDuePrefix + key, QStringLiteral("export")}; }

Marks Stale(const Marks& marks)
{
    Marks stale;
    for (const Mark& m : marks) {
        if (m.path.startsWith(kDuePrefix))
            continue;
        // Mostly files deleted once recorded: one look at the folder, no file object.
        if (!QFileInfo::exists(m.path)) {
            stale.insert(m);
            continue;
        }
        QFile f(m.path);
        if (f.open(QIODevice::ReadOnly) && HashOf(f.readAll()) != m.hash)
            stale.insert(m);
    }
    return stale;
}

}  // namespace ResponseJournal
