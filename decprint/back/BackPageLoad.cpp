// Reading what the back pages print, and the entry point that composes them.
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/back/BackPageState.h"
#include "platform/PageCanvas.h"
#include "platform/UserSettings.h"

#include <QSet>

#include <algorithm>

namespace decprint {
namespace {

// The label under which failed reads of the declaration and of the user texts are logged.
const QString kActivate = QStringLiteral("(Form) frmPrnDecBack::Sub Form_Activate");

// Runs a read; a failing statement leaves its message in r.
template <class T, class F> void read(BackRead<T>& r, F&& f)
{
    // Starting from an empty result keeps a value, found flag or error of an earlier load from
    // showing through. f sets found itself, so "no row" (not found, no error) stays distinct from
    // "failed" (error set).
    r = BackRead<T>();
    try {
        f(r);
    } catch (const platform::Error& e) {
        r.error = e.description();
    } catch (const std::exception& e) {
        r.error = QString::fromLocal8Bit(e.what());
    }
}

}  // namespace

BackPageOptions ReadBackPageOptions()
{
    BackPageOptions o;
    // The per-user store opened once for the four.
    const QHash<QString, QString> texts =
        platform::GetSettings(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"),
                              {QStringLiteral("PRINTCSCARDOPT"), QStringLiteral("PRINTCARDID"),
                               QStringLiteral("PRINTDECBACKRELE1"), QStringLiteral("PRINTRELELOAD")});
    // A key that is not stored gives an empty text, which the comparisons below turn into the
    // default.
    const auto option = [&](const char* key) { return texts.value(QLatin1String(key)); };
    const QString cardOpt = option("PRINTCSCARDOPT");
    // Anything but 1, 2 or 4 becomes 0, meaning undecided; ResolveCardOption settles it from the
    // signing data.
    o.mCardOpt = cardOpt == QLatin1String("1")   ? 1
                 : cardOpt == QLatin1String("2") ? 2
                 : cardOpt == QLatin1String("4") ? 4
                                                 : 0;
    // The stored value works in reverse: "1" suppresses the card number, and a missing setting
    // prints it.
    o.mPrintCardId = option("PRINTCARDID") != QLatin1String("1");
    o.mPrintDecBackRele1 = option("PRINTDECBACKRELE1") == QLatin1String("1");
    o.mPrintReleLoad = option("PRINTRELELOAD") == QLatin1String("2") ? 2 : 1;
    return o;
}

bool LoadBackPageDeclaration(BackPageData& d, platform::Connection& conn, const QString& refno, ComposeLog& log)
{
    d.refno = refno;
    // Cleared first, so that a failed query cannot leave the header of an earlier declaration in
    // place.
    d.hdec = platform::DbRow();
    Trap(log, kActivate, [&] {
        d.hdec = platform::DbRow::First(conn.Query(QStringLiteral("select * from hdec where refno=?"), {refno}));
    });
    // False both for a missing header and for a failed query; the log tells the two apart.
    return !d.hdec.IsEmpty();
}

bool LoadBackPageTexts(BackPageData& d, platform::Connection& conn, ComposeLog& log)
{
    return Trap(log, kActivate, [&] {
        // Takes the Ref. No. from the loaded header, so LoadBackPageDeclaration has to run first.
        d.userTexts = ReadPlacedTexts(conn, QStringLiteral("DEC_PRN3"), d.hdec.Field(QStringLiteral("refno")));
    });
}

void LoadBackPageStatus(BackPageData& d, platform::Connection& conn)
{
    const platform::DbRow& h = d.hdec;
    QString refno, tranMode, decNo;
    // Turns false when a key column cannot be read. The reads below still run, each keeping its
    // own error, but the vessel lookup is skipped.
    bool keys = true;
    try {
        refno = MyFunc::dfStr(h.Field(QStringLiteral("refno")));
        tranMode = MyFunc::dfStr(h.Field(QStringLiteral("tran_mode")));
        decNo = MyFunc::dfStr(h.Field(QStringLiteral("dec_no")));
    } catch (const platform::Error&) {
        keys = false;
    }
    read(d.signing, [&](BackRead<BackSigning>& r) {
        const platform::DbRow row = platform::DbRow::First(
            conn.Query(QStringLiteral("select usesignnet,usebroker2,doctype from inv_hdr where refno=?"), {refno}));
        if (row.IsEmpty())
            return;
        const int signnet = MyFunc::dfNumber(row.Field(QStringLiteral("usesignnet"))).toInt();
        r.value.mUsesignnet = signnet != 0 ? signnet : 0;
        // Any non-zero number counts as yes.
        r.value.mUseBroker2 = MyFunc::dfNumber(row.Field(QStringLiteral("usebroker2"))).toDouble() != 0;
        r.value.mDocType = MyFunc::dfStr(row.Field(QStringLiteral("doctype")));
        r.found = true;
    });
    read(d.bill, [&](BackRead<BackBill>& r) {
        const platform::DbRow row = platform::DbRow::First(
            conn.Query(QStringLiteral("select mawb,fbl_n,rele_port from inv_hdr where refno=?"), {refno}));
        if (row.IsEmpty())
            return;
        // Trimmed so that a bill number of blanks counts as empty when the vessel items are
        // collected.
        r.value.mawb = MyFunc::dfStr(row.Field(QStringLiteral("mawb"))).trimmed();
        r.value.fbl = MyFunc::dfStr(row.Field(QStringLiteral("fbl_n"))).trimmed();
        r.found = true;
    });
    read(d.memo, [&](BackRead<QString>& r) {
        // Reads the Ref. No. from the header again, inside the read, so a failure there is
        // reported as the memo's error.
        const platform::DbRow row = platform::DbRow::First(conn.Query(
            QStringLiteral("select invmemo from inv_hdr where refno=?"), {h.Field(QStringLiteral("refno"))}));
        if (row.IsEmpty())
            return;
        r.value = MyFunc::dfStr(row.Field(QStringLiteral("invmemo")));
        r.found = true;
    });
    read(d.responses, [&](BackRead<QVector<platform::DbRow>>& r) {
        platform::Recordset rs = conn.Query(
            QStringLiteral("select * from response where refno=? order by contno,date_tran,time_tran"), {refno});
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            r.value.append(platform::DbRow::Current(rs));
        r.found = !r.value.isEmpty();
    });
    // Done before the vessel items are gathered, so their order follows the grouped rows.
    GroupByContainer(d.responses.value);

    // The vessels of the rows' items: every container of the messages, and the bill.
    d.vessels.clear();
    const core::ProgramState& s = core::state();
    // The lookup needs readable keys, a configured container database and an open goods
    // connection. Mode 4, which PrnHdr captions with an AWB number, has no containers to look up.
    if (!keys || s.mDatabaseContainer.isEmpty() || tranMode == QLatin1String("4") || !s.mConnGoods)
        return;
    // Each once, in the order first met.
    QStringList items;
    QSet<QString> met;
    const auto add = [&](const QString& item) {
        // Compared by key but kept as first written: "ABCU 123" followed by "abcu123" yields one
        // item, "ABCU 123".
        const QString key = ContainerKey(item);
        if (!met.contains(key)) {
            met.insert(key);
            items.append(item);
        }
    };
    for (const platform::DbRow& row : d.responses.value) {
        const QString cont = MyFunc::dfStr(row.Field(QStringLiteral("contno")));
        if (!cont.trimmed().isEmpty())
            add(cont);
    }
    if (d.bill.found && !d.bill.value.fbl.isEmpty())
        add(d.bill.value.fbl);
    for (const QString& item : items) {
        // Results are filed under the item's first spelling, not its key, and the same spelling
        // goes into the query.
        BackRead<QString>& v = d.vessels[item];
        read(v, [&](BackRead<QString>& r) {
            const platform::DbRow row = platform::DbRow::First(s.mConnGoods->Query(
                QStringLiteral("select h.vessel,h.voy from cont_hdr h, cont_det d where h.transno=d.transno and "
                               "(h.status='A' or h.status='U' or h.status='C') and h.contno=? and d.decno=?"),
                {item, decNo}));
            if (row.IsEmpty())
                return;
            r.value = MyFunc::dfStr(row.Field(QStringLiteral("vessel"))).trimmed() + QStringLiteral(" / ")
                      + MyFunc::dfStr(row.Field(QStringLiteral("voy")));
            r.found = true;
        });
    }
}

QString ContainerKey(const QString& contno)
{
    QString key;
    key.reserve(contno.size());
    // Drops white space and raises letters, so "abcu 123-4" becomes "ABCU123-4"; the hyphen stays.
    // A text of blanks gives an empty key, which GroupByContainer treats as no container.
    for (const QChar c : contno)
        if (!c.isSpace())
            key += c.toUpper();
    return key;
}

void GroupByContainer(QVector<platform::DbRow>& rows)
{
    const auto contno = [](const platform::DbRow& row) { return MyFunc::dfStr(row.Field(QStringLiteral("contno"))); };
    // Rows without a container stand alone; a container's rows join its first row.
    QVector<QVector<platform::DbRow>> groups;
    // Maps a key to the index of its group, so groups keep the order in which their containers
    // first appear.
    QHash<QString, qsizetype> groupOf;
    bool joined = false;
    for (const platform::DbRow& row : rows) {
        const QString key = ContainerKey(contno(row));
        // An empty key is sent straight to "not found", so each such row opens a group of its own.
        const auto at = key.isEmpty() ? groupOf.constEnd() : groupOf.constFind(key);
        if (at == groupOf.constEnd()) {
            if (!key.isEmpty())
                groupOf.insert(key, groups.size());
            groups.append({row});
            continue;
        }
        // Becomes true once a row is spelled differently from the first row of its group.
        joined = joined || contno(groups[*at].front()) != contno(row);
        groups[*at].append(row);
    }
    // One way of writing each number: the rows stay as read (by number, date and time).
    if (!joined)
        return;
    // Orders by date, then time; values that cannot be compared count as not earlier.
    const auto earlier = [](const platform::DbRow& a, const platform::DbRow& b) {
        for (const char* col : {"date_tran", "time_tran"}) {
            const QPartialOrdering o = QVariant::compare(a.Field(QLatin1String(col)), b.Field(QLatin1String(col)));
            if (o != QPartialOrdering::Equivalent)
                return o == QPartialOrdering::Less;
        }
        return false;
    };
    rows.clear();
    for (QVector<platform::DbRow>& g : groups) {
        // The query sorts by the number as written, so two spellings arrive as two runs. Days 1
        // and 3 under "AB 1" and day 2 under "AB1" join as 1, 3, 2 and need sorting; groups with
        // one spelling are already in order. The stable sort keeps equal times as read.
        if (std::any_of(g.begin(), g.end(), [&](const platform::DbRow& r) { return contno(r) != contno(g.front()); }))
            std::stable_sort(g.begin(), g.end(), earlier);
        rows += g;
    }
}

int ResolveCardOption(const BackPageOptions& opt, const BackPageData& d)
{
    if (opt.mCardOpt != 0)
        return opt.mCardOpt;
    // Reached for option 0: a non-zero usesignnet selects the card holder (1), otherwise the
    // broker (2).
    return d.signing.value.mUsesignnet != 0 ? 1 : 2;
}

void ComposeBackPages(BackPagePrint& b, platform::PageCanvas& canvas, bool intoOpenDocument)
{
    b.vp = &canvas;
    // Settled before the composer is built, because the bottom block chooses the signer by it. The
    // result is written back to b.opt, so a later composition with the same b finds it decided.
    b.opt.mCardOpt = ResolveCardOption(b.opt, b.data);
    BackComposer c{canvas, b.data, b.opt, b.cal, b.road, b.page, b.log};
    const QString proc = QStringLiteral("(Form) frmPrnDecBack::Sub DoDocument");
    // The option may rest on this read, so its failure is logged with the composition.
    if (b.data.signing.failed())
        b.log.issues.append({proc, b.data.signing.error});
    Trap(b.log, proc, [&] {
        canvas.setPaper(9);
        canvas.setMargins(0, 0, 0, 0);
        if (!intoOpenDocument)
            canvas.startDoc();
        // Taken after startDoc, when the current page is the first back page: in an open document
        // standing at page 4 it gives 3.
        b.page.mPagesBefore = canvas.currentPage() - 1;
    });
    b.page.mMemoY = back::StatusPages(c);
    // Must be counted between the status pages and the memo, since PrnForm2 numbers the memo
    // sheets from it.
    b.page.mDecBackTotPage = canvas.pageCount();
    if (b.opt.mPrintMemo)
        back::CreatePrnMemo(c, b.page.mMemoY);
    // A document opened by the caller is left open for the caller to end.
    if (!intoOpenDocument)
        canvas.endDoc();
}

}  // namespace decprint
