#pragma once
// The PDF of an amended export declaration that the response reader requests after an
// acceptance, for customers who take one: written unattended, without any dialog.
#include <QString>
#include <QStringList>

namespace AmendedDeclarationPdf {

// Prints the export declaration hdec.refno = mRefno into mPath + "/" + (optFilename, or mRefno
// when it is empty, cleaned) + ".PDF", creating a missing last folder level; true when the file
// was written. Its path goes into *file when given (the file meant when it was not written). What
// the road would have shown is logged.
// The composition's warnings (each starting with the Ref. No.) are logged and handed back in
// *warnings when given. When the file was not written, *failure (when given) tells it for the
// user: the file meant and why (what stands in its way on the disk, else what refused it).
bool SavePDFAuto(const QString& mRefno, const QString& mPath, const QString& optFilename, QString* file = nullptr,
                 QStringList* warnings = nullptr, QString* failure = nullptr);

}  // namespace AmendedDeclarationPdf
