/*
 * Runs the declaration print without a dialog, sends its messages and warnings to the log, and
 * hands the outcome back through the return value and the optional pointers. On failure,
 * FailureText turns the same result into a text for the user.
 */
#include "paperless/AmendedDeclarationPdf.h"

#include "decprint/DeclarationPdf.h"
#include "platform/WriteFailure.h"

#include <QDebug>

namespace AmendedDeclarationPdf {

namespace {

// Why the file of a refused or failed road was not written, for the user.
QString FailureText(const decprint::DeclarationPdfResult& r, const QString& folder)
{
    const QString file = r.path.isEmpty() ? folder.trimmed() : r.path;
    // An obstacle found on the disk goes before the print's own messages, which are used only when
    // there is none.
    if (!platform::WriteFailureReason(file).isEmpty() || r.messages.isEmpty())
        return platform::WriteFailureText(file);
    return platform::FileNotWrittenText(file, r.messages.join(QStringLiteral("\r\n")));
}

}  // namespace

bool SavePDFAuto(const QString& mRefno, const QString& mPath, const QString& optFilename, QString* file,
                 QStringList* warnings, QString* failure)
{
    const decprint::DeclarationPdfResult r = decprint::SaveDeclarationPdf(mRefno, mPath, optFilename);
    for (const QString& m : r.messages)
        qWarning().noquote() << "SavePDFAuto" << mRefno << ":" << m;
    for (const QString& m : r.warnings)
        qWarning().noquote() << "SavePDFAuto warning" << m;
    if (warnings)
        *warnings = r.warnings;
    if (file)
        *file = r.path;
    // On success *failure keeps its earlier content, so callers must go by the return value.
    if (!r.ok && failure)
        *failure = FailureText(r, mPath);
    if (r.ok)
        qInfo().noquote() << "SavePDFAuto" << mRefno << ":" << r.programLabel << "->" << r.path << r.pages << "pages";
    return r.ok;
}

}  // namespace AmendedDeclarationPdf
