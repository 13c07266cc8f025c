#pragma once
// Declarations for the item-block, continuation-page and memo tests: an export declaration with
// its header, invoice header and N items (each with one invoice line) in the test databases, and
// the print state wired to them with a canvas that measures with FixedTextMeasurer.
#include "decprint/DeclarationPrint.h"
#include "platform/PageCanvas.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

#include <memory>

namespace items_test {

using testing_support::Columns;

class ItemsEnv : public testing_support::DbEnv {
protected:
    void SetUp() override;
    void TearDown() override;

    // hdec, inv_hdr and `items` ddec rows (each with one inv_det line of invoice INV01).
    void addDeclaration(const QString& ref, int items);
    // Sets columns of one table row chosen by refno (and item / decl when given).
    void set(const char* table, const QString& ref, int item, Columns columns);
    void setHeader(const QString& ref, Columns columns) { set("hdec", ref, 0, columns); }
    void setItem(const QString& ref, int item, Columns columns) { set("ddec", ref, item, columns); }
    void setInvLine(const QString& ref, int decl, Columns columns) { set("inv_det", ref, decl, columns); }
    // Loads the header into w.data.hdec and counts the items and item pages as the window does.
    void load(const QString& ref);
    // Prints item `item` into `slot` on a fresh page (page CurPage) and returns the document.
    platform::PageDocument printItem(int item, int slot = 0);
    // Composes continuation page `page` on its own document.
    platform::PageDocument printPage(int page);

    std::shared_ptr<platform::PageCanvas> vp;
    decprint::DeclarationPrint w;
};

// The texts of a document, for failure messages.
QString Dump(const platform::PageDocument& doc, int page = 0);

}  // namespace items_test
