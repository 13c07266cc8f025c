// The data controls of the editor: the lists its combos offer and their refresh operations.
#include "shortdecl/windows/frmShort.h"

#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shortdecl/FormShortSupport.h"
#include "shortdecl/HeaderFields.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>

using namespace FormShortSupport;

// ------------------------------------------------------------------------------- data controls

frmShort::DataControl& frmShort::dataControl(const QString& name)
{
    // The names are compared exactly, including case.
    for (DataControl* dc : mDataControls) {
        if (dc->name == name)
            return *dc;
    }
    // An unknown name yields the first control, so mDataControls must hold at least one entry.
    return *mDataControls.first();
}

// The rows last read for a list. Unlike dataControl, an unknown name gives an empty list here and
// not the first one.
QList<QStringList> frmShort::ListRows(const QString& name) const
{
    for (const DataControl* dc : mDataControls) {
        if (dc->name == name)
            return dc->rows;
    }
    return {};
}

// Replaces the rows of a combo and keeps the text the user sees, whether or not it is among the
// new rows.
void frmShort::fillCombo(QComboBox* combo, const QList<QStringList>& rows)
{
    // Emptying and filling would otherwise send change signals as if the user had picked
    // something.
    const QSignalBlocker block(combo);
    const QString text = combo->currentText();
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    model->removeRows(0, model->rowCount());
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        // value(c) gives an empty string past the end, so a row of one entry in a two-column combo
        // becomes the code and an empty name; surplus entries are dropped.
        for (int c = 0; c < model->columnCount(); ++c)
            items << new QStandardItem(row.value(c));
        model->appendRow(items);
    }
    // Qt selects the first row added to an empty combo, which also replaces the text. The
    // selection is undone here before the saved text is put back.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// The query runs on the shared connection chosen below. The connection string is only recorded and
// used in the error message.
void frmShort::refreshDataControl(DataControl& dc, const QString& connStr, const QString& sql)
{
    dc.ConnectionString = connStr;
    dc.RecordSource = sql;
    // Only the exporter list comes from the export database; the others are reference data.
    const bool reference = dc.name != QLatin1String("TData2");
    const QStringList columns = ListColumns(dc.name);
    try {
        platform::Connection& conn = reference ? RefConn() : ExportConn();
        dc.rows = HeaderFields::ReadList(conn, sql, columns);
    } catch (const platform::Error& e) {
        // A failed read leaves an empty list and not the old one. The caller still fills its
        // combo, which then offers no rows but keeps its text.
        dc.rows.clear();
        platform::MsgBox(DataControlErrorText(dc.name, e.description(), connStr, sql), platform::mb::OKOnly);
    }
}

// No combo shows this list; its rows are available through ListRows.
void frmShort::SetAdodc1()
{
    QString connStr;
    // The result of Step is not tested: without a string the refresh still runs.
    Step(Proc("SetAdodc1"), 10000, [&] { connStr = MyFunc::GetConnStr3(); });
    refreshDataControl(dataControl(QStringLiteral("adodc1")), connStr, HeaderFields::GoodsUnitListSql());
}

void frmShort::SetTData2()
{
    QString connStr;
    Step(Proc("SetTData2"), 10010, [&] {
        // The setting decides which of two connection strings is recorded for the exporters.
        connStr = core::state().mUseExportRU2000 == QLatin1String("Y") ? MyFunc::GetConnStr4() : MyFunc::GetConnStr2();
    });
    DataControl& dc = dataControl(QStringLiteral("TData2"));
    refreshDataControl(dc, connStr, HeaderFields::ExporterListSql());
    fillCombo(txtCmcode, dc.rows);
}

void frmShort::SetTDataRFPKG()
{
    QString connStr;
    Step(Proc("SetTDataRFPKG"), 10020, [&] { connStr = MyFunc::GetConnStr3(); });
    DataControl& dc = dataControl(QStringLiteral("TDataRFPKG"));
    refreshDataControl(dc, connStr, HeaderFields::PackageUnitListSql());
    fillCombo(TDBCombo37, dc.rows);
}

void frmShort::SetAdodc8()
{
    QString connStr;
    Step(Proc("SetAdodc8"), 10030, [&] { connStr = MyFunc::GetConnStr3(); });
    DataControl& dc = dataControl(QStringLiteral("adodc8"));
    refreshDataControl(dc, connStr, HeaderFields::VesselListSql());
    fillCombo(TDBCombo7, dc.rows);
}

void frmShort::SetTData7()
{
    QString connStr;
    Step(Proc("SetTData7"), 10040, [&] { connStr = MyFunc::GetConnStr3(); });
    DataControl& dc = dataControl(QStringLiteral("TData7"));
    refreshDataControl(dc, connStr, HeaderFields::ProvinceListSql());
    fillCombo(TDBCombo6, dc.rows);
}

void frmShort::SetTData3()
{
    QString connStr;
    Step(Proc("SetTData3"), 10050, [&] { connStr = MyFunc::GetConnStr3(); });
    DataControl& dc = dataControl(QStringLiteral("TData3"));
    refreshDataControl(dc, connStr, HeaderFields::PortListSql());
    fillCombo(TDBCombo24, dc.rows);
}
