#pragma once
// The sections of the declaration's front page, in the order DoDocument composes them, and the
// blank first sheet. Each draws on *w.vp and reads the loaded declaration in w; what a later
// section of the page needs is returned and handed to it, what later pages need is left in
// w.front. A failing statement is collected in w.log (Trap) and the section goes on with its next
// statement.
#include "decprint/DeclarationPrint.h"

namespace decprint {

// Exporter block: product-id switch, completion of the exporter columns, codes, cancel stamp,
// tax id and branch, customer code, names and address, exporter AEO reference.
void FrontExporter(DeclarationPrint& w);
// Gold card, counter-service and broker heading lines at the top of the page.
void FrontBroker(DeclarationPrint& w);
// One heading line fitted into the top of the page, clear of the barcode.
void DisplayHeadBroker(DeclarationPrint& w, const QString& text, double x, double y);
// What the reference block hands to the closing block.
struct InvoiceRefs {
    double y = 0;                // the running y of the right-hand column after the block
    int usesignnet = 0;          // inv_hdr.usesignnet (-1: signed through the signing network)
    QString deliTerm, deliPort;  // inv_hdr.deliterm, deli_port
};
// Ref. No., privileges, document and declaration type, transport document, invoice-number box.
InvoiceRefs FrontInvoiceRefs(DeclarationPrint& w);
struct DeclNumber {
    bool barcodeDrawn = false;  // the declaration-number barcode is on the page
};
// Customs messages, declaration number and its barcode.
DeclNumber FrontDeclNo(DeclarationPrint& w);
// Clearance card, establishment, permits or broker, vessel and departure date.
void FrontClearance(DeclarationPrint& w);
// Fee notice, payments, duty exemption and mode of transport.
void FrontPayment(DeclarationPrint& w);
// Ports, countries, duty amounts and the packages line.
void FrontPorts(DeclarationPrint& w);
// Exchange-rate lines and the job stamp.
void FrontExchange(DeclarationPrint& w);
// What the items of page 1 hand to its totals.
struct PageOneItems {
    int printed = 0;        // items printed on page 1
    bool allShown = false;  // no goods item follows them
    QString focFilter;      // "" or the condition that leaves free-of-charge items out of the sums
};
// Goods items of page 1 and the status code.
PageOneItems FrontItems(DeclarationPrint& w);
// Totals of the items on page 1 and the short-shipment note.
void FrontTotals(DeclarationPrint& w, const PageOneItems& items);
// User-placed texts and memo rows of page 1.
void FrontUserTexts(DeclarationPrint& w);
// Signatory and declaration date.
void FrontSignatory(DeclarationPrint& w);
// Delivery term, signing-network mark, factory and the reference line.
void FrontClosing(DeclarationPrint& w, const InvoiceRefs& refs);
// The blank first sheet of the form: on the A4 layouts, and in the pre-printed layout on blank
// paper when the form's picture "export.gif" is missing.
void PrnForm(DeclarationPrint& w);

// The text of a mode-of-transport code.
QString TransportModeText(const QString& code);

}  // namespace decprint
