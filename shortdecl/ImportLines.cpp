#include "shortdecl/ImportLines.h"

#include "core/MyFuncFiles.h"
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "platform/Workbook.h"
#include "shortdecl/FormShortSupport.h"
#include "decl/HandOver.h"
#include "decl/ShortRecord.h"
#include "decl/ShortStore.h"
#include "decl/UnreadFigures.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

namespace shortdecl::ImportLines {
namespace {

namespace mb = platform::mb;
namespace ad = MyFunc::adType;

// The failure of lines refused because a send run holds their declaration (its description is
// what the user is told): the number the runtime gives two users changing one row at once.
constexpr long kHeldByRun = 3197;
using ImportWorkbook::Layout;

const QString kNew = QStringLiteral("New");

enum class Kind { Text, Number, Date };

Kind kindOf(const QString& column)
{
    static const QStringList numbers = {
        QStringLiteral("DECLINE"), QStringLiteral("QTY"),     QStringLiteral("DECL_QTY"), QStringLiteral("NUM_PACK"),
        QStringLiteral("WEIGHT"),  QStringLiteral("FOB_VF"),  QStringLiteral("FOB_VB"),   QStringLiteral("GROSSD_WGT"),
        QStringLiteral("QTY1"),    QStringLiteral("FOB1_VF"), QStringLiteral("FOB1_VB"),  QStringLiteral("EXCH"),
        QStringLiteral("WEIGHT1"), QStringLiteral("ITEM")};
    const QString c = column.toUpper();
    if (c == QLatin1String("INVDATE"))
        return Kind::Date;
    return numbers.contains(c) ? Kind::Number : Kind::Text;
}

// A line number as a bound value: whole numbers as integers.
QVariant keyValue(double n)
{
    if (n == double(qint64(n)))
        return QVariant::fromValue<qint64>(qint64(n));
    return n;
}

double num(const LineValues& v, const char* column) { return CellValue(v.value(QLatin1String(column))); }

QVariant dateOfText(const QString& text)
{
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s.*)?$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[\\sT].*)?$"));
    QDate d;
    if (const auto m = dayFirst.match(text); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m2 = yearFirst.match(text); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    return d.isValid() ? QVariant(d) : QVariant();
}

// A line number as a hash key.
double keyOf(const QVariant& v) { return CellValue(v); }

// The shipped figures of a line ComputeShipped works out (those 0 or empty before it).
QSet<QString> toWorkOut(const LineValues& v)
{
    QSet<QString> columns;
    for (const char* c : {"FOB_VF", "FOB_VB", "WEIGHT"})
        if (num(v, c) == 0)
            columns.insert(QLatin1String(c));
    return columns;
}

// Empties the figures of a line whose cells could not be read (`unread`), and the shipped figures
// ComputeShipped worked out (`workedOut`) from an emptied one: the quantity gives the foreign FOB
// value and the net weight, the foreign FOB value the baht one. Returns the figures emptied.
QSet<QString> EmptyUnread(LineValues& v, const QSet<QString>& workedOut, const QSet<QString>& unread)
{
    QSet<QString> all;
    static const QHash<QString, QStringList> worksOut = {
        {QStringLiteral("QTY"), {QStringLiteral("FOB_VF"), QStringLiteral("WEIGHT")}},
        {QStringLiteral("FOB_VF"), {QStringLiteral("FOB_VB")}}};
    QStringList emptied(unread.cbegin(), unread.cend());
    while (!emptied.isEmpty()) {
        const QString column = emptied.takeFirst();
        v.insert(column, QVariant());
        all.insert(column);
        for (const QString& from : worksOut.value(column))
            if (workedOut.contains(from) && !platform::IsNull(v.value(from)))
                emptied << from;
    }
    return all;
}

// One declaration's share of the run: what it reads once (the export declaration's lines and
// first invoices by line number, the record's stored lines) and the lines it will write.
class DeclarationLines {
public:
    DeclarationLines(platform::Connection& own, platform::Connection& exportDb, QString transno, QString exportRef,
                     QString decno, QString sheet)
        : mOwn(own), mTransno(std::move(transno)), mExportRef(std::move(exportRef)), mDecno(std::move(decno)),
          mSheet(std::move(sheet))
    {
        platform::Recordset d = exportDb.Query(
            QStringLiteral("select item,tar_cl,tar_st,fob_vf,fob_vb,invqty,exch_r,Weight from ddec where refno=?"),
            {mExportRef});
        for (; !d.IsEOF(); d.MoveNext()) {
            auto text = [&](const char* name) { return QVariant(MyFunc::dfStr(d.Field(QLatin1String(name)))); };
            auto number = [&](const char* name) { return MyFunc::dfNumber(d.Field(QLatin1String(name))); };
            mDeclared.insert(keyOf(d.Field(QStringLiteral("item"))),
                             LineValues{{QStringLiteral("TARCL"), text("tar_cl")},
                                        {QStringLiteral("TARST"), text("tar_st")},
                                        {QStringLiteral("FOB1_VF"), number("fob_vf")},
                                        {QStringLiteral("FOB1_VB"), number("fob_vb")},
                                        {QStringLiteral("QTY1"), number("invqty")},
                                        {QStringLiteral("EXCH"), number("exch_r")},
                                        {QStringLiteral("WEIGHT1"), number("Weight")}});
        }
        // The first invoice line of each line number, by invoice number and date.
        platform::Recordset inv = exportDb.Query(
            QStringLiteral("select decl,invno,invdate from inv_det where refno=? order by decl,invno,invdate"),
            {mExportRef});
        for (; !inv.IsEOF(); inv.MoveNext()) {
            const double decl = keyOf(inv.Field(QStringLiteral("decl")));
            if (!mInvoices.contains(decl))
                mInvoices.insert(decl, {inv.Field(QStringLiteral("invno")), inv.Field(QStringLiteral("invdate"))});
        }
        platform::Recordset stored = own.Query(QStringLiteral("select * from short_det where transno=?"), {mTransno});
        for (; !stored.IsEOF(); stored.MoveNext()) {
            LineValues v;
            for (const QString& c : LineColumnNames())
                v.insert(c, stored.Field(c));
            mStored.insert(keyOf(v.value(QStringLiteral("DECLINE"))), v);
        }
    }

