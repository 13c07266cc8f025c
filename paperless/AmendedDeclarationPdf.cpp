#include "paperless/AmendedDeclarationPdf.h"

namespace AmendedDeclarationPdf {

bool SavePDFAuto(const QString& mRefno, const QString& mPath, const QString& optFilename)
{
    // The declaration pages arrive with the declaration printing; nothing is written until then.
    Q_UNUSED(mRefno);
    Q_UNUSED(mPath);
    Q_UNUSED(optFilename);
    return false;
}

}  // namespace AmendedDeclarationPdf
