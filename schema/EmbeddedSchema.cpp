/*
 * Turns SQL scripts held as program resources into SQLite database files. Script joins a
 * database's main file with its part files, SplitStatements cuts the text into single statements,
 * and CreateDatabaseFromScript runs them in one transaction on a new file. CreateAll does this for
 * a whole folder and removes what it made when one database fails. AddIndexes takes the index
 * statements from the same scripts and applies them to a database that is already open.
 */
#include "schema/EmbeddedSchema.h"

#include "platform/Db.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace EmbeddedSchema {
namespace {

constexpr long kFileAlreadyExists = 58;

// Each name serves twice: whole as the main resource, and without its last four characters as the
// prefix of the part files. A name with an ending of another length than ".sql" would break
// baseName.
QString fileOf(Which which)
{
    switch (which) {
    case Which::Own: return QStringLiteral("own.sql");
    case Which::Export: return QStringLiteral("export.sql");
    case Which::CustRef: return QStringLiteral("custref.sql");
    case Which::Goods: return QStringLiteral("goods.sql");
    }
    return QString();
}

void refuseExisting(const QString& file)
{
    if (QFileInfo::exists(file))
        throw platform::Error(kFileAlreadyExists, QStringLiteral("File already exists: %1").arg(file));
}

}  // namespace

QString ResourcePath(Which which) { return QStringLiteral(":/schema/") + fileOf(which); }

namespace {

QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// The resources ":/schema/<prefix>-*.sql" in name order.
QStringList partFiles(const QString& prefix)
{
    // The hyphen in the pattern keeps the main file out: "export-*.sql" does not match
    // "export.sql", nor a name that starts with "demo-". Name order is also the order of
    // execution, so a part that builds on another must sort after it. No match gives an empty
    // list.
    const QStringList names =
        QDir(QStringLiteral(":/schema")).entryList({prefix + QStringLiteral("-*.sql")}, QDir::Files, QDir::Name);
    QStringList paths;
    for (const QString& n : names)
        paths.append(QStringLiteral(":/schema/") + n);
    return paths;
}

QString baseName(Which which) { return fileOf(which).chopped(4); }

}  // namespace

QString Script(Which which)
{
    // The database's main file, then the files that add tables and columns to it ("export-*.sql").
    QString script = readResource(ResourcePath(which));
    // The separator's semicolon ends a last statement that has none of its own, and the line break
    // before it keeps a closing "--" comment from swallowing that semicolon. A surplus semicolon
    // does no harm, as SplitStatements drops empty statements.
    for (const QString& part : partFiles(baseName(which)))
        script += QStringLiteral("\n;\n") + readResource(part);
    return script;
}

// Unlike Script, there is no main file that must exist: without demo parts the result is an empty
// text, which splits into no statements.
QString DemoScript(Which which)
{
    QString script;
    for (const QString& part : partFiles(QStringLiteral("demo-") + baseName(which)))
        script += readResource(part) + QStringLiteral("\n;\n");
    return script;
}

// Cuts at each semicolon outside quotes and "--" comments, trims the pieces and drops empty ones.
// Block comments and trigger bodies get no special treatment, so a semicolon inside one would also
// cut; the scripts have to do without them. A last statement needs no semicolon.
QStringList SplitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name runs to its closing quote; a doubled quote stands for one.
            current += c;
            // In 'it''s; ok' the quote after "it" is followed by another, so both are copied and
            // the text goes on; the semicolon is then plain content, and the quote after "ok" ends
            // the loop.
            for (++i; i < n; ++i) {
                current += script.at(i);
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c)
                        current += script.at(++i);
                    else
                        break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            // The line break stands in for the comment, so words before and after it do not run
            // together. The loop stops on the script's own line break, which the outer loop then
            // skips.
            current += QLatin1Char('\n');
        } else if (c == QLatin1Char(';')) {
            const QString s = current.trimmed();
            if (!s.isEmpty())
                statements.append(s);
            current.clear();
        } else {
            current += c;
        }
    }
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        statements.append(rest);
    return statements;
}