    const QString& Transno() const { return mTransno; }
    const QString& ExportRef() const { return mExportRef; }

    // Takes the line of one data row: passed over (false) when the export declaration has no
    // line of the row's DECLINE. `cut` counts the texts cut to their column's width.
    bool Take(const platform::Workbook& book, const Layout& layout, int row, int& cut)
    {
        const double number = book.NumberRC(row, layout.decline);
        const auto declared = mDeclared.constFind(number);
        if (declared == mDeclared.constEnd())
            return false;
        const QVariant key = keyValue(number);
        const auto stored = mStored.constFind(number);
        const bool isNew = stored == mStored.constEnd();
        LineValues v = isNew ? LineValues() : *stored;
        const QStringList& names = LineColumnNames();
        QSet<QString> unread;
        for (int c = 0; c < names.size(); ++c) {
            const int col = MyFunc::FindExcelField(layout.header, names.at(c));
            if (col == 0)
                continue;
            std::optional<QVariant> value = CellForColumn(book, row, col, names.at(c));
            if (!value) {
                // A figure written as something that is no number: told, and the line's figure
                // is left empty rather than keeping a value the workbook replaced. (The declared
                // figures come from the export declaration whatever the workbook holds.)
                const QString text = book.TextRC(row, col);
                if (kindOf(names.at(c)) == Kind::Number && !text.trimmed().isEmpty()
                    && !declared->contains(names.at(c))) {
                    unread.insert(names.at(c));
                    mUnread.append({mSheet, row, col, names.at(c), text, number});
                }
                continue;
            }
            const int width = LineTextWidth(c);
            if (width > 0 && value->toString().size() > width) {
                *value = value->toString().left(width);
                ++cut;
            }
            v.insert(names.at(c), *value);
        }
        // The line is stored under the number it was looked up by.
        v.insert(QStringLiteral("DECLINE"), key);
        for (auto it = declared->constBegin(); it != declared->constEnd(); ++it)
            v.insert(it.key(), it.value());
        for (const QString& column : std::as_const(unread))
            v.insert(column, QVariant());
        const QSet<QString> workedOut = toWorkOut(v);
        ComputeShipped(v);
        Pending write{isNew, {}, EmptyUnread(v, workedOut, unread), {}};
        // A figure the line stored empty and now holds is no longer waited for.
        if (!isNew)
            for (const QString& c : UnreadFigures::Columns())
                if (platform::IsNull(stored->value(c)) && !platform::IsNull(v.value(c)))
                    write.filled.insert(c);
        const auto invoice = mInvoices.constFind(number);
        if (invoice != mInvoices.constEnd()) {
            v.insert(QStringLiteral("INVNO"), invoice->first);
            v.insert(QStringLiteral("INVDATE"), invoice->second);
        }
        mStored.insert(number, v);
        write.values = v;
        mWrites.append(write);
        return true;
    }

