/*
 * Carries out the user's actions in the print window: option switches, font sizes, paper, the free
 * texts placed on pages, and the choice of pages to print. An option is stored first and taken
 * into w.opt afterwards, so a failed write leaves w.opt unchanged. Front and back texts share one
 * set of edit functions through TextSet; each edit changes the table in a transaction and then
 * reads the window's rows again. The hit functions return an index into those rows, which the edit
 * functions take. The page choice functions only compute lists.
 */
#include "decprint/PrintWindowActions.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/DecPrintSession.h"
#include "decprint/DeclarationCompose.h"
#include "decprint/Placement.h"
#include "decprint/PrintSettings.h"
#include "platform/PageCanvas.h"
#include "platform/PageLength.h"
#include "platform/UserSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace decprint {
namespace {

// "No current record": the row a change was meant for is not there.
constexpr long kNoCurrentRecord = 3021;

// The table of the texts: which one, and whether it keeps a status column.
struct TextTable {
    // Goes into the SQL through arg, because a marker cannot stand for a table name; it therefore
    // has to be a fixed name like those in kFront and kBack.
    QString name;
    bool status;
};

// A text is found by its own values, in the marker order of rowKey. Positions are compared
// exactly, so they have to be passed as they were read, not rounded.
QString whereRow() { return QStringLiteral(" where refno=? and page_no=? and posx=? and posy=? and txt=?"); }

QVariantList rowKey(const QVariant& refno, const PlacedText& t) { return {refno, t.page_no, t.posx, t.posy, t.txt}; }

void insertRow(platform::Connection& conn, const TextTable& table, const QVariant& refno, const PlacedText& t)
{
    if (table.status)
        conn.Execute(
            QStringLiteral("insert into %1 (refno,page_no,posx,posy,txt,status) values (?,?,?,?,?,?)").arg(table.name),
            {refno, t.page_no, t.posx, t.posy, t.txt, t.status});
    else
        conn.Execute(QStringLiteral("insert into %1 (refno,page_no,posx,posy,txt) values (?,?,?,?,?)").arg(table.name),
                     {refno, t.page_no, t.posx, t.posy, t.txt});
}

// Replaces one row by `with` (none: deletes it). The table has no key: the rows equal to `old`
// are taken out and all but one put back, in one transaction.
void replaceRow(platform::Connection& conn, const TextTable& table, const QVariant& refno, const PlacedText& old,
                const PlacedText* with)
{
    platform::Transaction tx(conn);
    const platform::Recordset c =
        conn.Query(QStringLiteral("select count(*) as n from %1").arg(table.name) + whereRow(), rowKey(refno, old));
    const int n = c.IsEOF() ? 0 : MyFunc::dfNumber(c.Field(QStringLiteral("n"))).toInt();
    // The window's copy is out of date. Throwing before the delete means nothing has been written
    // yet.
    if (n < 1)
        throw platform::Error(kNoCurrentRecord, QStringLiteral("The text was changed or deleted in the meantime."));
    conn.Execute(QStringLiteral("delete from %1").arg(table.name) + whereRow(), rowKey(refno, old));
    // The delete took out all n equal rows, so n - 1 go back. With three equal texts of which one
    // is changed, the loop inserts two and `with` is the third.
    for (int i = 1; i < n; ++i)
        insertRow(conn, table, refno, old);
    if (with)
        insertRow(conn, table, refno, *with);
    tx.Commit();
}

// Gives a copy, so the row stays valid when a reload replaces the vector. The -1 that the hit
// functions return for no text throws here, as does an index past the end.
PlacedText rowAt(const QVector<PlacedText>& rows, int index)
{
    if (index < 0 || index >= rows.size())
        throw platform::Error(kNoCurrentRecord, QStringLiteral("No text at this place."));
    return rows[index];
}

// Trimming comes before the cut, so leading blanks do not use up the 200 characters.
QString frontText(const QString& answer) { return answer.trimmed().left(200); }

// The measurer of a canvas, for a measuring canvas that lives no longer than it.
std::shared_ptr<const platform::TextMeasurer> measurerOf(const platform::PageCanvas& vp)
{
    // An empty owner makes this a shared_ptr that frees nothing: the measurer still belongs to vp.
    return std::shared_ptr<const platform::TextMeasurer>(std::shared_ptr<void>(), &vp.measurer());
}

const TextTable kFront{QStringLiteral("dec_prn"), false};
const TextTable kBack{QStringLiteral("dec_prn3"), true};

// Whether another text of the page sits exactly at (x, y).
bool occupied(platform::Connection& conn, const QString& table, const QVariant& refno, double x, double y, int page)
{
    return !conn.Query(QStringLiteral("select * from %1 where refno=? and posx=? and posy=? and page_no=?").arg(table),
                       {refno, x, y, page})
                .IsEOF();
}

}  // namespace

