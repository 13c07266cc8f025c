#pragma once
// Printing the page model on a QPrinter: one job, high resolution, full page, pages from..to
// (numbered from 1, clamped to the document). A document without pages prints nothing.
// Copies and one job per page are the caller's loops. Failures throw platform::Error.
#include "platform/PageDocument.h"

class QPrinter;

namespace PrintOutput {

void print(const platform::PageDocument& doc, QPrinter& printer, int from, int to);

}  // namespace PrintOutput