    // Writes the lines taken so far together (a transaction of their own, or a part of the
    // import's); returns how many. Throws platform::Error (nothing of them written).
    // The cells of the lines written that could not be read as numbers are added to `unread`.
    int Write(QVector<UnreadCell>& unread)
    {
        if (mWrites.isEmpty())
            return 0;
        const QStringList& names = LineColumnNames();
        QStringList sets;
        for (int c = 1; c < names.size(); ++c)
            sets.append(names.at(c) + QStringLiteral("=?"));
        const QString insertSql = QStringLiteral("insert into short_det (TRANSNO,") + names.join(QLatin1Char(','))
                                  + QStringLiteral(") values (")
                                  + QStringList(names.size() + 1, QStringLiteral("?")).join(QLatin1Char(','))
                                  + QLatin1Char(')');
        const QString updateSql = QStringLiteral("update short_det set ") + sets.join(QLatin1Char(','))
                                  + QStringLiteral(" where transno=? and decline=?");
        // A document waiting in the out folder goes back first: the VAN never takes the old figures.
        if (const QString refused = HandOver::WithdrawalText(mTransno, HandOver::Withdraw(mOwn, mTransno));
            !refused.isEmpty())
            throw platform::Error(kHeldByRun, refused);
        platform::Transaction tx(mOwn);
        // A declaration a send run holds keeps the lines it was handed over with.
        if (const std::optional<HandOver::Sender> sender = HandOver::HeldBy(mOwn, mTransno))
            throw platform::Error(kHeldByRun, HandOver::HeldText(mTransno, *sender));
        for (const Pending& p : mWrites) {
            MyFunc::RecordRow row;
            for (int c = 1; c < names.size(); ++c) {
                const Kind k = kindOf(names.at(c));
                row.append({names.at(c),
                            k == Kind::Number ? ad::Numeric
                            : k == Kind::Date ? ad::DBTimeStamp
                                              : ad::VarWChar,
                            p.values.value(names.at(c))});
            }
            MyFunc::ChkSpecialCode(row);
            QVariantList values;
            values.reserve(row.size() + 2);
            const QVariant decline = p.values.value(QStringLiteral("DECLINE"));
            if (p.isNew)
                values << mTransno << decline;
            for (const MyFunc::RecordField& f : row)
                values.append(f.value);
            if (!p.isNew)
                values << mTransno << decline;
            mOwn.Execute(p.isNew ? insertSql : updateSql, values);
            // The figures it could not read wait, named, until they are filled in.
            if (!p.unread.isEmpty() || !p.filled.isEmpty())
                UnreadFigures::Note(mOwn, mTransno, decline, p.unread, p.filled);
        }
        tx.Commit();
        const int written = int(mWrites.size());
        mWrites.clear();
        for (UnreadCell& cell : mUnread) {
            cell.transno = mTransno;
            cell.decno = mDecno;
        }
        unread += std::exchange(mUnread, {});
        return written;
    }
    QString Decno() const { return mDecno; }

private:
    struct Pending {
        bool isNew = true;
        LineValues values;
        QSet<QString> unread;  // figures left empty: their cells (or those they are worked out from) were no numbers
        QSet<QString> filled;  // figures the line stored empty and now holds
    };
    platform::Connection& mOwn;
    QString mTransno;
    QString mExportRef;
    QString mDecno;
    QString mSheet;
    QVector<UnreadCell> mUnread;  // of the lines taken and not yet written
    QHash<double, LineValues> mDeclared;
    QHash<double, std::pair<QVariant, QVariant>> mInvoices;
    QHash<double, LineValues> mStored;
    QList<Pending> mWrites;
};

// What a run took, and where the editor is to stand when it ends.
struct Progress {
    QString summary;
    bool writing = false;        // the writing pass began: the editor may have left its record
    QString before;              // Ref. No. of the record shown when the writing pass began ("New" unsaved)
    QString lastSaved;           // the last record the import saved, "" for none
    int records = 0;             // records saved by the import
    int lines = 0;               // lines taken
    QVector<UnreadCell> unread;  // figure cells of the lines written that are no numbers
    // What the import stored so far, declaration by declaration, for a stop part way to tell.
    struct Stored {
        QString transno;
        QString decno;
        bool saved = false;  // the import saved the record
        int lines = 0;       // lines written
    };
    QVector<Stored> stored;

