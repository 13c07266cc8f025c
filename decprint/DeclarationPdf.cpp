/*
 * Turns one declaration number into a PDF, in stages that each return early with a message or go
 * on. Folder, program and file name are checked first, then the declaration is loaded into a local
 * DeclarationPrint, and its front and back pages are drawn on one canvas while read snapshots are
 * held. Messages, issues and warnings gather in separate places along the way and are merged into
 * the result once the document is ended. The file is written last, and only when no stage logged
 * an issue.
 */
#include "decprint/DeclarationPdf.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decprint/DecPrintSession.h"
#include "decprint/DeclarationCompose.h"
#include "decprint/PrintSettingsSeam.h"
#include "platform/PageCanvas.h"
#include "platform/PdfOutput.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace decprint {
namespace {

const QString kProc = QStringLiteral("(Form) frmSavePDFFileEX::Function SavePDFAuto");

void collect(DeclarationPdfResult& r, const QVector<ComposeIssue>& issues)
{
    for (const ComposeIssue& i : issues)
        r.messages.append(i.section + QStringLiteral(": ") + i.message);
}

}  // namespace

// Cleans in an order that matters: invisible characters go first, so that dots they kept apart are
// collapsed too, and leading dots go last. For example "../a" becomes ".._a", then "._a", then
// "_a", and gives "_a.PDF".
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
    // Repeated because one pass can leave a new pair: "...." becomes ".." and only then ".".
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    // Dropping invisible characters can bring spaces to the ends that the first trim did not see.
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        return QString();
    return name + QStringLiteral(".PDF");
}

QString PdfPathOf(const QString& refno, const QString& folder, const QString& optFilename)
{
    // Only a blank optFilename falls back to refno. One that cleans to nothing, such as "...",
    // gives an empty path instead.
    const QString fileName = PdfFileNameOf(optFilename.trimmed().isEmpty() ? refno : optFilename);
    return folder.trimmed().isEmpty() || fileName.isEmpty() ? QString()
                                                            : QDir(folder.trimmed()).absoluteFilePath(fileName);
}

