// Benchmark of the printed documents: the short-shipment form of a 999-line declaration and the
// transaction report of 10,000 sends, composed and written to PDF, beside a floor (the same
// reads in one SQLite transaction). Prints the figures; not a test.
#include "core/ProgramState.h"
#include "platform/PageCanvas.h"
#include "platform/PdfOutput.h"
#include "reports/ShortShipmentForm.h"
#include "reports/TransReportSql.h"
#include "reports/TransactionReport.h"
#include "support/TestDatabases.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void FillDeclaration(platform::Connection& own, platform::Connection& exp, int lines)
{
    platform::Transaction a(own), b(exp);
    own.Execute(QStringLiteral("insert into short_hdr (transno, decno, cmcode, status, totnumpack, totunitpack) "
                               "values ('B0000000001', 'DB1', 'C1', 'A', 999, 'CT')"));
    exp.Execute(QStringLiteral("insert into hdec (refno, dec_no, fob_vb, fob_vf, curr_code, exch_r) values ('RB1', 'DB1', 1, 1, 'USD', 35)"));
    for (int i = 1; i <= lines; ++i) {
        own.Execute(QStringLiteral("insert into short_det (transno, decline, weight, weightu, decl_qty, decl_qtyu, num_pack, "
                                   "unit_pack, fob_vb, fob_vf, invno) values ('B0000000001', ?, ?, 'KGM', 5, 'PCE', 2, 'CT', 350, 10, ?)"),
                    {i, 10 + i % 7, QStringLiteral("INV%1").arg(i % 20)});
        exp.Execute(QStringLiteral("insert into ddec (refno, item, weight, qty, num_pack, fob_vb, fob_vf, curr_code, free_c) "
                                   "values ('RB1', ?, 20, 6, 3, 400, 12, 'USD', 0)"),
                    {i});
    }
    a.Commit();
    b.Commit();
}

void FillLog(platform::Connection& own, int sends)
{
    platform::Transaction t(own);
    for (int i = 0; i < sends; ++i)
        own.Execute(QStringLiteral("insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) values (?,?,?,?,?,?)"),
                    {QStringLiteral("L%1").arg(i / 2, 10, 10, QLatin1Char('0')), i % 2 + 1,
                     QDate(2026, 12, 1).addDays(i % 28).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("D"), QStringLiteral("C1"),
                     i % 10 == 0 ? QStringLiteral("Manual") : QString()});
    t.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    testing_support::UseHeadlessPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    auto& st = core::state();
    FillDeclaration(*st.mConnOwn, *st.mConnExport, 999);
    FillLog(*st.mConnOwn, 10000);

    // ---- short-shipment form, 999 lines
    QElapsedTimer t;
    t.start();
    {
        platform::Transaction tx(*st.mConnOwn);
        st.mConnOwn->Query(QStringLiteral("select * from short_det where transno=? order by decline"), {QStringLiteral("B0000000001")});
        st.mConnExport->Query(QStringLiteral("select d.* from ddec d, hdec h where h.refno=d.refno and h.dec_no=?"), {QStringLiteral("DB1")});
    }
    const double formFloor = Ms(t);
    platform::PageCanvas vp;
    vp.setFontName(QStringLiteral("Cordia New"));
    reports::ShortShipmentForm form(vp);
    form.mTransno = QStringLiteral("B0000000001");
    t.restart();
    form.LoadDeclaration();
    form.ComposeBothPasses();
    const double formCompose = Ms(t);
    t.restart();
    platform::PdfOutput::write(vp.document(), dir.filePath(QStringLiteral("form.pdf")));
    const double formPdf = Ms(t);
    std::printf("short-shipment form, 999 lines: %d pages; compose %.0f ms, PDF %.0f ms, total %.0f ms; floor %.1f ms\n",
                vp.pageCount(), formCompose, formPdf, formCompose + formPdf, formFloor);

    // ---- transaction report, 10,000 sends
    const QDate from(2026, 12, 1), to(2026, 12, 31);
    t.restart();
    {
        platform::Transaction tx(*st.mConnOwn);
        const auto sel = reports::ReportSelection(platform::DbKind::Sqlite, QString(), 1, from, to);
        platform::Recordset rs = st.mConnOwn->Query(sel.text, sel.params);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const auto c = reports::ReportSendCount(platform::DbKind::Sqlite, rs.Field(0).toString(), QString(),
                                                    rs.Field(QStringLiteral("senddate")).toDateTime().date());
            st.mConnOwn->Query(c.text, c.params);
        }
    }
    const double reportFloor = Ms(t);
    platform::PageCanvas rp;
    rp.setFontName(QStringLiteral("Tahoma"));
    reports::TransactionReport report(rp);
    report.DateFrom = from;
    report.DateTo = to;
    t.restart();
    report.Activate();
    report.DoDocument();
    const double reportCompose = Ms(t);
    t.restart();
    platform::PdfOutput::write(rp.document(), dir.filePath(QStringLiteral("report.pdf")));
    const double reportPdf = Ms(t);
    std::printf("transaction report, %d rows: %d pages; compose %.0f ms, PDF %.0f ms, total %.0f ms; floor %.1f ms\n",
                report.RecordCount(), rp.pageCount(), reportCompose, reportPdf, reportCompose + reportPdf, reportFloor);
    testing_support::CloseTestDatabases();
    return 0;
}