    Stored& storedOf(const QString& transno, const QString& decno)
    {
        for (Stored& s : stored)
            if (s.transno == transno)
                return s;
        stored.append({transno, decno});
        return stored.last();
    }
    void written(DeclarationLines& declaration)
    {
        const QString transno = declaration.Transno();
        if (const int n = declaration.Write(unread); n > 0)
            storedOf(transno, declaration.Decno()).lines += n;
    }
};

// What the import had stored when a later write was refused ("" for nothing), one line a declaration.
QString storedText(const Progress& progress)
{
    QStringList lines;
    for (const Progress::Stored& s : progress.stored)
        lines << (s.saved ? QStringLiteral(u"บันทึกใบขนใหม่ %1 และรายการ %2 รายการ")
                          : QStringLiteral(u"บันทึกรายการ %2 รายการ ของ %1"))
                     .arg(ImportWorkbook::SummaryLine(s.transno, s.decno), QString::number(s.lines));
    return lines.join(FormShortSupport::kCrLf);
}

void addSummaryLine(QString& summary, const QString& line)
{
    if (!summary.isEmpty())
        summary += FormShortSupport::kCrLf;
    summary += line;
}

// Starts the record of a declaration number of a several-declaration file. A number whose record
// was not saved (its export declaration refused, or the save failed) is named in the summary as
// not taken. False when the save was refused because a later program updated the database (the
// save told it): the import stops there.
bool startDeclaration(Editor& ed, platform::Connection& exportDb, const platform::Workbook& book, const Layout& layout,
                      int row, const QString& decno, Progress& progress)
{
    ed.SetChanged(false);
    ed.NewRecord();
    ed.SetDecno(decno);
    ed.SetTransno(kNew);
    ed.SetRefno(QString());
    const platform::Recordset hdr =
        exportDb.Query(QStringLiteral("select refno,cmcode from hdec where dec_no=?"), {decno});
    if (!hdr.IsEOF())
        ed.SetRefno(MyFunc::dfStr(hdr.Field(QStringLiteral("refno"))));
    if (ed.GetExpData()) {
        ed.SetHeaderTotals(ImportWorkbook::TotalsOfRow(book, layout, row));
        ed.SetChanged(true);
        ed.SaveRecord();
    }
    const bool saved = !ed.Transno().isEmpty() && ed.Transno() != kNew;
    if (saved) {
        progress.lastSaved = ed.Transno();
        ++progress.records;
        progress.storedOf(ed.Transno(), decno).saved = true;
    } else if (core::NewerStructure()) {
        return false;
    }
    addSummaryLine(progress.summary, ImportWorkbook::SummaryLine(ed.Transno(), decno)
                                         + (saved ? QString() : ImportWorkbook::NotTakenMark()));
    ed.ShowTransno(ed.Transno());
    return true;
}

// How a run ended: every file gets one message that says so.
enum class Outcome { Done, Refused, NoData };

bool keep(std::optional<platform::Transaction>& whole, Progress& progress);
void tellTotals(const ShortStore::HeldTotalsWarnings& held);
void tellUnread(const QVector<UnreadCell>& unread);
bool writeRows(Editor& ed, const platform::Workbook& book, const Layout& layout, const QVector<int>& order,
               const QString& path, QString& curDecno, Progress& progress);

// The run from the header index on; returns at the first refusal (its message shown). Throws
// platform::Error.
Outcome run(Editor& ed, platform::Workbook& book, const QString& path, Progress& progress)
{
    platform::Connection& own = FormShortSupport::OwnConn();
    book.SetSheet(1);
    const Layout layout = ImportWorkbook::ReadLayout(book, own.Columns(QStringLiteral("short_det")));

    const ImportWorkbook::Check check = ImportWorkbook::CheckFile(book, layout, path, own);
    if (check.kind == ImportWorkbook::Check::NoData)
        return Outcome::NoData;
    if (check.kind != ImportWorkbook::Check::Ok) {
        platform::MsgBox(check.message, mb::OKOnly | mb::Critical);
        return Outcome::Refused;
    }
    // A number no column can hold refuses the file before anything is written.
    for (int row = 2; row <= check.lastRow; ++row) {
        for (const MyFunc::ExcelField& f : layout.header) {
            if (kindOf(f.name) != Kind::Number)
                continue;
            const std::optional<QVariant> v = CellForColumn(book, row, f.column, f.name);
            if (v && !NumberFits(v->toDouble())) {
                platform::MsgBox(TooLargeText(path, row, f.name), mb::OKOnly | mb::Critical);
                return Outcome::Refused;
            }
        }
    }
    const QVector<int> order = ImportWorkbook::RowOrder(book, layout, check.lastRow);

    if (ed.Changed() && !ed.SaveRecord())
        return Outcome::Refused;
    if (!layout.several()) {
        if (ed.ExportRef().isEmpty() || ed.DecnoText().isEmpty()) {
            platform::MsgBox(ImportWorkbook::NeedDecnoText(), mb::OKOnly | mb::Critical);
            return Outcome::Refused;
        }
        if (ed.Transno().isEmpty() || ed.Transno() == kNew) {
            platform::MsgBox(ImportWorkbook::NoRefNoText(), mb::OKOnly | mb::Information);
            return Outcome::Refused;
        }
    }

    QString curDecno = ed.DecnoText();
    progress.writing = true;
    progress.before = ed.Transno();
    if (!layout.several())
        progress.summary = ImportWorkbook::SummaryLine(ed.Transno(), ed.DecnoText());
    // The import is one user action and one durable commit: the records it saves and the lines
    // it writes go into one transaction of the own database. Each save and each declaration's
    // lines are a part of it (a savepoint) that a failure takes back alone, so that what was
    // stored before a failure stays, as it would one declaration after the other.
    // What the saves tell meanwhile (a warning about a record's totals, a refusal) is shown once the
    // import's transaction is over: a box on screen inside it would hold the own database, and what
    // another window saved while it shows would be part of the import.
    // A record saved here has no lines yet: its totals are compared once its lines are stored.
    platform::DeferredMessages told;
    ShortStore::HeldTotalsWarnings held;
    std::optional<platform::Transaction> whole;
    if (own.HasSavepoints() && !own.InTransaction())
        whole.emplace(own);
    bool complete = true;
    try {
        complete = writeRows(ed, book, layout, order, path, curDecno, progress);
    } catch (const platform::Error&) {
        keep(whole, progress);
        tellTotals(held);
        tellUnread(progress.unread);
        told.Show();
        throw;
    }
    const bool kept = keep(whole, progress);
    tellTotals(held);
    tellUnread(progress.unread);
    told.Show();
    if (!kept)
        throw platform::Error(platform::err::DbGenericError, QStringLiteral("The import could not be stored."));
    // Stopped by a refused save (told): what was stored before stays.
    if (!complete)
        return Outcome::Refused;
    ed.ShowLines();
    return Outcome::Done;
}

// The totals warning of the records the import saved, against what is stored of them now.
void tellTotals(const ShortStore::HeldTotalsWarnings& held)
{
    try {
        if (const QString text = TotalsWarningText(held.Compare()); !text.isEmpty())
            platform::MsgBox(text, mb::OKOnly);
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(QStringLiteral("(Form) frmShort::Sub GetFile"), e, 10000);
    }
}

// The figure cells of the stored lines that could not be read as numbers.
void tellUnread(const QVector<UnreadCell>& unread)
{
    if (const QString text = UnreadCellsText(unread); !text.isEmpty())
        platform::MsgBox(text, mb::OKOnly | mb::Exclamation);
}

// Stores the import's transaction (what it holds); false when the commit failed and nothing of
// the import was stored: no record saved by the import is left to stand on.
bool keep(std::optional<platform::Transaction>& whole, Progress& progress)
{
    if (!whole)
        return true;
    try {
        whole->Commit();
        return true;
    } catch (const platform::Error&) {
        whole.reset();  // rolled back
    }
    progress.lastSaved.clear();
    progress.records = 0;
    progress.lines = 0;
    progress.unread.clear();
    progress.stored.clear();
    return false;
}

// The writing pass: every data row in order, a new record per declaration number of a
// several-declaration file. False when it stopped at a refused save. Throws platform::Error.
bool writeRows(Editor& ed, const platform::Workbook& book, const Layout& layout, const QVector<int>& order,
               const QString& path, QString& curDecno, Progress& progress)
{
    platform::Connection& own = FormShortSupport::OwnConn();
    platform::Connection& exportDb = FormShortSupport::ExportConn();
    int cut = 0;
    std::optional<DeclarationLines> lines;
    for (int i = 0; i < order.size(); ++i) {
        const int row = order.at(i);
        ed.ShowProgress(ImportWorkbook::ProgressText(path, i + 2));
        if (layout.several()) {
            const QString decno = ImportWorkbook::DecnoOf(book, layout, row);
            if (decno != curDecno) {
                if (lines)
                    progress.written(*lines);
                curDecno = decno;
                if (!startDeclaration(ed, exportDb, book, layout, row, decno, progress))
                    return false;
            }
        }
        if (ed.Transno() == kNew)
            continue;
        if (!lines || lines->Transno() != ed.Transno() || lines->ExportRef() != ed.ExportRef()) {
            if (lines)
                progress.written(*lines);
            lines.emplace(own, exportDb, ed.Transno(), ed.ExportRef(), ed.DecnoText(),
                          book.SheetNames().value(book.Sheet() - 1));
        }
        if (lines->Take(book, layout, row, cut))
            ++progress.lines;
    }
    if (lines)
        progress.written(*lines);
    if (cut > 0)
        addSummaryLine(progress.summary, ImportWorkbook::CutTextsLine(cut));
    return true;
}

}  // namespace

