// The headless demo road run as its own program, as tools/demo-main-road runs it: what the
// composition of the amended declaration's PDF leaves out is on its standard error, one
// "[warning] <Ref. No.>: <warning>" line each; the plain demo composes without one.
#include "platform/Db.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

struct RoadRun {
    int exitCode = -1;
    QStringList out;       // lines of the standard output
    QStringList err;       // lines of the standard error
    QStringList warnings;  // the "[warning] " lines of err
};

class DemoRoadTest : public testing_support::TestEnv {
protected:
    // The road's executable on `args`, in the environment of the test (its HOME and settings
    // store inside the test's folder, the offscreen platform).
    static RoadRun runRoad(const QStringList& args)
    {
        QProcess road;
        road.start(QStringLiteral(WEXIL_DEMO_ROAD), args);
        RoadRun run;
        if (!road.waitForFinished(120000)) {
            ADD_FAILURE() << "the road did not finish: " << road.errorString().toStdString();
            road.kill();
            road.waitForFinished();
            return run;
        }
        run.exitCode = road.exitStatus() == QProcess::NormalExit ? road.exitCode() : -1;
        run.out = QString::fromLocal8Bit(road.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        run.err = QString::fromLocal8Bit(road.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        run.warnings = run.err.filter(QRegularExpression(QStringLiteral("^\\[warning\\] ")));
        return run;
    }
    // The road ended in a PDF: it says so with exit code 0 and prints the file's path.
    static void expectPdf(const RoadRun& run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
        ASSERT_EQ(run.out.size(), 1) << run.out.join(u'\n').toStdString();
        EXPECT_TRUE(run.out.first().endsWith(QStringLiteral(".PDF"))) << run.out.first().toStdString();
        EXPECT_TRUE(QFileInfo(run.out.first()).isFile()) << run.out.first().toStdString();
    }
};

TEST_F(DemoRoadTest, ThePlainDemoComposesWithoutWarnings)
{
    const RoadRun run = runRoad({path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT)});
    expectPdf(run);
    EXPECT_EQ(run.warnings.join(u'\n').toStdString(), "") << run.err.join(u'\n').toStdString();
}

// A demo folder made before, whose short declaration gives one line a package unit code of four
// letters where the reference's codes have two: the acceptance writes it into the export
// declaration, the composition has no name for it, and the road's standard error says so.
TEST_F(DemoRoadTest, AWarningOfTheCompositionIsOnTheStandardError)
{
    const QString demo = path(QStringLiteral("demo"));
    ASSERT_NO_THROW(DemoData::CreateDemoFolder(demo, QStringLiteral(WEXIL_VAN_CLIENT)));
    QString refno;
    {
        platform::Connection own;
        own.Open(QStringLiteral("Provider=SQLite;Data Source=%1")
                     .arg(EmbeddedSchema::DatabaseFile(demo, DemoData::kOwnName)));
        own.Execute(
            QStringLiteral("update short_det set UNIT_PACK='CTNX' where transno='DEMO000000001' and DECLINE=2"));
        platform::Connection exp;
        exp.Open(QStringLiteral("Provider=SQLite;Data Source=%1")
                     .arg(EmbeddedSchema::DatabaseFile(demo, DemoData::kExportName)));
        const QVariant decno =
            own.Query(QStringLiteral("select DECNO from short_hdr where transno='DEMO000000001'")).Field(0);
        refno = exp.Query(QStringLiteral("select refno from hdec where dec_no=?"), {decno}).Field(0).toString();
    }
    ASSERT_FALSE(refno.isEmpty());

    const RoadRun run = runRoad({QStringLiteral("--existing"), demo});
    expectPdf(run);  // written all the same
    EXPECT_EQ(run.warnings.join(u'\n').toStdString(),
              QStringLiteral(u"[warning] %1: หน้า 1 ช่อง \"รายการที่ 2 จำนวนลักษณะและหีบห่อ\" ไม่มีชื่อหน่วยหีบห่อของรหัส CTNX")
                  .arg(refno)
                  .toStdString())
        << run.err.join(u'\n').toStdString();
}

}  // namespace
