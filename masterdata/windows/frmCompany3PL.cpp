// The customer file window: the grid of the customer's 3PL providers.
#include "masterdata/windows/frmCompany.h"

#include "masterdata/windows/MasterFileWindows.h"
#include "masterdata/windows/MasterGridModel.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QStandardItemModel>

using namespace CompanyStore;

// Fills the 3PL grid with the links read for the code in txtCmcode and checks what the user enters
// there. A code is looked up as its cell is entered and brings the provider's name along; a row
// without a code is refused. Edits only raise flags here: SaveRecord hands the rows over for
// storing.
void frmCompany::SetTDBGrid4()
{
    if (!core::state().bSendControl)
        return;
    // Emptied before the read, so a failing LoadLinks does not leave the previous customer's
    // providers under the new code.
    ar3PL->SetRows({});
    const QVector<LinkRow> links = LoadLinks(core::ExportConn(), txtCmcode->currentText());
    QVector<masterdata::GridRow> rows;
    for (const LinkRow& l : links)
        rows.append({{l.code, l.name}, l.code, false});
    ar3PL->SetRows(rows);
    TDBDropDown1->removeRows(0, TDBDropDown1->rowCount());
    for (const LinkRow& p : ListProviders(core::ExportConn()))
        TDBDropDown1->appendRow({new QStandardItem(p.code), new QStandardItem(p.name)});
    m3PLChanged = false;
}

bool frmCompany::TDBGrid4_BeforeColUpdate(int /*row*/, int column, QVariant& value, QVariantList& rowValues)
{
    if (column != 0)
        return true;
    const QString code = value.toString();
    if (code.isEmpty()) {
        platform::MsgBox(LinkEmptyText(ar3PL->headerData(0, Qt::Horizontal).toString()), platform::mb::OKOnly);
        return false;
    }
    std::optional<QString> name;
    // A failed lookup rejects the cell here, so it is not mistaken for an unknown code below.
    if (!Step(QStringLiteral("(Form) frmCompany::Sub TDBGrid4_BeforeColUpdate"), 10200,
              [&] { name = ProviderName(core::ExportConn(), code); }))
        return false;
    if (!name) {
        platform::MsgBox(LinkMissingText(code), platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    rowValues[1] = *name;
    return true;
}

bool frmCompany::TDBGrid4_BeforeUpdate(const QVariantList& rowValues)
{
    if (rowValues.value(0).toString().isEmpty()) {
        platform::MsgBox(LinkEmptyText(ar3PL->headerData(0, Qt::Horizontal).toString()),
                         platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    return true;
}

void frmCompany::TDBGrid4_Change()
{
    // With m3PLChanged set, SaveRecord passes the codes to StoreCompany; mChanged makes CheckProd
    // ask before another code is loaded.
    m3PLChanged = true;
    mChanged = true;
}
