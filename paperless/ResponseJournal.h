#pragma once
// Marks of response files whose recording a database has committed: one row per file (its path and
// a hash of its content) in table response_file of the own and of the export database, written in
// the transaction that records the file there and removed once the file is deleted.
//
// The response reader commits the export database first and the own database second, then
// deletes the files. After a crash between those steps the marks tell the next run what is done:
// a file marked in the own database was recorded in both and only waits for its deletion; a file
// marked in the export database alone had its write-back and activity rows committed and still
// needs its own-database part. Without marks a file is recorded as new. A database that refuses
// its marks (no right to write the table) leaves the other's in use: the export database's alone
// still keep a file's export part from being applied twice; the own database's alone keep a file
// recorded in both from being recorded again, and the activity rows a stopped run committed in the
// export database are recognised there by themselves (AnswerApply::Export): written once.
//
// Every database kind keeps the marks (the structure upgrade makes the table; a database whose
// upgrade was put off gets it when it is first read): a file recorded whose copy keeps failing
// stays in its folder and is recorded once, whatever the kind.
#include "platform/Db.h"

#include <QByteArray>
#include <QSet>
#include <QVector>
#include <QString>

namespace ResponseJournal {

struct Mark {
    QString path;  // the file's path as the reader lists it
    QString hash;  // hex SHA-256 of the file's content
    friend bool operator==(const Mark& a, const Mark& b) { return a.path == b.path && a.hash == b.hash; }
};
inline size_t qHash(const Mark& m, size_t seed = 0) { return ::qHash(m.path, seed) ^ ::qHash(m.hash, seed + 1); }
using Marks = QSet<Mark>;

// The mark of a file of this content.
Mark MarkOf(const QString& path, const QByteArray& content);
// The mark of a due export part (ResponseDue::Kind::Export) committed in the export database: no
// file's, never stale.
Mark DueMark(const QString& key);

// True when both connections keep marks (every known kind); the table is created in a database
// that lacks it. Throws platform::Error when it cannot be created.
bool Prepare(platform::Connection& own, platform::Connection& exp);

// Every mark of a database.
Marks Read(platform::Connection& conn);
// Adds marks (many rows per statement).
void Add(platform::Connection& conn, const QVector<Mark>& marks);
void Remove(platform::Connection& conn, const Mark& mark);
// Removes every mark of a database (after Read found them all stale, in the same transaction).
void RemoveAll(platform::Connection& conn);

// The marks that no longer stand for a file waiting in its folder: the file is gone, or holds
// other content now.
Marks Stale(const Marks& marks);

}  // namespace ResponseJournal
