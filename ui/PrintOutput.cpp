#include "ui/PrintOutput.h"

#include "platform/Error.h"
#include "platform/PageRender.h"
#include "platform/PdfOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrintOutput {
namespace {

void Prepare(QPrinter& printer, const platform::Page& page)
{
    const double w = std::min(page.widthCm, page.heightCm) * 10.0;
    const double h = std::max(page.widthCm, page.heightCm) * 10.0;
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                                      page.widthCm > page.heightCm ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
}

const QString kPdfApp = QStringLiteral("WEXIL");
const QString kPdfSection = QStringLiteral("PRINT");
const QString kPdfFolderKey = QStringLiteral("PDFDIR");

// The PDF file the pages go into when no printer is installed; empty when the user cancelled. The
// picker starts in the folder of the last PDF written this way (the program folder at first, and
// when that folder is gone).
QString choosePdfFile(const QString& docName)
{
    QString name = docName.trimmed();
    for (const QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.replace(c, u'_');
    if (name.isEmpty() || name.startsWith(u'.'))
        name = QStringLiteral("WEXIL");
    const QString folder = platform::PickerStartFolder(platform::GetSetting(kPdfApp, kPdfSection, kPdfFolderKey),
                                                       platform::ProgramFolder());
    QString file = platform::prompter().saveFile(QStringLiteral(u"พิมพ์เป็น PDF file"),
                                                 QDir(folder).filePath(name + QStringLiteral(".pdf")),
                                                 {{QStringLiteral(u"แฟ้ม PDF"), QStringLiteral("*.pdf")}});
    if (file.isEmpty())
        return file;
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    return file;
}

// The system's words after "Cannot write <file>: ", where the writer gave them.
QString FileErrorDetail(const platform::Error& e)
{
    const QString d = e.description();
    const qsizetype colon = d.lastIndexOf(QStringLiteral(": "));
    return d.startsWith(QStringLiteral("Cannot write ")) && colon > 0 ? d.mid(colon + 2) : QString();
}

}  // namespace

FileError::FileError(const QString& text) : platform::Error(482, text) {}

QString PdfWrittenText(const QString& file)
{
    return QStringLiteral(u"ไม่พบเครื่องพิมพ์ พิมพ์เป็น PDF file ไว้ที่ : ") + QDir::toNativeSeparators(file);
}

std::function<bool()> PrinterInstalled = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };

void print(const platform::PageDocument& doc, QPrinter& printer, int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, doc.pageCount());
    if (doc.pageCount() == 0 || from > to)
        return;
    if (printer.docName().isEmpty())
        printer.setDocName(doc.name);
    // No printer: the built-in PDF writer, into a file of the user's choice, for this job only.
    // (Without any printer the toolkit's printer falls back to its PDF format with no file.)
    // A printer set to a PDF file writes through the same writer.
    QString pdf;
    bool chosen = false;  // the user picked the file here: tell where it went
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        pdf = printer.outputFileName();
    } else if (printer.outputFileName().isEmpty()
               && (printer.outputFormat() == QPrinter::PdfFormat || !PrinterInstalled())) {
        pdf = choosePdfFile(printer.docName());
        if (pdf.isEmpty())
            return;
        chosen = true;
    }
    if (!pdf.isEmpty()) {
        platform::PageDocument pages;
        pages.name = printer.docName();
        pages.pages = doc.pages.mid(from - 1, to - from + 1);
        try {
            platform::PdfOutput::write(pages, pdf);
        } catch (const platform::Error& e) {
            throw FileError(platform::WriteFailureText(pdf, FileErrorDetail(e)));
        }
        if (chosen) {
            // The folder is offered next time only once a file was written into it.
            platform::SaveSetting(kPdfApp, kPdfSection, kPdfFolderKey,
                                  QDir::toNativeSeparators(QFileInfo(pdf).absolutePath()));
            platform::MsgBox(PdfWrittenText(pdf), platform::mb::OKOnly | platform::mb::Information);
        }
        return;
    }
    Prepare(printer, doc.pages[from - 1]);
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::Error(482, QStringLiteral("Printer error"));
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            Prepare(printer, doc.pages[i - 1]);
            printer.newPage();
        }
        painter.save();
        const double scale = printer.resolution() / 1440.0;
        painter.scale(scale, scale);
        platform::renderPage(doc.pages[i - 1], painter);
        painter.restore();
    }
    painter.end();
}

}  // namespace PrintOutput
