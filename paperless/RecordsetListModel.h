#pragma once
// A read-only list of query rows for a grid: chosen columns with headings, shown as text, dates
// as "dd/MM/yy", status letters as their status texts and weights as "#,###,##0.000".
#include "platform/Db.h"

#include <QAbstractTableModel>
#include <QVector>

class RecordsetListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Display { Plain, Date, Status, Weight };
    struct Column {
        QString heading;
        QString field;
        Display display = Display::Plain;
        int twips = 1440;  // designed width
    };
    explicit RecordsetListModel(QVector<Column> columns, QObject* parent = nullptr);

    // Replaces the rows by those of a query result.
    void SetRows(platform::Recordset rows);
    // A field of a row by name (without case); Null when the row or field is missing.
    QVariant Field(int row, const QString& name) const;
    void SetField(int row, const QString& name, const QVariant& value);
    const QVector<Column>& Columns() const { return mColumns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int fieldIndex(const QString& name) const;
    QVector<Column> mColumns;
    QStringList mNames;
    QVector<QVariantList> mRows;
};
