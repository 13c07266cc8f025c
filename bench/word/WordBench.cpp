// Speed of the user's word on a held answer: one short declaration sent N times in one day (N = 10
// and 20), each document rejected by customs with a stamp that names the day alone, each rejection
// placed on its document by the user's word, and customs' acceptance (its stamp the day alone too)
// read last and held among the documents. The word is the question (the choice among the documents,
// with what each one's word does) and the placing on the last document: the declaration accepted,
// its figures written back. Beside it the floor: the statements of the placing and of the question
// (which works each choice out in memory from the declaration read once), captured and replayed by
// SQLite itself (bench/floor), committed where the word committed; and for each unit the word rolls
// back, were there one, the least such a unit needs: the word written, each table the word is worked
// out from read once (the documents, the answers, customs' messages, the status), rolled back.
// Usage: wexil_bench_word [--smoke] [--sizes N,N,...]
#include "bench/floor/Floor.h"
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"
#include "platform/Db.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kRef = QStringLiteral("BNCH000000001");
const QString kDec = QStringLiteral("D0000000000001");
const QString kExportRef = QStringLiteral("E000000001");
const QString kDay = QStringLiteral("2026-12-12");

// The declaration, its N documents (each line's weight its own), the N-1 rejections placed, and the
// acceptance held.
void fill(platform::Connection& own, platform::Connection& exp, int n)
{
    platform::Transaction ownTx(own);
    platform::Transaction expTx(exp);
    own.Execute(QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS, GROSSWGT, TOTNETW, TOTNUMPACK)"
                               " values (?, ?, 'C001', 'W', 900, 800, 30)"),
                {kRef, kDec});
    exp.Execute(QStringLiteral("insert into hdec (refno, dec_no, GROSSWGT, status_code) values (?, ?, 1000, '0409')"),
                {kExportRef, kDec});
    exp.Execute(QStringLiteral("insert into inv_hdr (refno, totpack, TOTNETW) values (?, 40, 850)"), {kExportRef});
    for (int l = 1; l <= 2; ++l) {
        own.Execute(
            QStringLiteral("insert into short_det (TRANSNO, DECLINE, FOB_VB, FOB_VF, NUM_PACK, UNIT_PACK, WEIGHT,"
                           " WEIGHTU, QTY, QTY_U, GROSSD_WGT) values (?, ?, 1000, 30, 15, 'CT', 400, 'KGM', 5,"
                           " 'C62', 450)"),
            {kRef, l});
        exp.Execute(
            QStringLiteral("insert into ddec (refno, item, fob_vb, fob_vf, num_pack, unit_pack, Weight, weight_u,"
                           " qty, qty_u, curr_code) values (?, ?, 5000, 150, 20, 'CT', 500, 'KGM', 9, 'C62', 'USD')"),
            {kExportRef, l});
        exp.Execute(QStringLiteral("insert into inv_det (refno, item, gross_wgt) values (?, ?, 500)"), {kExportRef, l});
    }
    const QDateTime first(QDate(2026, 12, 12), QTime(8, 0));
    for (int k = 1; k <= n; ++k) {
        own.Execute(
            QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,QTY,QTY_U,DECL_QTY,DECL_QTYU,NUM_PACK,"
                           "UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT) select TRANSNO,?,DECLINE,QTY,QTY_U,"
                           "DECL_QTY,DECL_QTYU,NUM_PACK,UNIT_PACK,WEIGHT+?,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT "
                           "from short_det where TRANSNO=?"),
            {k, k, kRef});
        own.Execute(QStringLiteral(
                        "insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK,"
                        "ANSWER,ANSWERSTAMP,LINES) select TRANSNO,?,?,?,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK,?,?,2 from "
                        "short_hdr where TRANSNO=?"),
                    {k, QStringLiteral("doc%1.xml").arg(k), first.addSecs(600 * k),
                     k < n ? QVariant(QStringLiteral("SDCR")) : QVariant(), k < n ? QVariant(kDay) : QVariant(), kRef});
        // Customs' answer of it, read after it went: a rejection placed by the word (the first needs
        // none: it was the only document then), and last the acceptance, held.
        const bool accepted = k == n;
        own.Execute(QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD) "
                                   "values (?,?,?,?,?,?,?,?)"),
                    {kRef, k, accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"), kDay, k, k,
                     accepted || k == 1 ? 0 : k, accepted ? 0 : 1});
        own.Execute(QStringLiteral("insert into response (REFNO,ITEM,MSGTYPE,SENDDATE,SENDTIME,MESSAGE) values "
                                   "(?,?,?,?,'',?)"),
                    {kRef, k, accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"), QDate(2026, 12, 12),
                     accepted ? QStringLiteral("accepted") : QStringLiteral("rejected")});
    }
    own.Execute(QStringLiteral("update short_hdr set STATUS='E' where TRANSNO=?"), {kRef});
    exp.Execute(QStringLiteral("insert into company (CMCODE, BACKUPPATH, BACKUPEXT) values ('C001', '', 'bak')"));
    expTx.Commit();
    ownTx.Commit();
}

