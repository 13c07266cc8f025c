// Speed of the goods-unit import: a file of N lines through the importer (one select and one
// write per line, the window's event pass per line, one transaction for the file), first into an
// empty table (inserts), then again (updates). Floor: the same statements run directly on the same
// connection in one SQLite transaction, without reading the file or passing events.
//
//   bench_refimport [lines]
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

QString code(int i)
{
    const QString digits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return QString(digits[i / 1296 % 36]) + digits[i / 36 % 36] + digits[i % 36];
}

QString lineOf(int i)
{
    QString l = code(i) + QStringLiteral("หน่วยที่ %1").arg(i);
    l = l.leftJustified(38, QLatin1Char(' ')) + QStringLiteral("0101255631122599BENCH ");
    return l;
}

double floorRun(platform::Connection& c, const QStringList& lines)
{
    QElapsedTimer t;
    t.start();
    platform::Transaction tx(c);
    refdownload::LineCounts counts;
    for (const QString& l : lines)
        refdownload::ImportRfuntLine(c, l, counts);
    tx.Commit();
    return t.elapsed() / 1000.0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    const QString db = EmbeddedSchema::DatabaseFile(dir.path(), EmbeddedSchema::kCustRefName);
    EmbeddedSchema::CreateDatabase(EmbeddedSchema::Which::CustRef, db);
    platform::Connection c;
    c.Open(QStringLiteral("Provider=SQLite;Data Source=") + db);
    c.Execute(QStringLiteral("delete from rfunt"));

    QStringList lines;
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        lines.append(lineOf(i));
        bytes += platform::ToAnsi(lines.last()) + "\r\n";
    }
    QFile f(dir.filePath(QStringLiteral("rfunt.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();

    refdownload::ImportHooks hooks;
    hooks.cancelRequested = [] {
        QCoreApplication::processEvents();
        return false;
    };
    auto importRun = [&] {
        QElapsedTimer t;
        t.start();
        refdownload::RefImporter importer(c, dir.path(), hooks);
        const refdownload::ImportReport r = importer.GetRFUNT();
        if (r.rows != n)
            std::fprintf(stderr, "unexpected: %d rows\n", r.rows);
        return t.elapsed() / 1000.0;
    };
    const double insertRun = importRun();
    const double updateRun = importRun();
    c.Execute(QStringLiteral("delete from rfunt"));
    const double floorInsert = floorRun(c, lines);
    const double floorUpdate = floorRun(c, lines);
    std::printf("goods-unit import, %d lines\n", n);
    std::printf("  inserts: import %.3f s, floor %.3f s\n", insertRun, floorInsert);
    std::printf("  updates: import %.3f s, floor %.3f s\n", updateRun, floorUpdate);
    return 0;
}