QString TotalsWarningText(const QVector<ShortStore::HeldTotalsWarnings::Warning>& warnings)
{
    if (warnings.isEmpty())
        return QString();
    QStringList lines{QStringLiteral(u"คำเตือน: ยอดรวมที่หน้า header ไม่เท่ากับยอดรวมจากรายการที่บันทึกไว้")};
    for (const ShortStore::HeldTotalsWarnings::Warning& w : warnings) {
        lines << ImportWorkbook::SummaryLine(w.transno, w.decno);
        for (const QString& line : w.lines)
            lines << QStringLiteral("    ") + line;
    }
    lines << (warnings.size() == 1 ? QStringLiteral(u"โปรดเปิดใบขนนี้ ตรวจยอดรวมหรือรายการ แก้ให้ตรงกันแล้วบันทึก")
                                   : QStringLiteral(u"โปรดเปิดใบขนเหล่านี้ ตรวจยอดรวมหรือรายการ แก้ให้ตรงกันแล้วบันทึก"));
    return lines.join(FormShortSupport::kCrLf);
}

namespace {
// The letters of a sheet column (1 "A", 27 "AA").
QString columnLetters(int col)
{
    QString letters;
    for (; col > 0; col = (col - 1) / 26)
        letters.prepend(QChar(u'A' + (col - 1) % 26));
    return letters;
}
}  // namespace

