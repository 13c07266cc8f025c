#pragma once
// Requests for the automatic printing of an amended export declaration: rows of printauto with
// print status "W". Only a customer variant that asks for automatic printing calls this; the
// program's own variant never does.
#include "platform/Db.h"

#include <QString>

namespace PrintAutoRequest {

// Adds one printauto row for the export declaration refno when its invoice header asks for
// automatic printing (inv_hdr.useautoprint not 0): refno, cmcode, pathfile (the customer's
// AUTOPRINTPATH when company holds the customer), refno_status, print_status "W" and create_time
// (the server's clock). Every statement runs on conn, which must hold inv_hdr, company and
// printauto. Failures are reported under "(Form) frmSend::Sub WritePrintAuto" and the next
// statement runs; a row is added only when the request itself could be read.
void WritePrintAuto(const QString& refno, const QString& status, const QString& cmcode, platform::Connection& conn);

}  // namespace PrintAutoRequest