QStringList IndexStatements(Which which)
{
    QStringList indexes;
    // Testing only the start of a statement works because SplitStatements has removed the comments
    // and trimmed the blanks before it. The words must be separated by exactly one space to be
    // found.
    for (const QString& sql : SplitStatements(Script(which)))
        if (sql.startsWith(QLatin1String("CREATE INDEX"), Qt::CaseInsensitive)
            || sql.startsWith(QLatin1String("CREATE UNIQUE INDEX"), Qt::CaseInsensitive))
            indexes.append(sql);
    return indexes;
}

void AddIndexes(platform::Connection& conn, Which which)
{
    // Captures the table and the column list: "ON T (A, B)" gives "T" and "A, B". The list is
    // compared with plain column names, so an entry with a sort direction or quotes counts as
    // absent and its index is left out.
    static const QRegularExpression on(QStringLiteral("\\bON\\s+(\\w+)\\s*\\(([^)]*)\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (const QString& sql : IndexStatements(which)) {
        // A database of an older structure may lack the table or a column: that index waits.
        const QRegularExpressionMatch m = on.match(sql);
        bool present = m.hasMatch();
        if (present) {
            const QStringList columns = conn.Columns(m.captured(1));
            for (const QString& c : m.captured(2).split(QLatin1Char(',')))
                present = present && columns.contains(c.trimmed(), Qt::CaseInsensitive);
        }
        if (present)
            statements.append(sql);
    }
    // The columns are all looked up before the transaction starts. The commit is reached only when
    // every chosen statement has run, since a throwing one leaves the function first.
    platform::Transaction tx(conn);
    for (const QString& sql : statements)
        conn.Execute(sql);
    tx.Commit();
}

QString DatabaseFile(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".db");
}

void CreateDatabase(Which which, const QString& file) { CreateDatabaseFromScript(Script(which), file); }

void CreateDatabaseFromScript(const QString& script, const QString& file)
{
    const QStringList statements = SplitStatements(script);
    // This check and the creation below stay outside the try block, so that the removal in the
    // handler can only hit a file made by this call, never one that was there before.
    refuseExisting(file);
    {
        // NewOnly makes the open fail if the file has appeared since the check. The inner block
        // closes the handle before the connection opens the file; SQLite takes an empty file as a
        // new database.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw platform::Error(platform::err::PathNotFound,
                                  QStringLiteral("Cannot create %1: %2").arg(file, f.errorString()));
    }
    try {
        // The connection and transaction live inside the try block, so both are destroyed before
        // the handler deletes the file.
        platform::Connection conn;
        conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        platform::Transaction tx(conn);
        for (const QString& sql : statements)
            conn.Execute(sql);
        tx.Commit();
    } catch (...) {
        QFile::remove(file);
        throw;
    }
}

void CreateAll(const QString& folder, const QString& ownName, const QString& exportName, const QString& goodsName)
{
    struct Target {
        Which which;
        QString file;
    };
    QList<Target> targets{{Which::Own, DatabaseFile(folder, ownName)},
                          {Which::Export, DatabaseFile(folder, exportName)},
                          {Which::CustRef, DatabaseFile(folder, kCustRefName)}};
    // An empty goods name means three databases instead of four.
    if (!goodsName.isEmpty())
        targets.append({Which::Goods, DatabaseFile(folder, goodsName)});
    // All targets are checked before anything is created, so a folder with one of the files is
    // refused unchanged.
    for (const Target& t : targets)
        refuseExisting(t.file);
    if (!QDir().mkpath(folder))
        throw platform::Error(platform::err::PathNotFound, QStringLiteral("Path not found: %1").arg(folder));
    QStringList created;
    try {
        for (const Target& t : targets) {
            CreateDatabase(t.which, t.file);
            // Recorded only after success, because a failing CreateDatabase removes its own file.
            // If two names are equal, the second creation is refused and the handler removes the
            // first file. The folder itself stays.
            created.append(t.file);
        }
    } catch (...) {
        for (const QString& f : created)
            QFile::remove(f);
        throw;
    }
}

}  // namespace EmbeddedSchema