QString UnreadCellsText(const QVector<UnreadCell>& unread)
{
    if (unread.isEmpty())
        return QString();
    QStringList lines{QStringLiteral(u"คำเตือน: ตัวเลขใน Excel file ช่องต่อไปนี้อ่านเป็นตัวเลขไม่ได้ "
                                     u"ช่องนั้นของรายการจึงถูกบันทึกเป็นค่าว่าง (ตัวเลขที่คำนวณจากช่องนั้นก็ว่างด้วย)")};
    // Declarations in the order they were written, each with its cells in the workbook's order.
    QStringList order;
    QHash<QString, QVector<const UnreadCell*>> byDeclaration;
    for (const UnreadCell& c : unread) {
        if (!byDeclaration.contains(c.transno))
            order << c.transno;
        byDeclaration[c.transno].append(&c);
    }
    constexpr int kMostCells = 500;  // a long list stays readable: the rest is counted
    int shown = 0;
    for (const QString& transno : std::as_const(order)) {
        QVector<const UnreadCell*> cells = byDeclaration.value(transno);
        std::stable_sort(cells.begin(), cells.end(), [](const UnreadCell* a, const UnreadCell* b) {
            return std::pair(a->row, a->col) < std::pair(b->row, b->col);
        });
        lines << ImportWorkbook::SummaryLine(transno, cells.first()->decno);
        QList<qint64> declines;
        for (const UnreadCell* c : cells) {
            if (!declines.contains(qint64(c->decline)))
                declines << qint64(c->decline);
            if (shown++ >= kMostCells)
                continue;
            lines << QStringLiteral(u"    Sheet : %1 แถว %2 คอลัมน์ %3 (%4) : \"%5\" รายการที่ %6")
                         .arg(c->sheet, QString::number(c->row), columnLetters(c->col), c->column, c->text,
                              QString::number(qint64(c->decline)));
        }
        std::sort(declines.begin(), declines.end());
        QStringList numbers;
        for (qint64 d : std::as_const(declines))
            numbers << QString::number(d);
        lines << QStringLiteral(u"    รายการที่ต้องแก้ไข : ") + numbers.join(QStringLiteral(", "));
    }
    if (shown > kMostCells)
        lines << QStringLiteral(u"... และอีก %1 ช่อง").arg(shown - kMostCells);
    lines << QStringLiteral(u"โปรดแก้ตัวเลขใน Excel file แล้วรับข้อมูลอีกครั้ง หรือเปิดใบขนที่ระบุ "
                            u"ใส่ตัวเลขของรายการเหล่านั้นแล้วบันทึก ใบขนที่ยังมีตัวเลขว่างจะไม่ถูกส่งไปกรมศุลฯ");
    return lines.join(FormShortSupport::kCrLf);
}

