#pragma once
// Writing a workbook (.xlsx) with libxlsxwriter: built in a temporary file beside the target and
// renamed over it only when complete. Cells are given as texts; rows and columns count from 1.
// Failures throw platform::Error (70 for a file that cannot be written).
#include <QString>
#include <memory>

namespace reports {

class XlsxOut {
public:
    explicit XlsxOut(const QString& path);
    ~XlsxOut();
    XlsxOut(const XlsxOut&) = delete;
    XlsxOut& operator=(const XlsxOut&) = delete;

    // Adds a sheet (an empty name takes the default "SheetN") and makes it current.
    void addSheet(const QString& name = QString());
    void text(int row, int col, const QString& value);
    // A number cell.
    void number(int row, int col, double value);
    // A value as typed into a cell: a text that reads as a number, and reads back the same, is a
    // number cell; any other text (codes with leading zeros among them) stays a text cell.
    void typed(int row, int col, const QString& value);
    // Column width in 1/256 of a character, as the workbook control reads and sets it. The file
    // stores exactly this width (the writer's own conversion adds cell padding).
    void columnWidth(int col, int width256);
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace reports
