#pragma once
// Rows of a query kept for a list or a long report: only the columns it reads, each value one
// small cell and the texts of all rows in a few large blocks (UTF-8, as the embedded kind stores
// them), instead of one heap list of variants per row. Values read back as Connection::Query gives
// them: whole numbers as qint64, reals as double, texts as QString, Null as a null text, the
// columns SQLite declares DATE or DATETIME as dates, a server driver's values as it gave them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

class RowStore {
public:
    RowStore() = default;
    // An empty store of these columns (names as the caller asks for them).
    explicit RowStore(QStringList names);

    int rowCount() const { return mRows; }
    int columnCount() const { return int(mNames.size()); }
    const QStringList& names() const { return mNames; }
    // The place of a column by name (without case); -1 when the store has no such column.
    int columnIndex(const QString& name) const;
    // A value; Null (an invalid QVariant) outside the rows or columns.
    QVariant value(int row, int column) const;
    // Replaces a value (the list shows a change it made itself).
    void setValue(int row, int column, const QVariant& value);

    // ---- filling (the database layer)
    // Whether a column's texts read back as dates.
    void setDateColumn(int column, bool date);
    void reserveRows(int rows);
    // Opens the next row (its values Null until appended); values are appended in column order.
    void beginRow();
    void appendNull();
    void appendInteger(qint64 v);
    void appendReal(double v);
    void appendUtf8(const char* text, qsizetype bytes);
    void appendBlob(const QByteArray& bytes);
    // Any value as Qt's drivers give it (one of a type other than qint64, double and text is kept
    // as it is).
    void appendVariant(const QVariant& v);
    // Memory the store holds (bytes), for tests and benchmarks.
    qsizetype bytes() const;

private:
    enum class Type : quint8 { Null, Integer, Real, Short, Text, Other };
    // One value in 16 bytes: a number, a text of up to 14 bytes itself, or where a longer text or
    // a value of another type is kept.
    struct Cell {
        static constexpr int kShort = 14;
        char bytes[kShort] = {};  // Integer, Real: the value; Short: the text; Text: block (high half
                                  // of 8 bytes) and start in it, then its length (4 bytes); Other:
                                  // index in mOthers
        quint8 length = 0;        // Short: bytes
        Type type = Type::Null;
        template <typename T> void put(T v, int at = 0) { std::memcpy(bytes + at, &v, sizeof v); }
        template <typename T> T get(int at = 0) const
        {
            T v;
            std::memcpy(&v, bytes + at, sizeof v);
            return v;
        }
    };
    static_assert(sizeof(Cell) == 16);
    Cell* nextCell();
    Cell& cell(size_t i) { return mBlocks[i / kBlock][i % kBlock]; }
    const Cell& cell(size_t i) const { return mBlocks[i / kBlock][i % kBlock]; }
    // Cells in blocks of a fixed size: a long result grows without copying the rows it has.
    static constexpr size_t kBlock = 4096;
    QStringList mNames;
    QVector<bool> mDates;
    std::vector<std::unique_ptr<Cell[]>> mBlocks;  // row after row
    size_t mCellCount = 0;
    // Texts in blocks of a fixed size as well (a text longer than a block has one of its own), so
    // that no text is copied again as the store grows.
    static constexpr qsizetype kTextBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> mTexts;
    qsizetype mTextBytes = 0;  // room of all text blocks
    int mOpenText = -1;        // the block short texts go to
    qsizetype mOpenUsed = 0;
    QList<QVariant> mOthers;  // values of other types, as given
    int mRows = 0;
    int mFilled = 0;  // cells of the open row appended
};

}  // namespace platform
