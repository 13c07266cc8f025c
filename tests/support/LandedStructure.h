#pragma once
// Databases in the structures of earlier released programs. Each one's embedded schema files are
// kept unchanged in tests/fixtures/upgrade/landed/<version>-<commit>/ (the own and export
// databases' "<db>.sql" and the "<db>-*.sql" files that extended them), so a database made from
// them is the database that program made, whatever this program's schema says now.
#include <QString>
#include <QStringList>

namespace testing_support {

// The folder names under tests/fixtures/upgrade/landed, oldest structure first.
QStringList LandedStructures();

// The script of database `db` ("own" or "export") of a landed structure, as its program read it:
// "<db>.sql", then the "<db>-*.sql" files in name order. Throws platform::Error when it has none.
QString LandedScript(const QString& landed, const QString& db);

// Creates `file` (which must not exist) from the landed script, in one transaction (as
// EmbeddedSchema::CreateDatabase does from this program's).
void CreateLandedDatabase(const QString& landed, const QString& db, const QString& file);

// Makes the database `file` over in a landed structure: a new file from the landed script, the rows
// of every table that structure has copied in (the columns it has), the stored structure version
// the landed script's; then the new file takes the old one's place.
void RemakeInLandedStructure(const QString& file, const QString& landed, const QString& db);

}  // namespace testing_support