DeclarationPdfResult SaveDeclarationPdf(const QString& refno, const QString& folderIn, const QString& optFilename,
                                        platform::PageDocument* composed)
{
    DeclarationPdfResult r;
    const core::ProgramState& s = core::state();

    // 1. Folder: its last level is made when missing. The file meant is named also when it is refused.
    const QString folder = folderIn.trimmed();
    r.path = PdfPathOf(refno, folder, optFilename);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    // Tested again instead of relying on mkdir's result, so a missing parent or a plain file of
    // that name is refused here as well.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        r.messages.append(QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง"));
        return r;
    }
    // 2. Program: every PDF program this system serves ends in the page layer's PDF writer.
    const QString program = s.mAutoPDFProgram;
    if (program != QLatin1String("PDFCreator") && program != QLatin1String("pdfFactory Pro")) {
        r.messages.append(QStringLiteral(u"กำหนดโปรแกรมสร้าง PDF File ไม่ถูกต้อง : ") + program
                          + QStringLiteral(u"\r\nโปรแกรมที่ใช้ได้มี PDFCreator , pdfFactory Pro"));
        return r;
    }
    // The folder is known to be good by now, so an empty path can only come from the name.
    if (r.path.isEmpty()) {
        r.messages.append(QStringLiteral(u"ชื่อไฟล์ PDF ไม่ถูกต้อง : ") + optFilename);
        return r;
    }
    QString& label = r.programLabel;
    label = QStringLiteral(u"ใช้โปรแกรม ") + program;
    // Only the value "2" selects the 2.xx label; a missing key reads as "1". pdfFactory Pro gets
    // no version.
    if (program == QLatin1String("PDFCreator"))
        label += mdINIBas::GetPrivateProfileString(QStringLiteral("EXPORT"), QStringLiteral("PDFCreatorVersion"),
                                                   QStringLiteral("1"), s.mAppPath + QStringLiteral("mirkav.ini"))
                         == QLatin1String("2")
                     ? QStringLiteral(" Version 2.xx")
                     : QStringLiteral(" Version 1.72");

    // 6-7. The declaration loaded for printing; nothing is asked or written back.
    DecPrintEnv env;
    env.unattended = true;
    // Comes before the hooks are filled, since they take getOption1 and getPrinterCtrl from env as
    // it stands then.
    InstallPrintSettings(env);
    if (!s.mConnOwn || !s.mConnExport)
        return r;
    DeclarationPrint print;
    // Borrowed pointers: the program state keeps the connections. The reference database may be
    // null, as only the other two are required above.
    print.db = {s.mConnExport.get(), s.mConnOwn.get(), s.mConnRef.get()};
    print.road.mPrinter = true;
    print.road.bUnattended = true;
    platform::PageCanvas vp(platform::DefaultTextMeasurer());
    vp.setFontName(s.mFontName1.isEmpty() ? QStringLiteral("Cordia New") : s.mFontName1);
    vp.setFontSize(12);
    vp.setDeviceName(program);
    DeclarationLoadHooks hooks;
    hooks.unattended = true;
    // The lambdas hold env by reference, so env must outlive the hooks.
    hooks.say = [&env](const QString& text, int style) { return env.Say(text, style); };
    hooks.getOption1 = env.getOption1;
    hooks.getPrinterCtrl = env.getPrinterCtrl;
    hooks.countBackPages = [&env](DeclarationPrint& w) { return CountBackPages(env, w); };
    const DeclarationLoadResult loaded = LoadDeclarationPrint(print, refno, hooks);
    if (loaded.status != DeclarationLoadResult::Loaded) {
        env.Say(loaded.message, platform::mb::OKOnly);
        r.messages += env.messages;
        collect(r, print.log.issues);
        return r;
    }
    // The pages read the declaration as one state of the databases, each taking its read lock once
    // for all their statements.
    QVector<ComposeIssue> backIssues;
    // Declared outside the block because they are read after the snapshots are released.
    QStringList backWarnings;
    bool backLoaded = false;
    {
        const platform::ReadSnapshot exportReading(*s.mConnExport);
        const platform::ReadSnapshot ownReading(*s.mConnOwn);
        std::optional<platform::ReadSnapshot> refReading;
        if (s.mConnRef)
            refReading.emplace(*s.mConnRef);
        PrepareDeclarationPages(print, vp);
        vp.setVisible(false);

        // 9. Front pages.
        vp.startDoc();
        for (int page = 1; page <= print.page.TPage; ++page) {
            ComposeDeclarationPage(print, page, vp);
            if (page < print.page.TPage)
                vp.newPage();
        }
        // The loop adds no page after the last front page, so this one opens the first back sheet.
        vp.newPage();

        // 10. Back pages and their memo sheets, into the same document.
        backLoaded = AppendBackPages(env, *s.mConnExport, refno, print.opt.Check4, true, vp, backIssues, &backWarnings);
    }

    // 11. One document.
    vp.endDoc();
    r.pages = vp.pageCount();
    r.messages += env.messages;
    collect(r, print.log.issues);
    collect(r, backIssues);
    QSet<QString> told(r.warnings.cbegin(), r.warnings.cend());  // each warning once, however many there are
    // Front warnings come first: A, B from the log and B, C from the back pages give A, B, C.
    for (const QString& warning : print.log.warnings.list() + backWarnings) {
        const QString named = refno + QStringLiteral(": ") + warning;
        if (!told.contains(named)) {
            told.insert(named);
            r.warnings.append(named);
        }
    }
    // Handed over before the completeness test, so the caller gets the pages even when no file is
    // written. The early returns leave *composed untouched.
    if (composed)
        *composed = vp.document();
    // Warnings do not count here; a logged issue or back pages that did not load keep the file
    // from being written.
    const bool whole = backLoaded && print.log.issues.isEmpty() && backIssues.isEmpty() && r.pages > 0;
    if (whole) {
        try {
            platform::PdfOutput::write(vp.document(), r.path);
            r.ok = true;
        } catch (const platform::Error& e) {
            r.messages.append(kProc + QStringLiteral(": ") + e.description());
        }
    }
    return r;
}

}  // namespace decprint
