#pragma once
// Declarations, lines and VAN folders for the paperless tests.
#include "platform/Db.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QVariantMap>

namespace paperless_test {

class PaperlessEnv : public testing_support::DbEnv {
protected:
    // A short declaration with the given columns (TRANSNO added); STATUS defaults to "O".
    void addDeclaration(const QString& transno, QVariantMap columns = {})
    {
        columns.insert(QStringLiteral("TRANSNO"), transno);
        if (!columns.contains(QStringLiteral("STATUS")))
            columns.insert(QStringLiteral("STATUS"), QStringLiteral("O"));
        insert(QStringLiteral("short_hdr"), columns);
    }
    void addLine(const QString& transno, int decline, QVariantMap columns = {})
    {
        columns.insert(QStringLiteral("TRANSNO"), transno);
        columns.insert(QStringLiteral("DECLINE"), decline);
        insert(QStringLiteral("short_det"), columns);
    }
    void insert(const QString& table, const QVariantMap& columns)
    {
        testing_support::InsertRow(own(), table, columns.keys(), columns.values());
    }
    QVariant hdr(const QString& transno, const QString& column)
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select * from short_hdr where transno=?"), {transno});
        return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.Field(column);
    }
    QString makeDir(const QString& sub)
    {
        QDir(folder()).mkpath(sub);
        return path(sub);
    }
    QStringList filesIn(const QString& sub, const QString& pattern = QStringLiteral("*"))
    {
        return QDir(path(sub)).entryList({pattern}, QDir::Files, QDir::Name);
    }
};

}  // namespace paperless_test
