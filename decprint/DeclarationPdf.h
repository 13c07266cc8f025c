#pragma once
// The unattended PDF of an export declaration: front page, continuation and memo pages, back
// pages and their memo sheets, composed unseen into one document (the front pages through the
// declaration loader and page entry point, the back pages through the back-page loader and entry
// point) and written as one PDF file. Nothing is asked or shown: what the windows would show is
// collected in the result.
#include "platform/PageDocument.h"

#include <QString>
#include <QStringList>

namespace decprint {

struct DeclarationPdfResult {
    bool ok = false;
    QString path;  // the file written (ok) or meant
    int pages = 0;
    QString programLabel;  // "ใช้โปรแกรม PDFCreator Version 1.72": the PDF program the settings name
    QStringList messages;  // messages the road would have shown, and failed statements
    // What the composition left out or empty (a Null amount, a unit without a name, a skipped
    // barcode), each "<Ref. No.>: <warning>"; the file is written all the same.
    QStringList warnings;
};

// The file name of a declaration's PDF: the name trimmed and cleaned (no path separators, "..",
// control characters or characters Windows refuses in names), followed by ".PDF"; empty when
// nothing is left of the name.
QString PdfFileNameOf(const QString& name);
// Where SaveDeclarationPdf writes the declaration `refno` into folder under optFilename (empty: the
// folder or the name is).
QString PdfPathOf(const QString& refno, const QString& folder, const QString& optFilename);

// Writes the declaration hdec.refno = refno into folder (created when its last level is missing)
// as (optFilename, or refno when it is empty) + ".PDF". Refuses, writing nothing, when the folder
// cannot be made, the configured PDF program is not one this system serves, the name is empty,
// the declaration is not loaded (not found, not generated) or any composition step failed. The
// file is written under a temporary name and renamed.
// The composed pages are handed back in *composed when given.
DeclarationPdfResult SaveDeclarationPdf(const QString& refno, const QString& folder, const QString& optFilename,
                                        platform::PageDocument* composed = nullptr);

}  // namespace decprint
