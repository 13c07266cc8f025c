#pragma once
// A read-only list of query rows for a grid: chosen columns with headings, shown as text, dates
// as "dd/MM/yy", status letters as their status texts and weights as "#,###,##0.000".
//
// The list keeps only the values of its columns, once (platform::RowStore). A list of a window
// that lets the user page through it (setFetchStep) shows its rows a step at a time: the view
// asks for the next step as the user scrolls to the end of what it shows (canFetchMore and
// fetchMore), so a long list costs the view no more than the rows it has shown.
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

    // Replaces the rows by those of a query result (the values of the list's columns).
    void SetRows(const platform::Recordset& rows);
    // Replaces the rows by those of a query, reading only the list's columns.
    void SetQuery(platform::Connection& conn, const QString& sql, const QVariantList& params = {});
    // A field of a row by name (without case); Null when the row or field is missing (the list
    // keeps the fields of its columns).
    QVariant Field(int row, const QString& name) const;
    void SetField(int row, const QString& name, const QVariant& value);
    const QVector<Column>& Columns() const { return mColumns; }

    // Rows shown at first and added by each fetchMore; 0 (the default) shows every row at once.
    void setFetchStep(int rows) { mStep = rows; }
    // Rows the query gave (rowCount counts those shown).
    int storedRowCount() const { return mStore.rowCount(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The fields the columns show, each once.
    QStringList fields() const;

private:
    void setStore(platform::RowStore store);
    QVector<Column> mColumns;
    platform::RowStore mStore;
    QVector<int> mColumnOf;  // the store's column of each list column
    int mShown = 0;
    int mStep = 0;
};