// The least one choice of the question needs: its word written, each table the word is worked out
// from read once, whole for the declaration (taken back by the floor).
QList<benchfloor::Statement> choiceFloor(int index, int n)
{
    const auto statement = [](const char* sql, QVariantList values) {
        benchfloor::Statement s;
        s.sql = sql;
        s.values = std::move(values);
        return s;
    };
    return {statement("update SENT_ANSWER set USERWORD=? where TRANSNO=? and ANSWERNO=?",
                      {qint64(index % n + 1), kRef, qint64(n)}),
            statement("select SEQ,FILENAME,HANDED,ANSWER,ANSWERSTAMP,STATE,LINES from SENT_DOC where TRANSNO=? "
                      "order by SEQ",
                      {kRef}),
            statement("select ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD,WRITTEN,WORDREAD from SENT_ANSWER "
                      "where TRANSNO=? order by ANSWERNO",
                      {kRef}),
            statement("select ITEM,MESSAGE from response where REFNO=?", {kRef}),
            statement("select STATUS from short_hdr where TRANSNO=?", {kRef})};
}

// A copy of the filled databases in a fresh folder, opened.
std::unique_ptr<QTemporaryDir> freshRound(const QString& templ)
{
    auto dir = std::make_unique<QTemporaryDir>();
    for (const QString& name : QDir(templ).entryList(QDir::Files))
        QFile::copy(templ + QLatin1Char('/') + name, dir->path() + QLatin1Char('/') + name);
    testing_support::OpenTestDatabases(dir->path());
    core::state().bZODProj = true;  // with activity rows
    return dir;
}

// The word: the question (the choice, with what each document's word does) and the placing on the
// last document. False when nothing was held, or the word placed nothing.
bool word(int n)
{
    platform::Connection& own = *core::state().mConnOwn;
    OutboxRows::Row row;
    row.transno = kRef;
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own, kRef);
    if (held.kind != SentDocuments::Answer::Kind::Held || held.awaiting.last().seq != n)
        return false;
    row.held = held;
    if (held.awaiting.size() > 2) {
        if (OutboxRows::Choices(own, row).size() != held.awaiting.size())
            return false;
    } else if (OutboxRows::PlaceQuestion(own, row).isEmpty()) {
        return false;
    }
    return OutboxRows::PlaceHeldAnswer(own, row, n, QStringLiteral("bench")).placed;
}

// The declaration accepted by the word, nothing held.
bool settled()
{
    platform::Connection& own = *core::state().mConnOwn;
    return own.Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {kRef}).Field(0).toString()
               == QStringLiteral("A")
           && SentDocuments::HeldAnswer(own, kRef).kind == SentDocuments::Answer::Kind::None;
}

void runSize(int n, int runs)
{
    QTemporaryDir templ;
    testing_support::CreateTestDatabases(templ.path());
    testing_support::OpenTestDatabases(templ.path());
    fill(*core::state().mConnOwn, *core::state().mConnExport, n);
    testing_support::CloseTestDatabases();

    const auto once = [n](const char* which) {
        const benchfloor::Stopwatch t;
        const bool placed = word(n);
        const double ms = t.ms();
        if (!placed || !settled())
            benchfloor::Problem("word (%s, %d documents): %s", which, n, placed ? "not settled" : "nothing placed");
        return ms;
    };
    double first = 0;
    {
        auto round = freshRound(templ.path());
        first = once("first run");
        testing_support::CloseTestDatabases();
    }
    std::unique_ptr<benchfloor::Recording> rec;
    {
        auto round = freshRound(templ.path());
        rec = std::make_unique<benchfloor::Recording>(
            QList<platform::Connection*>{core::state().mConnOwn.get(), core::state().mConnExport.get()});
        rec->setTakenBackAs([n](int index) { return choiceFloor(index, n); });
        rec->capture([&] { once("captured"); });
        std::fprintf(stderr,
                     "word of %d documents: %d statements run, %d choices taken back, floor of %lld statements "
                     "(%d texts), %d commits\n",
                     n, rec->ran(), rec->takenBack(), (long long)rec->statements().size(), rec->distinctTexts(),
                     rec->commits());
        testing_support::CloseTestDatabases();
    }
    QVector<double> project, floor;
    for (int r = 0; r < runs; ++r) {
        {
            auto round = freshRound(templ.path());
            project << once("timed run");
            testing_support::CloseTestDatabases();
        }
        {
            auto round = freshRound(templ.path());
            rec->setConnections({core::state().mConnOwn.get(), core::state().mConnExport.get()});
            floor << rec->replayMs();
            testing_support::CloseTestDatabases();
        }
    }
    benchfloor::Figures f;
    f.firstMs = first;
    f.firstFloorMs = floor.first();
    f.warmMs = benchfloor::Median(project);
    f.warmFloorMs = benchfloor::Median(floor);
    benchfloor::Report("word on a held answer", QStringLiteral("%1 documents").arg(n), f);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> sizes = {10, 20};
    int runs = 5;
    if (args.contains(QStringLiteral("--smoke"))) {
        sizes = {4};
        runs = 1;
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString& v : args.at(i + 1).split(QLatin1Char(',')))
            sizes << v.toInt();
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    for (const int n : std::as_const(sizes))
        runSize(n, runs);
    platform::SetPrompter(nullptr);
    return benchfloor::ExitCode();
}
