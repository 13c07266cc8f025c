// Speed of the goods-unit import: a file of N lines (N = 200, 2,000 and 20,000) through the
// importer, first into an empty table (inserts), then again (updates). Floor: the statements the
// import ran, captured and replayed by SQLite itself (bench/floor).
//
//   bench_refimport [--smoke] [--sizes N,N,...]
#include "bench/floor/Floor.h"
#include "platform/Codec874.h"
#include "platform/Db.h"
#include "refdownload/RefImport.h"
#include "refdownload/RefLines.h"
#include "schema/EmbeddedSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Three base-36 digits, the most significant first, with 1296 being 36 times 36. For i = 2000 they
// are 1, 19 and 20, which gives "1JK". Codes differ for i below 46,656 and then start again at
// "000".
QString code(int i)
{
    const QString digits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return QString(digits[i / 1296 % 36]) + digits[i / 36 % 36] + digits[i % 36];
}

// Padding is done on the text before it is encoded, so the 38 counts characters and not bytes. The
// tail thus starts at the same column on each line, however many digits i has.
QString lineOf(int i)
{
    QString l = code(i) + QStringLiteral("หน่วยที่ %1").arg(i);
    l = l.leftJustified(38, QLatin1Char(' ')) + QStringLiteral("0101255631122599BENCH ");
    return l;
}

void runSize(int n, int runs)
{
    QTemporaryDir dir;
    const QString db = EmbeddedSchema::DatabaseFile(dir.path(), EmbeddedSchema::kCustRefName);
    EmbeddedSchema::CreateDatabase(EmbeddedSchema::Which::CustRef, db);
    platform::Connection c;
    c.Open(QStringLiteral("Provider=SQLite;Data Source=") + db);
    // The import's check expects exactly n rows, so rows that came with the new database must not
    // stay.
    c.Execute(QStringLiteral("delete from rfunt"));

    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes += platform::ToAnsi(lineOf(i)) + "\r\n";
    QFile f(dir.filePath(QStringLiteral("rfunt.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();

    refdownload::ImportHooks hooks;
    // The window's cancel check.
    hooks.cancelRequested = refdownload::RunEventsThenAsk([] { return false; });
    // Each run builds a new importer. The count in the table is checked besides the rows read: a
    // second import that inserted instead of updating would leave 2n rows and be reported.
    auto import = [&] {
        refdownload::RefImporter importer(c, dir.path(), hooks);
        const refdownload::ImportReport r = importer.GetRFUNT();
        if (r.rows != n)
            benchfloor::Problem("the import read %d rows of %d", r.rows, n);
        const int stored = c.Query(QStringLiteral("select count(*) from rfunt")).Field(0).toInt();
        if (stored != n)
            benchfloor::Problem("the import left %d rows of %d in the table", stored, n);
    };
    auto empty = [&] { c.Execute(QStringLiteral("delete from rfunt")); };
    const QString size = QStringLiteral("%1 lines").arg(n);
    {
        benchfloor::Recording rec({&c});
        benchfloor::Report("reference import, inserts", size, benchfloor::Measure(rec, runs, empty, import));
    }
    {
        // No reset is passed here: this round needs the rows the round above left in the table, so
        // the two blocks cannot change places.
        benchfloor::Recording rec({&c});
        benchfloor::Report("reference import, updates", size, benchfloor::Measure(rec, runs, {}, import));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> sizes = {200, 2000, 20000};
    int runs = 3;
    if (args.contains(QStringLiteral("--smoke"))) {
        sizes = {50};
        runs = 1;
    }
    // Read after --smoke, so with both options the listed sizes are run, once each.
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString& v : args.at(i + 1).split(QLatin1Char(',')))
            sizes << v.toInt();
    }
    for (int n : sizes)
        runSize(n, runs);
    return benchfloor::ExitCode();
}
