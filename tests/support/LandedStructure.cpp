/*
 * Builds SQLite databases from the schema scripts kept under the fixtures folder, and moves an
 * existing file's rows into such a structure. The base script and its extensions are joined into
 * one text and a new file is made from it; for a remake the old file is attached, the shared
 * columns are copied, and the new file is renamed into its place.
 */
#include "support/LandedStructure.h"

#include "platform/Db.h"
#include "platform/Error.h"
#include "schema/EmbeddedSchema.h"

#include <QDir>
#include <QFile>

namespace testing_support {
namespace {

QString landedFolder(const QString& landed) { return QStringLiteral(WEXIL_TEST_FIXTURES "/upgrade/landed/") + landed; }

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::FileNotFound, QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

QStringList namesOf(platform::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    QStringList names;
    for (platform::Recordset rs = conn.Query(sql, params); !rs.IsEOF(); rs.MoveNext())
        names << rs.Field(0).toString();
    return names;
}

}  // namespace

QStringList LandedStructures()
{
    // Name order stands for age here, so a newer folder's name must sort after the older ones.
    return QDir(QStringLiteral(WEXIL_TEST_FIXTURES "/upgrade/landed"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString LandedScript(const QString& landed, const QString& db)
{
    const QDir dir(landedFolder(landed));
    QString script = readText(dir.filePath(db + QStringLiteral(".sql")));
    // The hyphen in the pattern keeps the base script from being added twice.
    for (const QString& extension : dir.entryList({db + QStringLiteral("-*.sql")}, QDir::Files, QDir::Name))
        script += QLatin1Char('\n') + readText(dir.filePath(extension));
    return script;
}

void CreateLandedDatabase(const QString& landed, const QString& db, const QString& file)
{
    EmbeddedSchema::CreateDatabaseFromScript(LandedScript(landed, db), file);
}

void RemakeInLandedStructure(const QString& file, const QString& landed, const QString& db)
{
    const QString remade = file + QStringLiteral(".landed");
    // Clears what a broken-off run left, since the new file must not exist yet.
    QFile::remove(remade);
    CreateLandedDatabase(landed, db, remade);
    {
        platform::Connection conn;
        conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + remade);
        // Attached before the transaction and detached after its commit, because SQLite does not
        // detach a database that a transaction is using.
        conn.Execute(QStringLiteral("attach database ? as rows_from"), {file});
        {
            platform::Transaction tx(conn);
            // Read before the copy, which overwrites the script's version with the old file's.
            const QVariant version = db == QLatin1String("own")
                                         ? conn.Query(QStringLiteral("select version from main.consedi")).Field(0)
                                         : QVariant();
            const QStringList had =
                namesOf(conn, QStringLiteral("select upper(name) from rows_from.sqlite_master where type='table'"));
            const QStringList tables = namesOf(
                conn,
                QStringLiteral("select name from main.sqlite_master where type='table' and name not like 'sqlite%'"));
            for (const QString& table : tables) {
                // A table the old file lacks keeps the rows the script gave it.
                if (!had.contains(table.toUpper()))
                    continue;
                const QStringList theirs =
                    namesOf(conn, QStringLiteral("select upper(name) from pragma_table_info(?, 'rows_from')"), {table});
                // With (k, n) here and (K, m) in the old file, only k is copied and n takes its
                // default.
                QStringList common;
                for (const QString& column :
                     namesOf(conn, QStringLiteral("select name from pragma_table_info(?, 'main')"), {table}))
                    if (theirs.contains(column.toUpper()))
                        common << QLatin1Char('"') + column + QLatin1Char('"');
                // The script's own rows would clash with copied ones of the same key.
                conn.Execute(QStringLiteral("delete from main.\"%1\"").arg(table));
                conn.Execute(QStringLiteral("insert into main.\"%1\" (%2) select %2 from rows_from.\"%1\"")
                                 .arg(table, common.join(QLatin1Char(','))));
            }
            if (version.isValid())
                conn.Execute(QStringLiteral("update main.consedi set version=?"), {version});
            tx.Commit();
        }
        conn.Execute(QStringLiteral("detach database rows_from"));
    }
    // QFile::rename does not overwrite, so the old file goes first. If the rename then fails, the
    // rows are in the ".landed" file.
    if (!QFile::remove(file) || !QFile::rename(remade, file))
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot replace %1").arg(file));
}

}  // namespace testing_support
