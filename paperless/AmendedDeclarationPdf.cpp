#include "paperless/AmendedDeclarationPdf.h"

#include "decprint/DeclarationPdf.h"

#include <QDebug>

namespace AmendedDeclarationPdf {

bool SavePDFAuto(const QString& mRefno, const QString& mPath, const QString& optFilename, QString* written)
{
    const decprint::DeclarationPdfResult r = decprint::SaveDeclarationPdf(mRefno, mPath, optFilename);
    for (const QString& m : r.messages)
        qWarning().noquote() << "SavePDFAuto" << mRefno << ":" << m;
    if (r.ok && written)
        *written = r.path;
    if (r.ok)
        qInfo().noquote() << "SavePDFAuto" << mRefno << ":" << r.programLabel << "->" << r.path << r.pages << "pages";
    return r.ok;
}

}  // namespace AmendedDeclarationPdf
