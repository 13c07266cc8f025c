#pragma once
// The sections of the declaration's front page, in the order DoDocument composes them, and the
// blank first sheet. Each draws on *w.vp, reads the loaded declaration in w and leaves the values
// later sections read in w; a failing statement is collected in w.log.issues (Trap) and the section
// goes on with its next statement.
#include "decprint/DeclarationPrint.h"

namespace decprint {

// Exporter block: product-id switch, completion of the exporter columns, codes, cancel stamp,
// tax id and branch, customer code, names and address, exporter AEO reference.
void FrontExporter(DeclarationPrint& w);
// Gold card, counter-service and broker heading lines at the top of the page.
void FrontBroker(DeclarationPrint& w);
// One heading line fitted into the top of the page, clear of the barcode.
void DisplayHeadBroker(DeclarationPrint& w, const QString& text, double x, double y);
// Ref. No., privileges, document and declaration type, transport document, invoice-number box;
// returns the running y of the right-hand column.
double FrontInvoiceRefs(DeclarationPrint& w);
// Customs messages, declaration number and its barcode.
void FrontDeclNo(DeclarationPrint& w);
// Clearance card, establishment, permits or broker, vessel and departure date.
void FrontClearance(DeclarationPrint& w);
// Fee notice, payments, duty exemption and mode of transport.
void FrontPayment(DeclarationPrint& w);
// Ports, countries, duty amounts and the packages line.
void FrontPorts(DeclarationPrint& w);
// Exchange-rate lines and the job stamp.
void FrontExchange(DeclarationPrint& w);
// Goods items of page 1 and the status code.
void FrontItems(DeclarationPrint& w);
// Totals of the items on page 1 and the short-shipment note.
void FrontTotals(DeclarationPrint& w);
// User-placed texts and memo rows of page 1.
void FrontUserTexts(DeclarationPrint& w);
// Signatory and declaration date.
void FrontSignatory(DeclarationPrint& w);
// Delivery term, signing-network mark, factory and the reference line.
void FrontClosing(DeclarationPrint& w);
// The blank first sheet of the form: on the A4 layouts, and in the pre-printed layout on blank
// paper when the form's picture "export.gif" is missing.
void PrnForm(DeclarationPrint& w);

// The text of a mode-of-transport code.
QString TransportModeText(const QString& code);

}  // namespace decprint
