/*
 * Stores a query's values as fixed-size cells numbered row by row, with long texts and unusual
 * types kept aside and reached through the cell. Filling runs beginRow(), then one append per
 * column; each append takes its cell from nextCell(), which moves the fill position on. value()
 * reverses the encoding by the cell's type, and setValue() reuses the append path by moving the
 * fill position for a moment.
 */
#include "platform/RowStore.h"

#include "platform/Db.h"

#include <cstring>

namespace platform {

RowStore::RowStore(QStringList names) : mNames(std::move(names)), mDates(mNames.size(), false) {}

int RowStore::columnIndex(const QString& name) const
{
    for (int i = 0; i < mNames.size(); ++i)
        if (mNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RowStore::setDateColumn(int column, bool date)
{
    if (column >= 0 && column < mDates.size())
        mDates[column] = date;
}

// Reserves block pointers only: 1000 rows of 10 columns give 10000 / 4096 + 1 = 3. The cells are
// still allocated by beginRow().
void RowStore::reserveRows(int rows) { mBlocks.reserve(size_t(rows) * columnCount() / kBlock + 1); }

void RowStore::beginRow()
{
    // Columns the last row left out stay Null.
    while (mRows > 0 && mFilled < columnCount())
        nextCell();
    // A row may straddle two blocks: with 10 columns, row 409 takes cells 4090 to 4099, and the
    // second block starts at 4096.
    mCellCount += size_t(columnCount());
    while (mBlocks.size() * kBlock < mCellCount)
        mBlocks.push_back(std::make_unique<Cell[]>(kBlock));  // every cell Null
    ++mRows;
    mFilled = 0;
}

RowStore::Cell* RowStore::nextCell()
{
    // Before the first row, or once the row is full, there is no cell, and the append drops its
    // value.
    if (mRows == 0 || mFilled >= columnCount())
        return nullptr;
    return &cell(size_t(mRows - 1) * columnCount() + mFilled++);
}

void RowStore::appendNull() { nextCell(); }

void RowStore::appendInteger(qint64 v)
{
    if (Cell* c = nextCell()) {
        c->type = Type::Integer;
        c->put(v);
    }
}

void RowStore::appendReal(double v)
{
    if (Cell* c = nextCell()) {
        c->type = Type::Real;
        c->put(v);
    }
}

void RowStore::appendUtf8(const char* text, qsizetype bytes)
{
    Cell* c = nextCell();
    if (!c)
        return;
    if (bytes <= Cell::kShort) {
        c->type = Type::Short;
        c->length = quint8(bytes);
        if (bytes > 0)
            std::memcpy(c->bytes, text, size_t(bytes));
        return;
    }
    c->type = Type::Text;
    // Bytes 8 to 11 hold the length; bytes 0 to 7 are filled below with the text's place.
    c->put(qint32(bytes), 8);
    // A text over 16384 bytes gets a block of its own, starting at 0. The open block stays open,
    // so later short texts still use its room.
    if (bytes > kTextBlock / 4) {
        mTexts.push_back(std::make_unique_for_overwrite<char[]>(size_t(bytes)));
        mTextBytes += bytes;
        c->put(qint64(mTexts.size() - 1) << 32);
        std::memcpy(mTexts.back().get(), text, size_t(bytes));
        return;
    }
    // The rest of the old block stays unused, always less than the text that did not fit.
    if (mOpenText < 0 || mOpenUsed + bytes > kTextBlock) {
        mTexts.push_back(std::make_unique_for_overwrite<char[]>(size_t(kTextBlock)));
        mTextBytes += kTextBlock;
        mOpenText = int(mTexts.size() - 1);
        mOpenUsed = 0;
    }
    // Block 2, start 100 is stored as (2 << 32) | 100; value() gets them back with the shift and
    // the mask.
    c->put((qint64(mOpenText) << 32) | mOpenUsed);
    std::memcpy(mTexts[size_t(mOpenText)].get() + mOpenUsed, text, size_t(bytes));
    mOpenUsed += bytes;
}

void RowStore::appendBlob(const QByteArray& bytes) { appendVariant(QVariant(bytes)); }

void RowStore::appendVariant(const QVariant& v)
{
    // A typed null, such as a null QString, becomes a Null cell too. An int is not a LongLong, so
    // it goes to mOthers and reads back as an int.
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType: appendNull(); return;
    case QMetaType::LongLong: appendInteger(v.toLongLong()); return;
    case QMetaType::Double: appendReal(v.toDouble()); return;
    case QMetaType::QString: {
        const QByteArray t = v.toString().toUtf8();
        appendUtf8(t.constData(), t.size());
        return;
    }
    default:
        // Any other value (a driver's date, a blob) is kept as it is.
        if (Cell* c = nextCell()) {
            c->type = Type::Other;
            c->put(qint64(mOthers.size()));
            mOthers << v;
        }
    }
}

QVariant RowStore::value(int row, int column) const
{
    if (row < 0 || row >= mRows || column < 0 || column >= columnCount())
        return QVariant();
    const Cell& c = cell(size_t(row) * columnCount() + column);
    switch (c.type) {
    case Type::Null: return QVariant(QMetaType::fromType<QString>());
    case Type::Integer: return QVariant(c.get<qint64>());
    case Type::Real: return QVariant(c.get<double>());
    case Type::Other: return mOthers.at(c.get<qint64>());
    case Type::Short:
    case Type::Text: break;
    }
    QVariant text;
    if (c.type == Type::Short) {
        text = QString::fromUtf8(c.bytes, c.length);
    } else {
        const qint64 at = c.get<qint64>();
        text = QString::fromUtf8(mTexts[size_t(at >> 32)].get() + (at & 0xffffffff), c.get<qint32>(8));
    }
    // Only texts reach this line; a number in a date column has already been returned as a number.
    return mDates.at(column) ? SqliteStoredDate(text) : text;
}

void RowStore::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= mRows || column < 0 || column >= columnCount())
        return;
    // Cleared first because appendNull() writes nothing. A long text or other value replaced here
    // keeps its room in the store, so bytes() does not shrink.
    cell(size_t(row) * columnCount() + column) = Cell{};
    const int rows = mRows, filled = mFilled;
    // Appended as the cell of the row (a text goes to the open block).
    mRows = row + 1;
    // For row 2, column 1, mRows is 3 and mFilled 1, so nextCell() picks cell 2 * columns + 1.
    // Both counters must be put back, or the next append would land here.
    mFilled = column;
    appendVariant(value);
    mRows = rows;
    mFilled = filled;
}

qsizetype RowStore::bytes() const
{
    // Counts whole blocks, filled or not.
    qsizetype b = qsizetype(mBlocks.size() * kBlock * sizeof(Cell)) + mTextBytes;
    for (const QVariant& v : mOthers)
        b += qsizetype(sizeof(QVariant)) + (v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : 0);
    return b;
}

}  // namespace platform
