// Benchmark of the container documents: the three forms of a 700-line declaration (100 pages,
// 50 exporters) composed and written to PDF, beside a floor (the same reads in one SQLite
// transaction: the lines, one exporter per line, the header's lookups). Prints the figures;
// not a test.
#include "bench/floor/Floor.h"
#include "containerdocs/PortChangeRequest.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"
#include "core/ProgramState.h"
#include "platform/PdfOutput.h"
#include "support/TestDatabases.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Measures how long the container documents take to load, compose and write as PDF, against plain
// SQL reads of the same rows. Fill writes one synthetic declaration into three databases, and main
// times the floor once, then each form in turn. Everything is tied together by kRef, so one floor
// figure serves all the forms. Results are checked after the timing, and a form that fails to
// load, has too few pages or leaves an empty PDF goes to benchfloor::Problem before ExitCode ends
// the run.
const QString kRef = QStringLiteral("BC00000000001");
constexpr int kLines = 700;
// Line i belongs to exporter i % 50, so each exporter gets 14 of the 700 lines.
constexpr int kExporters = 50;

void Fill(platform::Connection& own, platform::Connection& exp, platform::Connection& ref)
{
    // One transaction per database, so the hundreds of inserts are not committed one by one.
    platform::Transaction a(own), b(exp), c(ref);
    // The codes here have to match the lookup rows inserted below: carprovince 20, load_port 2801,
    // and DISCHARGEPORT USLAX, which is country US and port LAX in rfipc.
    own.Execute(
        QStringLiteral("insert into short_hdr (transno, compname, cont_by, comptax, addrl1, city, cont_tel, conttype, "
                       "contno, carlicense, carprovince, TRANTYPE, vessel, voy, load_port, DISCHARGEPORT, goodsno) "
                       "values (?, 'APPLICANT', 'PACKER', '0105555000001', '1 ROAD', 'BANGKOK', '02', 1, 'SITU1', "
                       "'70-1', '20', '1', 'SIAM STAR', '2612E', '2801', 'USLAX', 'LCB1')"),
        {kRef});
    // The changed load port 0100 differs from the header's 2801 and has an rfars row of its own.
    own.Execute(QStringLiteral("insert into cont_chg (transno, vessel, voy, load_port) values (?, 'NEW', '1', '0100')"),
                {kRef});
    for (int i = 1; i <= kLines; ++i)
        own.Execute(
            QStringLiteral("insert into short_det (transno, decline, item, decno, cmcode, num_pack, unit_pack, weight, "
                           "weight_u) values (?, ?, ?, ?, ?, 3, 'CT', ?, 'KGM')"),
            {kRef, i, i, QStringLiteral("A28016912%1").arg(i, 5, 10, QLatin1Char('0')),
             QStringLiteral("C%1").arg(i % kExporters), 10.5 + i});
    // Runs from 0 to 49, the same range as i % kExporters above, so every line finds its company.
    for (int k = 0; k < kExporters; ++k)
        exp.Execute(QStringLiteral(
                        "insert into company (cmcode, prefix_th, thaidescr, engdescr, addrl1, addrl2, city, zipcode, "
                        "TEL) values (?, 'บริษัท', ?, ?, '1 ถนนพระราม 3', 'แขวงบางโพงพาง เขตยานนาวา', "
                        "'กรุงเทพมหานคร', '10120', '02-294-1234')"),
                    {QStringLiteral("C%1").arg(k), QStringLiteral(u"ผู้ส่งออก %1 จำกัด").arg(k),
                     QStringLiteral("EXPORTER %1 CO., LTD.").arg(k)});
    ref.Execute(
        QStringLiteral("insert into rfars (ar_code, ar_name) values ('2801', 'LAEM CHABANG'), ('0100', 'BANGKOK')"));
    ref.Execute(QStringLiteral("insert into rfprovince (province, descr) values ('20', 'CHONBURI')"));
    ref.Execute(
        QStringLiteral("insert into rfipc (coun_code, iso_port, port_name) values ('US', 'LAX', 'LOS ANGELES')"));
    a.Commit();
    b.Commit();
    c.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before QGuiApplication is built, as Qt picks its platform plugin in that constructor.
    testing_support::UseHeadlessPlatform();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    auto& st = core::state();
    Fill(*st.mConnOwn, *st.mConnExport, *st.mConnRef);

    benchfloor::Stopwatch t;
    {
        // Nothing is written, so there is no commit. The transaction ends with this block, before
        // the stopwatch is read, and so its closing counts in the floor.
        platform::Transaction tx(*st.mConnOwn);
        st.mConnOwn->Query(QStringLiteral("select * from short_hdr where transno=?"), {kRef});
        st.mConnOwn->Query(QStringLiteral("select count(*) from short_det where transno=?"), {kRef});
        platform::Recordset lines =
            st.mConnOwn->Query(QStringLiteral("select * from short_det where transno=? order by item"), {kRef});
        // One query per line, not per exporter: 700 lookups for 50 companies.
        for (; !lines.IsEOF(); lines.MoveNext())
            st.mConnExport->Query(QStringLiteral("select * from company where cmcode=?"),
                                  {lines.Field(QStringLiteral("cmcode"))});
        st.mConnRef->Query(QStringLiteral("select * from rfprovince where province=?"), {QStringLiteral("20")});
        st.mConnRef->Query(QStringLiteral("select * from rfars where ar_code=?"), {QStringLiteral("2801")});
        st.mConnRef->Query(QStringLiteral("select * from rfipc where iso_port=? and coun_code=?"),
                           {QStringLiteral("LAX"), QStringLiteral("US")});
        st.mConnOwn->Query(QStringLiteral("select * from cont_chg where transno=?"), {kRef});
    }
    const double floor = t.ms();

    using Make = std::function<std::unique_ptr<containerdocs::ContainerDocument>(platform::PageCanvas&)>;
    const std::pair<const char*, Make> forms[] = {
        {"goods transfer slip",
         [](platform::PageCanvas& c) { return std::make_unique<containerdocs::TransferSlip>(c); }},
        {"vessel change",
         [](platform::PageCanvas& c) { return std::make_unique<containerdocs::VesselChangeRequest>(c); }},
        {"port change", [](platform::PageCanvas& c) { return std::make_unique<containerdocs::PortChangeRequest>(c); }},
    };
    for (const auto& [name, make] : forms) {
        platform::PageCanvas vp;
        vp.setFontName(QStringLiteral("CordiaUPC"));
        vp.setFontSize(10.5);
        auto doc = make(vp);
        doc->mTransno = kRef;
        const QString pdfFile = dir.filePath(QStringLiteral("cont.pdf"));
        // The forms share one file name, so without this the size check below could pass on the
        // PDF of the form before.
        QFile::remove(pdfFile);
        // Starts after the canvas and the form are built, so their construction is in neither
        // figure.
        t.restart();
        const auto loaded = doc->Load();
        doc->DoDocument();
        const double compose = t.ms();
        t.restart();
        platform::PdfOutput::write(vp.document(), pdfFile);
        const double pdf = t.ms();
        // A form that did not load its declaration composes nothing, fast.
        if (loaded != containerdocs::ContainerDocument::LoadResult::Loaded)
            benchfloor::Problem("%s: the declaration did not load (missing: %s)", name,
                                qPrintable(doc->Missing().join(QStringLiteral(", "))));
        // TPage counts the pages of the lines; a form may compose more than that, but not fewer.
        if (doc->TPage <= 0 || vp.pageCount() < doc->TPage || QFileInfo(pdfFile).size() <= 0)
            benchfloor::Problem("%s: %d pages of the lines, %d composed, PDF of %lld bytes", name, int(doc->TPage),
                                int(vp.pageCount()), (long long)QFileInfo(pdfFile).size());
        std::printf("%s, %d lines: %d pages; load and compose %.0f ms, PDF %.0f ms, total %.0f ms; floor %.1f ms\n",
                    name, kLines, vp.pageCount(), compose, pdf, compose + pdf, floor);
    }
    // Closed while dir still exists, as the temporary folder is deleted when main returns.
    testing_support::CloseTestDatabases();
    return benchfloor::ExitCode();
}
