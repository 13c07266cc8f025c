#pragma once
// The sections of the declaration's front page, in the order DoDocument composes them, and the
// blank first sheet. Each draws on *w.vp and only reads the loaded declaration, the options, the
// calibration and the road (its context holds them const); what a later section of the page
// needs is returned and handed to it, what later pages need is left in w.front by the sections
// whose context may write it (FrontPageContext, ItemPageContext). A failing statement is
// collected in w.log (Trap) and the section goes on with its next statement.
#include "decprint/DeclarationPrint.h"

namespace decprint {

// Exporter block: product-id switch, completion of the exporter columns, codes, cancel stamp,
// tax id and branch, customer code, names and address, exporter AEO reference.
void FrontExporter(const FrontPageContext& w);
// Gold card, counter-service and broker heading lines at the top of the page.
void FrontBroker(const FrontPageContext& w);
// One heading line fitted into the top of the page, clear of the barcode.
void DisplayHeadBroker(const PageContext& w, const QString& text, double x, double y);
// What the reference block hands to the closing block.
struct InvoiceRefs {
    double y = 0;                // the running y of the right-hand column after the block
    int usesignnet = 0;          // inv_hdr.usesignnet (-1: signed through the signing network)
    QString deliTerm, deliPort;  // inv_hdr.deliterm, deli_port
};
// Ref. No., privileges, document and declaration type, transport document, invoice-number box.
InvoiceRefs FrontInvoiceRefs(const FrontPageContext& w);
struct DeclNumber {
    bool barcodeDrawn = false;  // the declaration-number barcode is on the page
};
// Customs messages, declaration number and its barcode.
DeclNumber FrontDeclNo(const FrontPageContext& w);
// Clearance card, establishment, permits or broker, vessel and departure date.
void FrontClearance(const PageContext& w);
// Fee notice, payments, duty exemption and mode of transport.
void FrontPayment(const PageContext& w);
// Ports, countries, duty amounts and the packages line.
void FrontPorts(const FrontPageContext& w);
// Exchange-rate lines and the job stamp.
void FrontExchange(const FrontPageContext& w);
// What the items of page 1 hand to its totals.
struct PageOneItems {
    int printed = 0;        // items printed on page 1
    bool allShown = false;  // no goods item follows them
    QString focFilter;      // "" or the condition that leaves free-of-charge items out of the sums
};
// Goods items of page 1 and the status code.
PageOneItems FrontItems(const ItemPageContext& w);
// Totals of the items on page 1 and the short-shipment note.
void FrontTotals(const FrontPageContext& w, const PageOneItems& items);
// User-placed texts and memo rows of page 1.
void FrontUserTexts(const PageContext& w);
// Signatory and declaration date.
void FrontSignatory(const PageContext& w);
// Delivery term, signing-network mark, factory and the reference line.
void FrontClosing(const PageContext& w, const InvoiceRefs& refs);
// The blank first sheet of the form: on the A4 layouts, and in the pre-printed layout on blank
// paper when the form's picture "export.gif" is missing.
void PrnForm(const PageContext& w);

// The text of a mode-of-transport code.
QString TransportModeText(const QString& code);

}  // namespace decprint
