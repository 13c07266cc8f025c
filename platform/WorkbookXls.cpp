// Reader of BIFF workbooks (.xls) through freexl. freexl gives dates and times as texts; they
// become day numbers here, as in the .xlsx reader.
#include "platform/Workbook.h"

#include <QFile>
#include <freexl.h>

namespace platform::workbook_detail {
namespace {

// The text goes in brackets inside the caller's message, so it is a bare phrase. Several codes
// share one phrase; a code with no phrase of its own keeps its number.
QString freexlMessage(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("not enough memory to read it");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return QStringLiteral("the file is damaged");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("the file holds no workbook");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER: return QStringLiteral("its texts cannot be decoded");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("the file is malformed");
    default: return QStringLiteral("error %1 while reading it").arg(code);
    }
}

// Owns the freexl handle for the length of one read, so that each Fail() in ReadXls still closes
// the workbook.
class XlsHandle {
public:
    explicit XlsHandle(const QString& path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &mHandle);
        if (rc != FREEXL_OK) {
            // A failed open can leave a handle behind. The destructor does not run for an object
            // whose constructor throws, so the handle is closed here.
            if (mHandle)
                freexl_close(mHandle);
            mHandle = nullptr;
            // freexl gives FREEXL_FILE_NOT_FOUND for a file it cannot open as well as for a
            // missing one; other codes speak of the content.
            Fail(rc == FREEXL_FILE_NOT_FOUND ? err::PermissionDenied : Workbook::InvalidFileFormat, path,
                 QStringLiteral("not a readable .xls workbook (%1)").arg(freexlMessage(rc)));
        }
    }
    ~XlsHandle()
    {
        if (mHandle)
            freexl_close(mHandle);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return mHandle; }

private:
    const void* mHandle = nullptr;
};

// Integers and doubles both come out as double, so a number has one type whichever way the file
// stores it. Empty texts and other cell types give an invalid QVariant.
QVariant valueOf(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT: return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        const auto serial = SerialOfDateText(text);
        // A text that SerialOfDateText cannot turn into a day number is kept as text, so the cell
        // is not lost.
        return serial ? QVariant(*serial) : QVariant(text);
    }
    default: return QVariant();
    }
}

}  // namespace

QVector<WorkbookSheet> ReadXls(const QString& path)
{
    const XlsHandle xls(path);

    unsigned int info = 0;
    // A failure of this query is passed over; the sheet count below reports a workbook that cannot
    // be read.
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        Fail(Workbook::InvalidFileFormat, path, QStringLiteral("the workbook is protected by a password"));
    unsigned int sheetCount = 0;
    int rc = freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    if (rc != FREEXL_OK)
        Fail(Workbook::InvalidFileFormat, path,
             QStringLiteral("not a readable .xls workbook (%1)").arg(freexlMessage(rc)));

    QVector<WorkbookSheet> sheets;
    // freexl takes the sheet index as unsigned short. Without the second bound, index 65536 would
    // wrap to 0 and read the first sheet again.
    for (unsigned int s = 0; s < sheetCount && s <= 0xFFFF; ++s) {
        WorkbookSheet sheet;
        const char* name = nullptr;
        // A sheet whose name cannot be read is still read and keeps its place.
        if (freexl_get_worksheet_name(xls.get(), (unsigned short)s, &name) == FREEXL_OK && name)
            sheet.name = QString::fromUtf8(name);
        // The dimensions and the cell values below are those of the active sheet, so this
        // selection must come first.
        rc = freexl_select_active_worksheet(xls.get(), (unsigned short)s);
        if (rc != FREEXL_OK)
            Fail(Workbook::InvalidFileFormat, path,
                 QStringLiteral("not a readable .xls workbook (%1)").arg(freexlMessage(rc)));
        unsigned int rows = 0;
        unsigned short cols = 0;
        rc = freexl_worksheet_dimensions(xls.get(), &rows, &cols);
        if (rc != FREEXL_OK)
            Fail(Workbook::InvalidFileFormat, path,
                 QStringLiteral("not a readable .xls workbook (%1)").arg(freexlMessage(rc)));
        // Checked before the loops, so that no cell outside the workbook's limits reaches
        // sheet.set().
        if (rows > unsigned(Workbook::MaxRows) || cols > Workbook::MaxCols)
            Fail(Workbook::InvalidFileFormat, path, QStringLiteral("a sheet is larger than a workbook can be"));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                rc = freexl_get_cell_value(xls.get(), r, c, &cell);
                if (rc != FREEXL_OK)
                    Fail(Workbook::InvalidFileFormat, path,
                         QStringLiteral("not a readable .xls workbook (%1)").arg(freexlMessage(rc)));
                // freexl counts rows and columns from 0, the sheet from 1: r = 0, c = 2 is stored
                // at row 1, column 3.
                sheet.set(int(r) + 1, int(c) + 1, valueOf(cell));
            }
        }
        sheets.append(std::move(sheet));
    }
    return sheets;
}

}  // namespace platform::workbook_detail