// ---- option switches ------------------------------------------------------------------------

QString CheckBoxKey(int index)
{
    // Index 3 has no key here because StoreCheckBox keeps it in the declaration's own row and
    // returns before asking for one.
    switch (index) {
    case 1: return QStringLiteral("AUTOSIZE");
    case 2: return QStringLiteral("PRNSHORT1");
    case 4: return QStringLiteral("PRNSTATUS1");
    case 5: return QStringLiteral("PRNPURCHASE");
    case 6: return QStringLiteral("PRNORIGIN1");
    case 7: return QStringLiteral("PRINT_CODE19");
    case 8: return QStringLiteral("PRNTARST1");
    case 9: return QStringLiteral("PRNBRAND1");
    case 10: return QStringLiteral("ADJFONT_PRODDESC");
    default: return QString();
    }
}

// Index 10 and every number not listed share the default, so the caller has to pass 1 to 10.
static int& checkField(DecPrintOptions& o, int index)
{
    switch (index) {
    case 1: return o.Check1;
    case 2: return o.Check2;
    case 3: return o.Check3;
    case 4: return o.Check4;
    case 5: return o.Check5;
    case 6: return o.Check6;
    case 7: return o.Check7;
    case 8: return o.Check8;
    case 9: return o.Check9;
    default: return o.Check10;
    }
}

