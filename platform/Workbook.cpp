/*
 * Holds a workbook's sheets in memory and answers for the cells of the current one. Read picks a
 * reader by the file's first bytes and takes over its sheets; after that the file is not needed.
 * Cells sit in a hash under a key made of row and column, with the highest used row and column
 * beside it, and code that changes cells has to keep those two right. The text and number forms
 * are worked out from the stored value at each call, while SortRows changes the cells in memory
 * only.
 */
#include "platform/Workbook.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

// An empty value is passed over, not stored, so it does not clear a cell set before and does not
// widen the sheet's extent.
void WorkbookSheet::set(int row, int col, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return;
    cells.insert(CellKey(row, col), value);
    lastRow = std::max(lastRow, row);
    lastCol = std::max(lastCol, col);
}

namespace workbook_detail {

void Fail(long number, const QString& path, const QString& what)
{
    throw Error(number, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), what));
}

// "1900-01-01 06:00:00" gives 2.25: two days after the epoch and a quarter of a day. "12:00:00"
// stands on the epoch itself and gives 0.5.
std::optional<double> SerialOfDateText(const QString& text)
{
    static const QDate epoch(1899, 12, 30);
    const QString t = text.trimmed();
    QDate date;
    QTime time(0, 0);
    if (t.size() == 8 && t.at(2) == QLatin1Char(':')) {
        time = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
        if (!time.isValid())
            return std::nullopt;
        date = epoch;
    } else {
        date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return std::nullopt;
        if (t.size() > 10) {
            const QChar sep = t.at(10);
            if (sep != QLatin1Char(' ') && sep != QLatin1Char('T'))
                return std::nullopt;
            // Eight characters are read, so what follows the seconds, such as a fraction, is
            // ignored. A time without seconds does not match and gives nothing.
            time = QTime::fromString(t.mid(11, 8), QStringLiteral("hh:mm:ss"));
            if (!time.isValid())
                return std::nullopt;
        }
    }
    return double(epoch.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace workbook_detail

void Workbook::Read(const QString& path)
{
    using workbook_detail::Fail;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        Fail(err::FileNotFound, path, QStringLiteral("file not found"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Fail(err::PermissionDenied, path, QStringLiteral("the file cannot be opened for reading"));
    const QByteArray head = f.read(8);
    f.close();

    static const QByteArray zipMagic("PK\x03\x04", 4);
    static const QByteArray cfbMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QVector<WorkbookSheet> sheets;
    // Any zip archive passes this test; whether it is a workbook is left to ReadXlsx. A file
    // shorter than the signatures matches neither and fails below.
    if (head.startsWith(zipMagic))
        sheets = workbook_detail::ReadXlsx(path);
    else if (head == cfbMagic)
        sheets = workbook_detail::ReadXls(path);
    else
        Fail(InvalidFileFormat, path, QStringLiteral("the file is not a workbook (.xls or .xlsx)"));
    if (sheets.isEmpty())
        Fail(InvalidFileFormat, path, QStringLiteral("the workbook holds no sheet"));

    // The members are set only after everything that can throw, so a failed Read leaves the
    // workbook held before, and its current sheet, as they were.
    mPath = path;
    mSheets = std::move(sheets);
    mCurrent = 0;
}

Workbook Workbook::FromFile(const QString& path)
{
    Workbook book;
    book.Read(path);
    return book;
}

QStringList Workbook::SheetNames() const
{
    QStringList names;
    for (const WorkbookSheet& s : mSheets)
        names.append(s.name);
    return names;
}

void Workbook::SetSheet(int sheet)
{
    if (sheet < 1 || sheet > mSheets.size())
        throw Error(err::SubscriptOutOfRange,
                    QStringLiteral("The workbook has no sheet %1 (it has %2).").arg(sheet).arg(mSheets.size()));
    mCurrent = sheet - 1;
}

const WorkbookSheet* Workbook::current() const { return mCurrent < mSheets.size() ? &mSheets[mCurrent] : nullptr; }

int Workbook::LastRow() const
{
    const WorkbookSheet* s = current();
    return s ? s->lastRow : 0;
}

int Workbook::LastCol() const
{
    const WorkbookSheet* s = current();
    return s ? s->lastCol : 0;
}

QVariant Workbook::Cell(int row, int col) const
{
    const WorkbookSheet* s = current();
    if (!s || row < 1 || col < 1)
        return QVariant();
    return s->cells.value(WorkbookSheet::CellKey(row, col));
}

QString Workbook::GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Whole numbers below 1e15 are written digit by digit; 1e15 itself goes to the general form
    // and reads "1e+15". Fifteen digits also hide binary remainders: 0.1 + 0.2 reads "0.3".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString Workbook::TextRC(int row, int col) const
{
    const QVariant v = Cell(row, col);
    switch (v.typeId()) {
    case QMetaType::Double: return GeneralNumberText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: return v.toString();
    }
}

double Workbook::NumberRC(int row, int col) const
{
    const QVariant v = Cell(row, col);
    switch (v.typeId()) {
    case QMetaType::Double: return v.toDouble();
    case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
    case QMetaType::QString: {
        bool ok = false;
        // The conversion follows the C locale whatever the user's settings: " 12.5 " gives 12.5,
        // but "12,5" is no number and gives 0.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default: return 0.0;
    }
}

namespace {

// Sort order of a cell's kind: numbers, texts, Booleans, empty cells.
int kindRank(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: return 0;
    case QMetaType::QString: return 1;
    case QMetaType::Bool: return 2;
    default: return 3;
    }
}

// Negative, zero or positive as a sorts before, with or after b. The kind decides first, so values
// are compared only within one kind; FALSE comes before TRUE, and two empty cells are equal.
int compareCells(const QVariant& a, const QVariant& b)
{
    const int ra = kindRank(a), rb = kindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case 1: return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case 2: return int(a.toBool()) - int(b.toBool());
    default: return 0;
    }
}

}  // namespace

// Copies the block and its key values, sorts a list of row indexes by the keys, and writes the
// copied rows back in that order. A block of a single row, or with its ends reversed, is left as
// it is.
void Workbook::SortRows(int row1, int col1, int row2, int col2, const QList<int>& keyColumns)
{
    if (mCurrent >= mSheets.size())
        return;
    if (row1 < 1 || col1 < 1 || row2 > MaxRows || col2 > MaxCols)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Sort block outside the sheet."));
    if (row2 <= row1 || col2 < col1)
        return;
    WorkbookSheet& sheet = mSheets[mCurrent];

    QList<int> keys;
    for (int k : keyColumns)
        if (k > 0)
            keys.append(k);

    const int rowCount = row2 - row1 + 1;
    const int colCount = col2 - col1 + 1;
    QVector<QVector<QVariant>> rows(rowCount);
    QVector<QVector<QVariant>> keyValues(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        rows[i].resize(colCount);
        for (int c = 0; c < colCount; ++c)
            rows[i][c] = sheet.cells.value(WorkbookSheet::CellKey(row1 + i, col1 + c));
        // Keys are read by sheet column, so a key may lie outside the block; it then decides the
        // order, but its own cells do not move.
        for (int k : keys)
            keyValues[i].append(sheet.cells.value(WorkbookSheet::CellKey(row1 + i, k)));
    }

    QVector<int> order(rowCount);
    std::iota(order.begin(), order.end(), 0);
    // The sort has to be stable for equal rows to keep their order; with no keys at all, nothing
    // moves. An order of 2, 0, 1 puts the block's third row first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < keys.size(); ++k) {
            const int c = compareCells(keyValues[a][k], keyValues[b][k]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });

    for (int i = 0; i < rowCount; ++i) {
        const QVector<QVariant>& src = rows[order[i]];
        for (int c = 0; c < colCount; ++c) {
            const qint64 key = WorkbookSheet::CellKey(row1 + i, col1 + c);
            // An empty cell must remove what the target held, or the value of the row that stood
            // there before would remain.
            if (src[c].isValid())
                sheet.cells.insert(key, src[c]);
            else
                sheet.cells.remove(key);
        }
    }
    // Rows with values may have moved up past empty ones, so the extent can shrink and is found
    // again from all the sheet's keys. Key 196613 is 3 * 65536 + 5, which is row 3, column 5.
    sheet.lastRow = sheet.lastCol = 0;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        sheet.lastRow = std::max(sheet.lastRow, int(it.key() / 65536));
        sheet.lastCol = std::max(sheet.lastCol, int(it.key() % 65536));
    }
}

}  // namespace platform
