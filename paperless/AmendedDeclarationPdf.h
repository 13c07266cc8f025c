#pragma once
// The PDF of an amended export declaration that the response reader requests after an
// acceptance, for customers who take one: written unattended, without any dialog.
#include <QString>

namespace AmendedDeclarationPdf {

// Prints the export declaration hdec.refno = mRefno into mPath + "/" + (optFilename, or mRefno
// when it is empty, cleaned) + ".PDF", creating a missing last folder level; true when the file
// was written (its path in *written when given). What the road would have shown is logged.
bool SavePDFAuto(const QString& mRefno, const QString& mPath, const QString& optFilename, QString* written = nullptr);

}  // namespace AmendedDeclarationPdf