int StoreCheckBox(PrintDecEX& p, int index, int value)
{
    DeclarationPrint& w = p.w;
    // This box belongs to the declaration, not to the print settings: it goes into
    // hdec.printshipping, whichever store the other boxes use. refno is copied out first because
    // hdec is replaced below.
    if (index == 3) {
        const QVariant refno = w.data.hdec.Field(QStringLiteral("refno"));
        w.db.mConnData->Execute(QStringLiteral("update hdec set printshipping=? where refno=?"),
                                {value != 0 ? 1 : 0, refno});
        w.data.hdec =
            platform::DbRow::First(w.db.mConnData->Query(QStringLiteral("select * from hdec where refno=?"), {refno}));
        // The row read again lacks what the loading completed (exporter names, package figures).
        CompleteDeclarationData(w);
        w.opt.Check3 = value != 0 ? 1 : 0;
        return 1;
    }
    // Any value but 0 counts as checked: 2 is stored as "1" and kept as 1.
    WritePrintSetting(w, kPrintApp, kDeclSection, CheckBoxKey(index),
                      value == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    checkField(w.opt, index) = value == 0 ? 0 : 1;
    // Box 7 answers 1 when page 1 is current and 0 on any other page; the boxes after this test
    // answer with the current page.
    if (index == 7)
        return w.page.CurPage == 1 ? 1 : 0;
    return w.page.CurPage;
}

FontSizeResult StoreFontSize(PrintDecEX& p, int combo, const QString& text)
{
    DeclarationPrint& w = p.w;
    const double v = LeadingNumber(text);
    // Both ends are allowed: 8 and 14 pass, 7.5 and 14.5 are refused with nothing stored.
    if (v < 8 || v > 14)
        return FontSizeResult::OutOfRange;
    // The switch picks the number, the shown text and the key that belong together, so that one
    // write and one update below serve all four sizes.
    double* size = nullptr;
    QString* shown = nullptr;
    QString key;
    switch (combo) {
    case 1:
        size = &w.opt.mFontSize;
        shown = &w.opt.Combo1;
        key = QStringLiteral("FONTSIZE");
        break;
    case 2:
        size = &w.opt.mFontSizeRem;
        shown = &w.opt.Combo2;
        key = QStringLiteral("FONTSIZE_REM");
        break;
    case 3:
        size = &w.opt.mFontSizeProduct;
        shown = &w.opt.Combo3;
        key = QStringLiteral("FONTSIZE_PRODUCT");
        break;
    default:
        size = &w.opt.mFontSizeMarkNos;
        shown = &w.opt.Combo4;
        key = QStringLiteral("FONTSIZE_MARKNOS");
        break;
    }
    // The numbers are compared, not the texts: another spelling of the same size stores nothing
    // and leaves the shown text alone.
    if (v == *size)
        return FontSizeResult::Same;
    WritePrintSetting(w, kPrintApp, kDeclSection, key, text);
    *size = v;
    *shown = text;
    if (combo == 1 || combo == 3) {
        // The current page is saved around CreatePrnMemo so that the window stays on it.
        const int page = w.page.CurPage;
        CreatePrnMemo(w);
        w.page.CurPage = page;
    }
    return FontSizeResult::Stored;
}

int StatusBoxForPaper(int option)
{
    // Only option 3 depends on the customer variant: -1 for ZAR and 0 for the others. The
    // remaining options give 1.
    if (option == 3)
        return core::state().mCustVariant == QLatin1String("ZAR") ? -1 : 0;
    return 1;
}

void ChoosePaper(PrintDecEX& p, int option)
{
    DeclarationPrint& w = p.w;
    // Saved straight to the user's own store, so the paper stays a user's choice even when the
    // other settings are kept per customer.
    platform::SaveSetting(kPrintApp, kDeclSection, QStringLiteral("PAPER"), QString::number(option));
    w.opt.paperOption = option;
    const int page = w.page.CurPage;
    // Options 1 and 3 set the same four flags to opposite values, so changing from one to the
    // other leaves nothing behind.
    if (option == 1) {
        w.opt.optCscard_iss_date = true;
        w.opt.optCscard_exp_date = true;
        w.opt.bPaperA4 = false;
        w.opt.bCustomsLayout = false;
    } else if (option == 2) {
        p.SetPaperA4();
    } else {
        w.opt.optCscard_iss_date = false;
        w.opt.optCscard_exp_date = false;
        w.opt.bPaperA4 = true;
        w.opt.bCustomsLayout = true;
    }
    // Has to follow the branches above, so that the memo is made with the new paper's flags.
    CreatePrnMemo(w);
    if (option == 3)
        w.page.mBackPages = p.ChkDecBack();
    else
        w.page.mBackPages = 0;
    w.page.CurPage = page;
}

void StoreDescriptionLayout(PrintDecEX& p, int option)
{
    // Stored counting from 0: option 4 is written as "0" and option 5 as "1", while gdesLineOption
    // keeps the number unshifted.
    WritePrintSetting(p.w, kPrintApp, kDeclSection, QStringLiteral("GDESLINE"), QString::number(option - 4));
    p.w.opt.gdesLineOption = option;
}

// ---- free texts -------------------------------------------------------------------------------

int HitFrontText(const DeclarationPrint& w, double x, double y)
{
    if (w.data.mPrnTextCount < 1 || !w.vp)
        return -1;
    // A canvas of its own, with the page's measurer and font, so that moving the position for
    // measuring leaves the shown page alone.
    platform::PageCanvas vp2(measurerOf(*w.vp));
    vp2.startDoc();
    vp2.setFontName(w.vp->fontName());
    vp2.setFontSize(w.opt.mFontSize);
    int hit = -1;
    for (int index = 0; index < w.data.userTexts.size(); ++index) {
        const PlacedText& t = w.data.userTexts[index];
        if (t.page_no != w.page.CurPage)
            continue;
        // A text beyond 9000 twips is measured 3000 further left, and the point is moved by the
        // same amount below. With posx 10000 the text is measured at 7000, and a click at 10100 is
        // compared as 7100.
        const double shift = t.posx > 9000 ? 3000 : 0;
        // Positions are stored in twips, 1440 to the inch, while XPos and YPos take centimetres:
        // 1440 becomes 2.54.
        vp2.setCurrentX(platform::PageLength::parse(XPos(w, (t.posx - shift) / 1440 * 2.54)));
        vp2.setCurrentY(platform::PageLength::parse(YPos(w, t.posy / 1440 * 2.54)));
        const platform::PageCanvas::Extent e = vp2.measureText(t.txt);
        // The edges count as hits, and where texts overlap the first in row order wins.
        if (e.left <= x - shift && x - shift <= e.right && e.top <= y && y <= e.bottom) {
            hit = index;
            break;
        }
    }
    vp2.endDoc();
    return hit;
}

int HitBackText(const BackPagePrint& b, double x, double y, int page)
{
    if (b.data.userTexts.isEmpty() || !b.vp)
        return -1;
    platform::PageCanvas vp2(measurerOf(*b.vp));
    vp2.startDoc();
    vp2.setFontName(b.vp->fontName());
    vp2.setFontSize(b.opt.mFontSize);
    int hit = -1;
    for (int index = 0; index < b.data.userTexts.size(); ++index) {
        const PlacedText& t = b.data.userTexts[index];
        if (t.page_no != page)
            continue;
        // Every text is measured at the same spot, since only its width and height are used; the
        // box is then laid at posx and posy directly, without XPos and YPos.
        vp2.setCurrentX(platform::PageLength::parse(QStringLiteral("1cm")));
        vp2.setCurrentY(platform::PageLength::parse(QStringLiteral("1cm")));
        const platform::PageCanvas::Extent e = vp2.measureText(t.txt);
        const double width = e.right - e.left, height = e.bottom - e.top;
        if (t.posx <= x && x <= t.posx + width && t.posy <= y && y <= t.posy + height) {
            hit = index;
            break;
        }
    }
    vp2.endDoc();
    return hit;
}

namespace {

// The texts of one window: where they live and the window's copy of them.
struct TextSet {
    // A TextSet is passed by value, but its rows and count still refer to the window, so a reload
    // reaches the window's own copy. It must not outlive the window.
    platform::Connection& conn;
    QVector<PlacedText>& rows;
    int* count;  // the front page's count of them
    QVariant refno;
    const TextTable& table;
};

TextSet frontSet(DeclarationPrint& w)
{
    return {*w.db.mConnData, w.data.userTexts, &w.data.mPrnTextCount, w.data.hdec.Field(QStringLiteral("refno")),
            kFront};
}

TextSet backSet(BackPagePrint& b)
{
    return {*b.conn, b.data.userTexts, nullptr, b.data.hdec.Field(QStringLiteral("refno")), kBack};
}

// Reads the texts of the declaration again, and their count.
void reload(TextSet& t)
{
    // An index taken before this may now stand for another text, so a hit has to be looked up
    // again after each edit.
    t.rows = ReadPlacedTexts(t.conn, t.table.name.toUpper(), t.refno);
    if (t.count)
        *t.count = int(t.rows.size());
}

void addText(TextSet t, int page, double x, double y, const QString& txt)
{
    PlacedText row;
    row.page_no = page;
    row.posx = x;
    row.posy = y;
    row.txt = txt;
    // Empty rather than null, so that a back page row gets "" as its status and not Null.
    row.status = QString(QLatin1String(""));
    {
        // The inner block ends the transaction before the table is read again.
        platform::Transaction tx(t.conn);
        insertRow(t.conn, t.table, t.refno, row);
        tx.Commit();
    }
    reload(t);
}

void changeText(TextSet t, int index, const QString& txt)
{
    const PlacedText old = rowAt(t.rows, index);
    // Starting from a copy carries page, position and status over to the new row.
    PlacedText now = old;
    now.txt = txt;
    replaceRow(t.conn, t.table, t.refno, old, &now);
    reload(t);
}

void deleteText(TextSet t, int index)
{
    replaceRow(t.conn, t.table, t.refno, rowAt(t.rows, index), nullptr);
    reload(t);
}

bool moveText(TextSet t, int index, double newX, double newY)
{
    const PlacedText old = rowAt(t.rows, index);
    // A move to the text's present position is refused too, because the query finds the text
    // itself; nothing is written then.
    if (occupied(t.conn, t.table.name, t.refno, newX, newY, old.page_no))
        return false;
    PlacedText now = old;
    now.posx = newX;
    now.posy = newY;
    replaceRow(t.conn, t.table, t.refno, old, &now);
    reload(t);
    return true;
}

}  // namespace

void AddFrontText(DeclarationPrint& w, int page, double x, double y, const QString& answer)
{
    addText(frontSet(w), page, x, y, frontText(answer));
}
void ChangeFrontText(DeclarationPrint& w, int index, const QString& answer)
{
    changeText(frontSet(w), index, frontText(answer));
}
void DeleteFrontText(DeclarationPrint& w, int index) { deleteText(frontSet(w), index); }
bool MoveFrontText(DeclarationPrint& w, int index, double newX, double newY)
{
    return moveText(frontSet(w), index, newX, newY);
}

void AddBackText(BackPagePrint& b, int page, double x, double y, const QString& answer)
{
    // Back page texts are trimmed but not cut to 200 characters as the front page's are.
    addText(backSet(b), page, x, y, answer.trimmed());
}
void ChangeBackText(BackPagePrint& b, int index, const QString& answer)
{
    changeText(backSet(b), index, answer.trimmed());
}
void DeleteBackText(BackPagePrint& b, int index) { deleteText(backSet(b), index); }
bool MoveBackText(BackPagePrint& b, int index, double newX, double newY)
{
    return moveText(backSet(b), index, newX, newY);
}

QString PositionTipOf(double xTwips, double yTwips)
{
    auto cm = [](double twips) {
        // Three decimals are always written, so the loop stops at the point and cannot eat the
        // zeros of a whole number: 1440 twips give "2.540" and then "2.54", and 0 gives "0.000",
        // "0." and "0".
        QString s = QString::number(std::round(twips / 1440 * 2.54 * 1000) / 1000, 'f', 3);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s;
    };
    return cm(xTwips) + QStringLiteral(" cm x ") + cm(yTwips) + QStringLiteral(" cm");
}

// ---- page choices -----------------------------------------------------------------------------

namespace {

PagesToPrint rangeOf(int from, int to, int count)
{
    PagesToPrint r;
    if (from == 0 && to == 0) {
        r.message = kRangeEmptyMessage;
        return r;
    }
    // An end of 0 means up to the last page, so it is not an order mistake: 3 to 0 of 5 pages
    // gives 3, 4, 5.
    if (from > to && to != 0) {
        r.message = kRangeOrderMessage;
        return r;
    }
    if (from < 1)
        from = 1;
    if (to == 0 || to > count)
        to = count;
    // A range wholly past the end shrinks to the last page: 7 to 9 of 5 pages gives page 5.
    if (from > count)
        from = count;
    r.first = from;
    r.last = to;
    // With a count of 0 both ends have become 0, and the test for page 1 keeps the list empty.
    for (int page = from; page <= to && page >= 1; ++page)
        r.pages.append(page);
    return r;
}

}  // namespace

PagesToPrint DecPagesToPrint(int option, int from, int to, int curPage, int tPage)
{
    PagesToPrint r;
    switch (option) {
    case 4: r.pages = {1}; break;
    case 1:
        // A declaration of one page gives an empty list here.
        for (int page = 2; page <= tPage; ++page)
            r.pages.append(page);
        break;
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the
    // bounds cross.
    case 3: r.pages = {std::clamp(curPage, 1, std::max(1, tPage))}; break;
    case 2: return rangeOf(from, to, tPage);
    default:
        for (int page = 1; page <= std::max(1, tPage); ++page)
            r.pages.append(page);
        break;
    }
    return r;
}

PagesToPrint BackPagesToPrint(int option, int from, int to, int shownPage, int pageCount)
{
    PagesToPrint r;
    // Comes before the count is checked, so a mistaken range gets its message even when there are
    // no back pages.
    if (option == 2)
        return rangeOf(from, to, pageCount);
    // Without back pages the list stays empty, whereas the front always offers page 1 by default;
    // it also keeps the clamp's bounds in order.
    if (pageCount < 1)
        return r;
    if (option == 3) {
        r.pages = {std::clamp(shownPage, 1, pageCount)};
        return r;
    }
    for (int page = 1; page <= pageCount; ++page)
        r.pages.append(page);
    return r;
}

PdfNameOf DeclarationPdfName(platform::Connection& conn, const QString& refno)
{
    PdfNameOf r;
    const platform::Recordset rs = conn.Query(QStringLiteral("select refno,dec_no from hdec where refno=?"), {refno});
    if (rs.IsEOF())
        return r;
    r.found = true;
    const QString decNo = MyFunc::dfStr(rs.Field(QStringLiteral("dec_no"))).trimmed();
    // A declaration number that is missing or blank is replaced by refno, so the file still gets a
    // name of its own.
    r.fileName = PdfFileNameOf(decNo.isEmpty() ? MyFunc::dfStr(rs.Field(QStringLiteral("refno"))) : decNo);
    return r;
}

bool IsAirDeclaration(platform::Connection& conn, const QString& refno)
{
    const platform::Recordset rs =
        conn.Query(QStringLiteral("select tran_mode,dec_no,cancel from hdec where refno=?"), {refno});
    if (rs.IsEOF())
        return false;
    const QString decNo = MyFunc::dfStr(rs.Field(QStringLiteral("dec_no")));
    const double cancel = MyFunc::dfNumber(rs.Field(QStringLiteral("cancel"))).toDouble();
    // The number has to start at or after "0" in character order, so one beginning with "-" is
    // turned down. A cancel of 1 or -1 both mark the declaration as cancelled.
    return MyFunc::dfStr(rs.Field(QStringLiteral("tran_mode"))) == QLatin1String("4") && !(decNo < QLatin1String("0"))
           && !decNo.isEmpty() && cancel != -1 && cancel != 1;
}

}  // namespace decprint