bool NumberFits(double value) { return std::isfinite(value) && std::fabs(value) < kLargestNumber; }

QString TooLargeText(const QString& path, int row, const QString& column)
{
    return QStringLiteral("File : ") + path + QStringLiteral(" Row : ") + QString::number(row) + QStringLiteral(u" ค่า ")
           + column + QStringLiteral(u" เกินกว่าที่เก็บได้ ไม่มีการรับข้อมูล");
}

QString TooManyRowsText(const QString& path)
{
    return QStringLiteral("File : ") + path + QStringLiteral(u" มีข้อมูลเกิน ")
           + QString::number(ImportWorkbook::kLastRowLimit) + QStringLiteral(u" แถว ไม่มีการรับข้อมูล");
}

QString NoDataText(const QString& path)
{
    return QStringLiteral(u"ไม่พบรายการที่จะรับข้อมูล (ตั้งแต่แถวที่ 2) ใน File : ") + path;
}

std::optional<QVariant> CellForColumn(const platform::Workbook& book, int row, int col, const QString& column)
{
    const QString text = book.TextRC(row, col);
    switch (kindOf(column)) {
    case Kind::Text: return QVariant(text);
    case Kind::Number: {
        QString t = text.trimmed();
        // A comma only as a thousands separator: "1,234.5", not "1,5" or "12,34".
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
        if (t.contains(u',')) {
            if (!grouped.match(t).hasMatch())
                return std::nullopt;
            t.remove(u',');
        }
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (t.isEmpty() || !ok || !std::isfinite(d))
            return std::nullopt;
        return QVariant(d);
    }
    case Kind::Date: {
        const QVariant cell = book.Cell(row, col);
        if (cell.typeId() == QMetaType::Double) {
            const double serial = cell.toDouble();
            if (!(serial >= 1 && serial < 2958466))  // 1 January 1900 to 31 December 9999
                return std::nullopt;
            return QVariant(QDate(1899, 12, 30).addDays(qint64(std::floor(serial))));
        }
        const QVariant d = dateOfText(text.trimmed());
        if (platform::IsNull(d))
            return std::nullopt;
        return d;
    }
    }
    return std::nullopt;
}

