// Loading a declaration for printing, the memo layout and the composition of one front page.
#include "decprint/DeclarationCompose.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/DecPrintSession.h"
#include "decprint/front/FrontPage.h"
#include "decprint/front/FrontSupport.h"
#include "decprint/items/ContinuationPage.h"
#include "platform/PageCanvas.h"
#include "platform/Prompter.h"

#include <QHash>

#include <optional>

namespace decprint {
namespace {

// Opening of the procedure text that Trap stores with a failed statement; the name appended gives
// for instance "(Form) frmPrintDec1::Sub Form_Activate".
const QString kProc = QStringLiteral("(Form) frmPrintDec1::Sub ");

// Serves two refusals of the loader, the missing declaration and the failed item count, so both
// show the same text.
QString notFound(const QString& ref) { return QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : ") + ref; }

// The exporter columns a declaration without exporter names takes from the customer file.
const char* const kExporterColumns[] = {"prefix_th",  "thaidescr", "engdescr", "addrl1", "addrl2",
                                        "addrl3",     "city",      "zipcode",  "TEL",    "fax",
                                        "cpny_level", "imp_code",  "EXTRA_NO", "seq",    "cc_code"};

// The declaration row with `values` in place of its columns of the same names.
platform::DbRow withValues(const platform::DbRow& hdec, const QHash<QString, QVariant>& values)
{
    // Column order and spelling come from hdec. The lookup lowercases each name, so the keys of
    // `values` must be lower case, and a key that hdec has no column for is dropped.
    QStringList names;
    QVariantList row;
    for (int i = 0; i < hdec.FieldCount(); ++i) {
        names << hdec.FieldName(i);
        const QString key = hdec.FieldName(i).toLower();
        row << (values.contains(key) ? values.value(key) : hdec.Field(i));
    }
    return platform::DbRow(names, row);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Null matches only Null, so a Null against an empty string counts as a difference. Other
    // values are compared as text, whatever their types.
    if (platform::IsNull(a) || platform::IsNull(b))
        return platform::IsNull(a) == platform::IsNull(b);
    return MyFunc::dfStr(a) == MyFunc::dfStr(b);
}

// Completes the exporter columns of a declaration without exporter names from the customer row
// of its customer code; writes them into hdec only when they differ and never on the unattended
// road.
void completeExporter(DeclarationPrint& w)
{
    // A reference, not a copy: once w.data.hdec is replaced below, h reads the completed row.
    const platform::DbRow& h = w.data.hdec;
    // One exporter name in either language is enough to keep the declaration's own columns;
    // nothing is mixed in from the customer row.
    if (!MyFunc::dfStr(h.Field(QStringLiteral("thaidescr"))).isEmpty()
        || !MyFunc::dfStr(h.Field(QStringLiteral("engdescr"))).isEmpty())
        return;
    const QString cm = MyFunc::dfVntToTrimStr(h.Field(QStringLiteral("cmcode")));
    platform::Connection& c = *w.db.mConnData;
    const platform::Recordset co = c.Query(QStringLiteral("select * from company where cmcode=?"), {cm});
    if (co.IsEOF())
        return;
    // Keyed by lower-case name, as withValues expects. The comparison with h has to happen in this
    // loop, while h still shows the row as it was read.
    QHash<QString, QVariant> values;
    bool differs = false;
    for (const char* col : kExporterColumns) {
        const QString name = QString::fromLatin1(col);
        const QVariant v = co.Field(name);
        values.insert(name.toLower(), v);
        if (!sameValue(v, h.Field(name)))
            differs = true;
    }
    // The row in memory is completed in every case, so the pages print the customer's data even
    // when the database is left alone.
    w.data.hdec = withValues(w.data.hdec, values);
    if (!differs || w.road.bUnattended)
        return;
    // Assignments and parameters are built in one pass over the same array, which keeps each
    // placeholder in step with its value; refno goes last, for the where clause.
    QStringList sets;
    QVariantList params;
    for (const char* col : kExporterColumns) {
        sets << QString::fromLatin1(col) + QStringLiteral("=?");
        params << values.value(QString::fromLatin1(col).toLower());
    }
    params << w.data.hdec.Field(QStringLiteral("refno"));
    // Commit is reached only if the update did not throw. A failure is caught by the caller's
    // Trap, and the row in memory keeps the completed values.
    platform::Transaction tx(c);
    c.Execute(QStringLiteral("update hdec set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where refno=?"),
              params);
    tx.Commit();
}

// The package figures of the invoice header (left as they are when it has no row).
void readPackages(DeclarationPrint& w)
{
    const platform::Recordset h =
        w.db.mConnData->Query(QStringLiteral("select packu,totpack,totpack1,growu from inv_hdr where refno=?"),
                              {w.data.hdec.Field(QStringLiteral("refno"))});
    if (h.IsEOF())
        return;
    w.data.mTotPack = front::NumOf(h.Field(QStringLiteral("totpack")));
    // Kept as the variant it was read as, unlike mTotPack, so that a Null can still be told from
    // zero.
    w.data.mTotPack1 = h.Field(QStringLiteral("totpack1"));
    w.data.mPackU = MyFunc::dfStr(h.Field(QStringLiteral("packu")));
    w.data.mGrowU = MyFunc::dfStr(h.Field(QStringLiteral("growu")));
}

}  // namespace

void CompleteDeclarationData(DeclarationPrint& w)
{
    const QString proc = kProc + QStringLiteral("Form_Activate");
    // Trapped separately, so that a failure in the exporter columns does not keep the package
    // figures from being read.
    Trap(w, proc, [&] { completeExporter(w); });
    Trap(w, proc, [&] { readPackages(w); });
}

// Runs as a series of trapped steps on w.db.mConnData, which must not be null. A failed step is
// logged and the next one still runs; only a missing declaration, one not yet generated or a
// failed item count ends the load early. By then w is partly filled, so the caller must look at
// the status before composing from it.
DeclarationLoadResult LoadDeclarationPrint(DeclarationPrint& w, const QString& refno, const DeclarationLoadHooks& hooks)
{
    DeclarationLoadResult res;
    const QString proc = kProc + QStringLiteral("Form_Activate");
    platform::Connection& db = *w.db.mConnData;
    const QString ref = refno;
    // Set before the declaration is known to exist, so it names the requested one even after a
    // refusal.
    w.data.refno = refno;
    w.data.rows = std::make_shared<PrintRows>();  // read again for the declaration loaded
    Trap(w, proc, [&] {
        const platform::Recordset r = db.Query(QStringLiteral("select usebroker from consedi"));
        if (!r.IsEOF() && MyFunc::dfNumber(r.Field(QStringLiteral("usebroker"))).toDouble() != 0)
            res.brokerUsed = true;
    });
    // A return inside the lambda leaves only the lambda, so the outcome is carried out in this
    // flag. It also stays false when a query throws, and a database failure is then reported as
    // not found, with its cause in the log.
    bool found = false;
    Trap(w, proc, [&] {
        // A declaration without goods items is refused as not found, even if its hdec row exists.
        if (db.Query(QStringLiteral("select refno from ddec where refno=?"), {ref}).IsEOF())
            return;
        w.data.hdec = platform::DbRow::First(db.Query(QStringLiteral("select * from hdec where refno=?"), {ref}));
        found = !w.data.hdec.IsEmpty();
    });
    if (!found) {
        res.status = DeclarationLoadResult::NotFound;
        res.message = notFound(ref);
        return res;
    }
    // Cleared here because the code below assigns some of these only when there is an invoice
    // header row or a non-empty value; otherwise a second load into the same w would show the
    // previous declaration's figures.
    w.data.mMawb.clear();
    w.data.mFblN.clear();
    w.data.mPackU.clear();
    w.data.mGrowU.clear();
    w.data.mOthChgText.clear();
    w.data.mTotPack = 0;
    w.data.mTotPack1 = QVariant();
    platform::DbRow inv;
    Trap(w, proc, [&] {
        inv = platform::DbRow::First(
            db.Query(QStringLiteral("select gendec,usebroker,usebroker2,mawb,fbl_n,invnoopt,"
                                    "AEO_REFNO_OPTION,cmcode,eximdate,DETAIL_OTHCHG from inv_hdr where refno=?"),
                     {ref}));
    });
    // Without an invoice header row the check for a generated declaration is skipped and the load
    // goes on from hdec alone.
    if (!inv.IsEmpty()) {
        bool refused = false;
        Trap(w, proc, [&] {
            w.data.mEximDate = inv.Field(QStringLiteral("eximdate"));
            // Only "N", in either case, holds the load back; any other value passes.
            if (MyFunc::dfStr(inv.Field(QStringLiteral("gendec"))).compare(QLatin1String("N"), Qt::CaseInsensitive)
                != 0)
                return;
            // The emptiness test on this value matters: contains() is true for an empty string, so
            // a blank status would otherwise raise the question.
            const QString recStat = MyFunc::dfVntToTrimStr(w.data.hdec.Field(QStringLiteral("rec_stat")));
            bool generated = false;
            // An unattended load asks nothing and leaves inv_hdr as it is.
            if (!hooks.unattended && hooks.say && !recStat.isEmpty()
                && QStringLiteral("AWOS").contains(recStat, Qt::CaseInsensitive)) {
                const int answer = hooks.say(QStringLiteral(u"รายการนี้ได้ส่งไปกรมศุลฯแล้ว แต่สถานะเป็น ยังไม่ได้สร้างใบขน\r\n"
                                                            u"ต้องการแก้สถานะเป็น สร้างใบขนแล้ว หรือไม่?"),
                                             platform::mb::YesNo);
                if (answer == platform::mb::Yes) {
                    db.Execute(QStringLiteral("update inv_hdr set gendec='Y' where refno=?"), {ref});
                    generated = true;
                }
            }
            if (!generated)
                refused = true;
        });
        if (refused) {
            res.status = DeclarationLoadResult::NotGenerated;
            res.message = QStringLiteral(u"ต้องสร้างใบขนก่อน");
            return res;
        }
        Trap(w, proc, [&] {
            w.data.mCmcode = MyFunc::dfStr(inv.Field(QStringLiteral("cmcode")));
            w.data.customerRead = true;
            // Can only turn the flag on; a broker found in consedi above stays in force whatever
            // the invoice header says.
            if (MyFunc::dfNumber(inv.Field(QStringLiteral("usebroker"))).toDouble() != 0)
                res.brokerUsed = true;
            const QString mawb = MyFunc::dfStr(inv.Field(QStringLiteral("mawb")));
            if (!mawb.isEmpty())
                w.data.mMawb = mawb;
            const QString fbl = MyFunc::dfStr(inv.Field(QStringLiteral("fbl_n")));
            if (!fbl.isEmpty())
                w.data.mFblN = fbl;
            // The option counts only when invnoseq has rows for the declaration. With invnoopt 2
            // and no such rows, mInvNoOpt goes back to 0 and bInvNoSeq becomes false.
            w.data.mInvNoOpt = MyFunc::dfNumber(inv.Field(QStringLiteral("invnoopt"))).toInt();
            if (w.data.mInvNoOpt != 0
                && db.Query(QStringLiteral("select * from invnoseq where refno=?"), {ref}).IsEOF())
                w.data.mInvNoOpt = 0;
            w.data.bInvNoSeq = w.data.mInvNoOpt != 0;
            w.data.bUseBroker2 = MyFunc::dfNumber(inv.Field(QStringLiteral("usebroker2"))).toDouble() != 0;
            w.data.mAeoRefnoOption = MyFunc::dfNumber(inv.Field(QStringLiteral("AEO_REFNO_OPTION"))).toInt();
            w.data.mOthChgText = MyFunc::dfStr(inv.Field(QStringLiteral("DETAIL_OTHCHG"))).trimmed();
        });
    }
    // Runs after the customer code has been read and before the first use of the options: the
    // label below needs optPrnOthchInvHdr, and the page counts need bCustomsLayout. Check3 is set
    // from hdec afterwards, so a value the hook gives it does not last.
    if (hooks.getOption1)
        Trap(w, kProc + QStringLiteral("GetOption1"), [&] { hooks.getOption1(w); });
    // The header's text is followed by a space, while the fallback "OTH." has none.
    w.data.mOthChgLabel = !w.data.mOthChgText.isEmpty() && w.opt.optPrnOthchInvHdr
                              ? w.data.mOthChgText + QLatin1Char(' ')
                              : QStringLiteral("OTH.");
    const platform::DbRow& h = w.data.hdec;
    Trap(w, proc, [&] {
        const QString decNo = MyFunc::dfStr(h.Field(QStringLiteral("dec_no")));
        const double cancel = MyFunc::dfNumber(h.Field(QStringLiteral("Cancel"))).toDouble();
        // True when tran_mode is "4", the number sorts at or after "0" and Cancel is not -1. An
        // empty number sorts before "0" and so fails the test.
        res.correctionShown = !(MyFunc::dfStr(h.Field(QStringLiteral("tran_mode"))) != QLatin1String("4")
                                || decNo < QLatin1String("0") || cancel == -1);
        w.opt.Check3 = MyFunc::dfNumber(h.Field(QStringLiteral("printshipping"))).toDouble() != 0 ? 1 : 0;
    });
    Trap(w, proc, [&] {
        // Each code is taken only when its flag equals exactly 1. This reads cc_code and imp_code
        // as stored in hdec, before CompleteDeclarationData may replace those columns from the
        // customer row.
        w.data.mCcCode.clear();
        w.data.mImpCode.clear();
        if (MyFunc::dfNumber(h.Field(QStringLiteral("usecompen"))).toDouble() == 1
            && !MyFunc::dfStr(h.Field(QStringLiteral("cc_code"))).isEmpty())
            w.data.mCcCode = MyFunc::dfStr(h.Field(QStringLiteral("cc_code")));
        if (MyFunc::dfNumber(h.Field(QStringLiteral("Use19"))).toDouble() == 1
            && !MyFunc::dfStr(h.Field(QStringLiteral("imp_code"))).isEmpty())
            w.data.mImpCode = MyFunc::dfStr(h.Field(QStringLiteral("imp_code")));
    });
    Trap(w, proc, [&] {
        // The flag starts true and is only switched off here. Tax and deposit are added first, so
        // tax 0 with a deposit of 500 leaves payment enabled.
        if (MyFunc::dfStr(h.Field(QStringLiteral("dec_no"))).isEmpty()
            || MyFunc::dfNumber(h.Field(QStringLiteral("Cancel"))).toDouble() != 0
            || MyFunc::dfNumber(h.Field(QStringLiteral("total_tax"))).toDouble()
                       + MyFunc::dfNumber(h.Field(QStringLiteral("deposit"))).toDouble()
                   == 0)
            res.paymentEnabled = false;
    });
    const QString r = MyFunc::dfStr(h.Field(QStringLiteral("refno")));
    // Stays false if the count throws, which separates a failed count from a count of zero.
    bool counted = false;
    Trap(w, proc, [&] {
        const platform::Recordset c =
            db.Query(QStringLiteral("select count(item) as NoOfItem from ddec where refno=?"), {r});
        if (c.IsEOF())
            return;
        w.data.TRec = MyFunc::dfNumber(c.Field(QStringLiteral("NoOfItem"))).toInt();
        counted = true;
    });
    if (!counted) {
        res.status = DeclarationLoadResult::NotCounted;
        res.message = notFound(r);
        return res;
    }
    // Counts pages for the goods items only. PrepareDeclarationPages may raise TPage for memo
    // pages later, while mItemPages keeps this number.
    w.page.TPage = FrontPageCount(w.data.TRec);
    w.page.mItemPages = w.page.TPage;
    Trap(w, proc, [&] {
        w.data.userTexts = ReadPlacedTexts(db, QStringLiteral("DEC_PRN"), r);
        w.data.mPrnTextCount = int(w.data.userTexts.size());
        // Set last, so that a failed read does not mark the texts as read; the back pages below
        // are counted only with this flag set.
        w.data.userTextsRead = true;
    });
    if (w.data.userTextsRead && w.opt.bCustomsLayout) {
        w.page.mBackPages = 0;
        if (hooks.countBackPages)
            w.page.mBackPages = hooks.countBackPages(w);
    }
    w.page.CurPage = 1;
    if (hooks.getPrinterCtrl)
        Trap(w, kProc + QStringLiteral("GetPrinterCtrl"), [&] { hooks.getPrinterCtrl(w); });
    // Comes last because it replaces hdec: the steps above work on the row as stored, the pages
    // print the completed one.
    CompleteDeclarationData(w);
    res.status = DeclarationLoadResult::Loaded;
    return res;
}

// Call it after the load and before composing later pages, since ComposeDeclarationPage clamps to
// TPage and could not reach the memo pages until they are counted.
void PrepareDeclarationPages(DeclarationPrint& w, platform::PageCanvas& canvas)
{
    // Optional because there may be no connection; once opened, the snapshot lasts to the end of
    // the function and covers both the page and the memo.
    std::optional<platform::ReadSnapshot> reading;  // one reading of the database for all the statements
    if (w.db.mConnData)
        reading.emplace(*w.db.mConnData);
    // The canvas is hidden while page 1 is composed for its results alone, then put back to the
    // visibility it had.
    const bool visible = canvas.isVisible();
    canvas.setVisible(false);
    // Must come before CreatePrnMemo, which lays out what page 1 leaves in w. It also sets w.vp to
    // this canvas.
    ComposeDeclarationPage(w, 1, canvas);
    CreatePrnMemo(w);
    canvas.setVisible(visible);
}

int ComposeDeclarationPage(DeclarationPrint& w, int page, platform::PageCanvas& canvas)
{
    // The pointer is left in w after the return, so the canvas must live as long as anything still
    // uses w.vp.
    w.vp = &canvas;
    std::optional<platform::ReadSnapshot> reading;  // one reading of the database for all the statements
    if (w.db.mConnData)
        reading.emplace(*w.db.mConnData);
    if (page < 1)
        page = 1;
    // Handled before the clamp, so page 1 can be composed whatever TPage holds.
    if (page == 1) {
        w.page.CurPage = 1;
        w.page.StartItem = 1;
        DoDocument(w);
        return 1;
    }
    if (page > w.page.TPage)
        page = w.page.TPage;
    // Page 1 takes items 1 to 3 and each later page five: page 2 starts at item 4, page 3 at 9,
    // page 4 at 14.
    w.page.StartItem = (page - 2) * 5 + 4;
    w.page.CurPage = page;
    // Tested again because the clamp may have brought a higher page number down to 1.
    if (w.page.CurPage == 1)
        DoDocument(w);
    else
        DoDocument2(w);
    return page;
}

}  // namespace decprint
