#pragma once
// The demo's short declaration as the container documents and the short-shipment form print it
// with values of real length: names, addresses, ports and vessels of 60 to 180 characters,
// amounts a thousand times the demo's, and as many lines and invoices as a case asks.
#include <QString>

namespace testing_support {

// The demo's short declaration the container documents and the short-shipment form print.
extern const QString kContainerRef;

// The demo's declaration with values of real length and its amounts a thousand times as large.
void LengthenContainerDocuments();

// `lines` lines in the demo's declaration (its three repeated, with their export declaration's
// lines), over `invoices` invoices of their own dates.
void SetShortShipmentLines(int lines, int invoices);

}  // namespace testing_support
