// The container documents (transfer slip, vessel and port change requests) and the short-shipment
// form as rows of the document table, one layout of their own. Their long values are those of
// the demo's short declaration at real length (ContainerLongValues) with 24 lines over six
// invoices; the form is also printed with 999 lines, with the demo's values and with long ones.
#include "containerdocs/PortChangeRequest.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"
#include "layout/DocumentTable.h"
#include "reports/windows/frmPrnDoc3.h"
#include "support/ContainerLongValues.h"

#include <QLabel>
#include <memory>

namespace testing_support {

namespace {

void LongContainerValues()
{
    LengthenContainerDocuments();
    SetShortShipmentLines(24, 6);
}

template <class Document> QVector<ComposedDocument> Container(const QString& name)
{
    platform::PageCanvas vp;
    vp.setFontName(QStringLiteral("CordiaUPC"));
    vp.setFontSize(10.5);
    Document doc(vp);
    doc.mTransno = kContainerRef;
    EXPECT_EQ(doc.Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
    doc.DoDocument();
    EXPECT_EQ(doc.TPage, vp.pageCount());
    return {{name, vp.document(), doc.warnings}};
}

QVector<ComposedDocument> ShortShipment(DocumentTableEnv& env, const QString& name)
{
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = kContainerRef;
    EXPECT_TRUE(w.Form_Activate()) << qPrintable(env.prompter->texts().join(u'\n'));
    // The window lists what was cut on its status line.
    EXPECT_EQ(w.lblStatus->isHidden(), w.form.warnings.isEmpty());
    return {{name, w.vp.document(), w.form.warnings}};
}

const DocumentRows kRows{
    {"transfer-slip",
     {TableLayout::Own},
     nullptr,
     LongContainerValues,
     false,
     [](DocumentTableEnv&) { return Container<containerdocs::TransferSlip>(QStringLiteral("transfer-slip")); }},
    {"vessel-change",
     {TableLayout::Own},
     nullptr,
     LongContainerValues,
     false,
     [](DocumentTableEnv&) { return Container<containerdocs::VesselChangeRequest>(QStringLiteral("vessel-change")); }},
    {"port-change",
     {TableLayout::Own},
     nullptr,
     LongContainerValues,
     false,
     [](DocumentTableEnv&) { return Container<containerdocs::PortChangeRequest>(QStringLiteral("port-change")); }},
    {"short-shipment",
     {TableLayout::Own},
     nullptr,
     LongContainerValues,
     false,
     [](DocumentTableEnv& env) { return ShortShipment(env, QStringLiteral("short-shipment")); }},
    // 999 lines over six invoices (set before the long values, which then lengthen every line).
    {"short-shipment-999-lines",
     {TableLayout::Own},
     [] { SetShortShipmentLines(999, 6); },
     LengthenContainerDocuments,
     false,
     [](DocumentTableEnv& env) { return ShortShipment(env, QStringLiteral("short-shipment-999-lines")); }},
};

}  // namespace
}  // namespace testing_support
