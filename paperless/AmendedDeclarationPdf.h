#pragma once
// The PDF of an amended export declaration that the response reader requests after an
// acceptance, for customers who take one. The declaration's pages and their PDF output are not
// part of the program yet: until they are, this entry point writes nothing and returns false.
#include <QString>

namespace AmendedDeclarationPdf {

// Prints the export declaration hdec.refno = mRefno into mPath + "/" + (optFilename trimmed, or
// mRefno trimmed when it is empty) + ".PDF", creating a missing folder; true when the file was
// written.
bool SavePDFAuto(const QString& mRefno, const QString& mPath, const QString& optFilename);

}  // namespace AmendedDeclarationPdf