void ComputeShipped(LineValues& v)
{
    const QString FOB_VF = QStringLiteral("FOB_VF"), FOB_VB = QStringLiteral("FOB_VB"),
                  WEIGHT = QStringLiteral("WEIGHT");
    if (num(v, "FOB_VF") == 0) {
        if (num(v, "QTY1") == num(v, "QTY") && num(v, "FOB1_VF") != 0)
            v[FOB_VF] = v.value(QStringLiteral("FOB1_VF"));
        else if (num(v, "QTY1") != 0 && num(v, "FOB1_VF") != 0 && num(v, "QTY") != 0)
            v[FOB_VF] = MyFunc::SRound(num(v, "FOB1_VF") / num(v, "QTY1") * num(v, "QTY"), 2);
        else
            v[FOB_VF] = 0.0;
    }
    if (num(v, "FOB_VB") == 0) {
        if (num(v, "QTY1") == num(v, "QTY") && num(v, "FOB1_VB") != 0 && num(v, "FOB1_VF") == num(v, "FOB_VF"))
            v[FOB_VB] = v.value(QStringLiteral("FOB1_VB"));
        else
            v[FOB_VB] = MyFunc::SRound(num(v, "FOB_VF") * num(v, "EXCH"), 2);
    } else if (num(v, "FOB_VF") == 0 && num(v, "EXCH") != 0) {
        v[FOB_VF] = MyFunc::SRound(num(v, "FOB_VB") / num(v, "EXCH"), 2);
    }
    if (num(v, "QTY1") == num(v, "QTY") && platform::IsNull(v.value(WEIGHT)))
        v[WEIGHT] = v.value(QStringLiteral("WEIGHT1"));
    if (num(v, "WEIGHT") == 0 && num(v, "WEIGHT1") != 0 && num(v, "QTY1") != 0)
        v[WEIGHT] = MyFunc::SRound(num(v, "WEIGHT1") / num(v, "QTY1") * num(v, "QTY"), 3);
}

QString GetFile(Editor& ed, const QString& path)
{
    if (path.isEmpty())
        return QString();
    if (core::RefuseNewerStructure())
        return QString();
    ed.SetBusy(true);
    Progress progress;
    platform::Workbook book;
    bool readable = true;
    try {
        book.Read(path);
    } catch (const platform::Error&) {
        readable = false;
        platform::MsgBox(ImportWorkbook::FormatText(path), mb::OKOnly);
    }
    // One message per import says how it ended: the refusal or failure, the completion, or that
    // nothing was taken.
    Outcome outcome = Outcome::Refused;
    QString failure;
    bool refused = false;  // by a later program's structure: told as a refusal, not as a fault
    if (readable) {
        // A write refused part way (a later program updated the database, on a kind where each
        // record is stored on its own) tells what the import had stored before it.
        const core::RefusalStops stops([&progress] { return storedText(progress); });
        try {
            outcome = run(ed, book, path, progress);
        } catch (const platform::Error& e) {
            refused = e.number() == platform::err::NewerStructure;
            failure = e.number() == platform::err::Overflow         ? TooManyRowsText(path)
                      : e.number() == kHeldByRun                    ? e.description()
                      : e.number() == platform::err::NewerStructure ? core::RefusedText(e.description())
                                                                    : ImportWorkbook::ErrorFileText(path);
        }
    }
    // The editor ends on the last record the import saved, or on the record it showed before; never
    // on a record the import began and could not save.
    if (progress.writing) {
        const QString target = progress.lastSaved.isEmpty() ? progress.before : progress.lastSaved;
        const bool unsaved = target.isEmpty() || target == kNew;
        if (!failure.isEmpty() || unsaved || ed.Transno() != target || ed.Changed())
            ed.ShowStored(target);
    }
    ed.HideProgress();
    ed.SetBusy(false);
    if (!failure.isEmpty())
        platform::MsgBox(failure, mb::OKOnly | (refused ? mb::Exclamation : mb::Critical));
    else if (outcome == Outcome::NoData)
        platform::MsgBox(NoDataText(path), mb::OKOnly | mb::Exclamation);
    else if (outcome == Outcome::Done && progress.records == 0 && progress.lines == 0)
        platform::MsgBox(ImportWorkbook::NothingTakenText(progress.summary), mb::OKOnly | mb::Exclamation);
    else if (outcome == Outcome::Done)
        platform::MsgBox(ImportWorkbook::CompletionText(progress.summary), mb::OKOnly);
    return progress.summary;
}

}  // namespace shortdecl::ImportLines
