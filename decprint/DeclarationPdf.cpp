#include "decprint/DeclarationPdf.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decprint/DecPrintSession.h"
#include "decprint/PrintSettingsSeam.h"
#include "platform/PdfOutput.h"

#include <QDir>
#include <QFileInfo>

namespace decprint {
namespace {

const QString kProc = QStringLiteral("(Form) frmSavePDFFileEX::Function SavePDFAuto");

void collect(DeclarationPdfResult& r, const QVector<ComposeIssue>& issues)
{
    for (const ComposeIssue& i : issues)
        r.messages.append(i.section + QStringLiteral(": ") + i.message);
}

}  // namespace

QString PdfFileNameOf(const QString& nameIn)
{
    QString name;
    for (const QChar c : nameIn.trimmed()) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char('_');
        else
            name += c;
    }
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        return QString();
    return name + QStringLiteral(".PDF");
}

DeclarationPdfResult SaveDeclarationPdf(const QString& refno, const QString& folderIn, const QString& optFilename,
                                        platform::PageDocument* composed)
{
    DeclarationPdfResult r;
    const core::ProgramState& s = core::state();

    // 1. Folder: its last level is made when missing.
    const QString folder = folderIn.trimmed();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        r.messages.append(QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง"));
        return r;
    }
    // 2. File name.
    const QString fileName = PdfFileNameOf(optFilename.trimmed().isEmpty() ? refno : optFilename);
    // 3. Program: every PDF program this system serves ends in the page layer's PDF writer.
    const QString program = s.mAutoPDFProgram;
    if (program != QLatin1String("PDFCreator") && program != QLatin1String("pdfFactory Pro")) {
        r.messages.append(QStringLiteral(u"กำหนดโปรแกรมสร้าง PDF File ไม่ถูกต้อง : ") + program
                          + QStringLiteral(u"\r\nโปรแกรมที่ใช้ได้มี PDFCreator , pdfFactory Pro"));
        return r;
    }
    if (fileName.isEmpty()) {
        r.messages.append(QStringLiteral(u"ชื่อไฟล์ PDF ไม่ถูกต้อง : ") + optFilename);
        return r;
    }
    r.path = QDir(folder).absoluteFilePath(fileName);
    QString& label = r.programLabel;
    label = QStringLiteral(u"ใช้โปรแกรม ") + program;
    if (program == QLatin1String("PDFCreator"))
        label += mdINIBas::GetPrivateProfileString(QStringLiteral("EXPORT"), QStringLiteral("PDFCreatorVersion"),
                                                   QStringLiteral("1"), s.mAppPath + QStringLiteral("mirkav.ini"))
                         == QLatin1String("2")
                     ? QStringLiteral(" Version 2.xx")
                     : QStringLiteral(" Version 1.72");

    // 6-7. Fresh windows; the print window loads the declaration and counts its front pages.
    DecPrintSession session;
    session.env.unattended = true;
    InstallPrintSettings(session.env);
    PrintDecEX& print = session.printWindow();
    print.w.data.refno = refno;
    print.w.road.mPrinter = true;
    print.vp.setDeviceName(program);
    print.w.page.TPage = 0;
    print.mRsopen = false;
    print.Form_Activate();
    if (!print.loaded() || print.w.page.TPage < 1) {
        r.messages += session.env.messages;
        collect(r, print.w.log.issues);
        return r;
    }
    print.vp.setVisible(false);
    print.w.road.mPrintPreForm = false;

    // 9. Front pages.
    platform::PageCanvas& vp = print.vp;
    vp.startDoc();
    for (int page = 1; page <= print.w.page.TPage;) {
        int n = page;
        print.GoToPage(n);
        ++page;
        if (page <= print.w.page.TPage)
            vp.newPage();
    }
    print.w.data.hdec = platform::DbRow();
    print.mRsopen = false;
    print.w.data.userTexts = platform::Recordset();
    print.rsPrnOpen = false;
    vp.newPage();

    // 10. Back pages and their memo sheets, into the same document.
    PrnDecBackEX& back = session.backWindow();
    back.mForm = &print;
    back.b.txtRefNo = refno;
    back.b.mPrinter = true;
    back.b.mPrintMemo = true;
    back.Form_Activate();
    back.b.mPrintPreForm = false;
    QVector<ComposeIssue> backIssues = back.b.issues;
    const bool backLoaded = back.loaded();
    session.unloadBack();

    // 11. One document.
    vp.endDoc();
    r.pages = vp.pageCount();
    r.messages += session.env.messages;
    collect(r, print.w.log.issues);
    collect(r, backIssues);
    for (const QString& warning : print.w.log.warnings)
        if (!r.warnings.contains(refno + QStringLiteral(": ") + warning))
            r.warnings.append(refno + QStringLiteral(": ") + warning);
    if (composed)
        *composed = vp.document();
    const bool whole = backLoaded && print.w.log.issues.isEmpty() && backIssues.isEmpty() && r.pages > 0;
    if (whole) {
        try {
            platform::PdfOutput::write(vp.document(), r.path);
            r.ok = true;
        } catch (const platform::Error& e) {
            r.messages.append(kProc + QStringLiteral(": ") + e.description());
        }
    }
    // 13. The print window goes.
    session.unloadPrint();
    return r;
}

}  // namespace decprint
