#include "platform/RowStore.h"

#include "platform/Db.h"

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

void RowStore::reserveRows(int rows) { mBlocks.reserve(size_t(rows) * columnCount() / kBlock + 1); }

void RowStore::beginRow()
{
    // Columns the last row left out stay Null.
    while (mRows > 0 && mFilled < columnCount())
        nextCell();
    mCellCount += size_t(columnCount());
    while (mBlocks.size() * kBlock < mCellCount)
        mBlocks.push_back(std::make_unique<Cell[]>(kBlock));  // every cell Null
    ++mRows;
    mFilled = 0;
}

RowStore::Cell* RowStore::nextCell()
{
    if (mRows == 0 || mFilled >= columnCount())
        return nullptr;
    return &cell(size_t(mRows - 1) * columnCount() + mFilled++);
}

void RowStore::appendNull() { nextCell(); }

void RowStore::appendInteger(qint64 v)
{
    if (Cell* c = nextCell()) {
        c->type = Type::Integer;
        c->integer = v;
    }
}

void RowStore::appendReal(double v)
{
    if (Cell* c = nextCell()) {
        c->type = Type::Real;
        c->real = v;
    }
}

void RowStore::appendUtf8(const char* text, qsizetype bytes)
{
    if (Cell* c = nextCell()) {
        c->type = Type::Text;
        c->offset = mTexts.size();
        c->length = qint32(bytes);
        mTexts.append(text, bytes);
    }
}

void RowStore::appendBlob(const QByteArray& bytes) { appendVariant(QVariant(bytes)); }

void RowStore::appendVariant(const QVariant& v)
{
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
            c->offset = mOthers.size();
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
    case Type::Integer: return QVariant(c.integer);
    case Type::Real: return QVariant(c.real);
    case Type::Other: return mOthers.at(c.offset);
    case Type::Text: break;
    }
    const QVariant text(QString::fromUtf8(mTexts.constData() + c.offset, c.length));
    return mDates.at(column) ? SqliteStoredDate(text) : text;
}

void RowStore::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= mRows || column < 0 || column >= columnCount())
        return;
    cell(size_t(row) * columnCount() + column) = Cell{};
    const int rows = mRows, filled = mFilled;
    // Appended as the cell of the row, the text at the end of the buffer.
    mRows = row + 1;
    mFilled = column;
    appendVariant(value);
    mRows = rows;
    mFilled = filled;
}

qsizetype RowStore::bytes() const
{
    qsizetype b = qsizetype(mBlocks.size() * kBlock * sizeof(Cell)) + mTexts.capacity();
    for (const QVariant& v : mOthers)
        b += qsizetype(sizeof(QVariant)) + (v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : 0);
    return b;
}

}  // namespace platform
