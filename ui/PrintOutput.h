#pragma once
// Printing the page model on a QPrinter: one job, high resolution, full page, pages from..to
// (numbered from 1, clamped to the document). A document without pages prints nothing.
// Copies and one job per page are the caller's loops. Failures throw platform::Error.
//
// Where no printer is installed, the built-in PDF writer stands in for one: the pages go into a
// PDF file the user chooses (the folder chosen last is offered, the program folder at first) and
// an information box then says where it is; nothing is printed when the choice is cancelled.
// The folder of that file is offered first next time, once a file was written into it.
#include "platform/Error.h"
#include "platform/PageDocument.h"

#include <QString>
#include <functional>

class QPrinter;

namespace PrintOutput {

void print(const platform::PageDocument& doc, QPrinter& printer, int from, int to);

// What print throws when the PDF file that stands in for a printer cannot be written: the
// printer's error 482, its description the message that names the file and the reason.
class FileError : public platform::Error {
public:
    explicit FileError(const QString& text);
};

// The information box after the pages went into a PDF file for want of a printer.
QString PdfWrittenText(const QString& file);

// Whether a printer is installed (the system's printer list unless replaced by tests).
extern std::function<bool()> PrinterInstalled;

}  // namespace PrintOutput
