// Names of backups and PDFs, the file stamp, cleaning, retries, safe copies and deletions.
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace ResponseFiles;

// The stamp is the seventh part between underscores: 20240115093000 after six parts reads as
// 2024-01-15T09:30:00. A name with too few parts, or with a seventh part such as "g" that is no
// moment, gives an empty string rather than a guess.
TEST(ResponseFileNames, FileStamp)
{
    const struct {
        const char* name;
        const char* stamp;
    } cases[] = {
        {"a_b_c_d_e_f_20240115093000_h.xml", "2024-01-15T09:30:00"},
        {"RES_SDCA_X_1_2_3_20241231235959_9.xml", "2024-12-31T23:59:59"},
        {"a_b_c_d.xml", ""},
        {"a_b_c_d_e_f_g_h_i.xml", ""},
        {"plain.xml", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileStamp(QLatin1String(c.name)), QLatin1String(c.stamp)) << c.name;
}

// The new extension replaces everything from the first dot, so "a.b.xml" becomes "a.bak", not
// "a.b.bak". It may come with or without its own dot and with blanks around it. An extension of
// nothing, or of a lone dot, leaves the name's own extension in place. Characters such as ":", "/"
// and "\" are dropped from both parts.
TEST(ResponseFileNames, BackupName)
{
    const struct {
        const char* name;
        const char* ext;
        const char* backup;
    } cases[] = {
        {"resp.xml", ".bak", "resp.bak"}, {"resp.xml", "bak", "resp.bak"}, {"resp.xml", " bak ", "resp.bak"},
        {"a.b.xml", "bak", "a.bak"},      {"noext", "bak", "noext.bak"},   {"resp.xml", "", "resp.xml"},
        {"resp.xml", ".", "resp.xml"},    {"re:sp.xml", "", "resp.xml"},   {"resp.xml", "b/a\\k", "resp.bak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupName(QLatin1String(c.name), QLatin1String(c.ext)), QLatin1String(c.backup)) << c.name << c.ext;
}

TEST(ResponseFileNames, PdfNameAndCleaning)
{
    // The parts are trimmed before they are joined, the time is written as fourteen digits without
    // separators, and just the first two characters of the last argument are kept: "0409" ends the
    // name as "04".
    EXPECT_EQ(PdfFileName(QStringLiteral(" R1 "), QStringLiteral("D1 "), QStringLiteral("T1"),
                          QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QStringLiteral("0409")),
              QStringLiteral("R1_D1_T1_20240305140709_04"));
    // Values from outside cannot climb out of the folder or name a device.
    EXPECT_EQ(PdfFileName(QStringLiteral("../../x"), QStringLiteral("a\\b"), QStringLiteral("c:d"),
                          QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)), QStringLiteral("?*")),
              QStringLiteral("....x_ab_cd_20240305000000_"));
    // Dots are allowed in a name, so ".." passes a filter on characters alone. It would mean the
    // parent folder, hence the replacement by "_".
    EXPECT_EQ(CleanFileName(QStringLiteral("..")), QStringLiteral("_"));
    EXPECT_EQ(CleanFileName(QStringLiteral("a\tb\"<>|.xml")), QStringLiteral("ab.xml"));
}

TEST(ResponseFileRetry, TriesElevenTimesWithTenWaits)
{
    int waits = 0;
    // Counting replaces the real wait, so the test does not pause between tries.
    SetRetryWait([&] { ++waits; });
    // The values sit on both sides of the limit: 1 succeeds without waiting, 11 on the last try
    // after ten waits, and 12 is never reached, so Retry gives up with false after eleven tries.
    for (int succeedAt : {1, 2, 11, 12}) {
        waits = 0;
        int tries = 0;
        const bool ok = Retry([&] { return ++tries >= succeedAt; });
        EXPECT_EQ(ok, succeedAt <= 11) << succeedAt;
        EXPECT_EQ(tries, std::min(succeedAt, 11)) << succeedAt;
        // Waits come between tries only, none after the last one, whether it succeeded or not.
        EXPECT_EQ(waits, std::min(succeedAt, 11) - 1) << succeedAt;
    }
    // The wait set above holds a reference to the local counter, so it must be taken out before
    // the test returns.
    SetRetryWait({});
}

class ResponseFileMoves : public testing_support::TestEnv {};

TEST_F(ResponseFileMoves, CopyReplacesAndMoveKeepsTheFileUntilTheCopyExists)
{
    writeFile(QStringLiteral("a.xml"), "new");
    writeFile(QStringLiteral("b.xml"), "old");
    EXPECT_TRUE(CopyReplacing(path(QStringLiteral("a.xml")), path(QStringLiteral("b.xml"))));
    EXPECT_EQ(readFile(QStringLiteral("b.xml")), QByteArray("new"));
    // A copy that fails must leave the target as it was. Deleting the target before knowing that
    // the source can be read would lose "new" here.
    EXPECT_FALSE(CopyReplacing(path(QStringLiteral("missing.xml")), path(QStringLiteral("b.xml"))));
    EXPECT_EQ(readFile(QStringLiteral("b.xml")), QByteArray("new"));

    QDir(folder()).mkdir(QStringLiteral("in"));
    writeFile(QStringLiteral("in/bad.xml"), "<x");
    // The test makes "in" but not "in/error": the move itself creates the folder beside the file.
    EXPECT_TRUE(MoveToErrorFolder(path(QStringLiteral("in/bad.xml"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("in/bad.xml"))));
    EXPECT_EQ(readFile(QStringLiteral("in/error/bad.xml")), QByteArray("<x"));
    // A later file of the same name keeps the earlier one: it takes the first free counter.
    for (const char* content : {"<y", "<z"}) {
        writeFile(QStringLiteral("in/bad.xml"), content);
        EXPECT_TRUE(MoveToErrorFolder(path(QStringLiteral("in/bad.xml"))));
    }
    // Without an extension the counter goes at the end of the name, giving "noext_1"; with one it
    // goes before the dot, as in "bad_1.xml".
    writeFile(QStringLiteral("in/noext"), "1");
    EXPECT_TRUE(MoveToErrorFolder(path(QStringLiteral("in/noext"))));
    writeFile(QStringLiteral("in/noext"), "2");
    EXPECT_TRUE(MoveToErrorFolder(path(QStringLiteral("in/noext"))));
    // Contents are compared, not just existence, to show that each file kept its own name and none
    // was overwritten.
    EXPECT_EQ(readFile(QStringLiteral("in/error/bad.xml")), QByteArray("<x"));
    EXPECT_EQ(readFile(QStringLiteral("in/error/bad_1.xml")), QByteArray("<y"));
    EXPECT_EQ(readFile(QStringLiteral("in/error/bad_2.xml")), QByteArray("<z"));
    EXPECT_EQ(readFile(QStringLiteral("in/error/noext_1")), QByteArray("2"));

    // "error" cannot be made a folder: the file stays.
    QDir(folder()).mkdir(QStringLiteral("in2"));
    // A plain file already holds the name the folder needs, so creating the folder fails and there
    // is nowhere to move to.
    writeFile(QStringLiteral("in2/error"), "a file");
    writeFile(QStringLiteral("in2/bad.xml"), "<x");
    EXPECT_FALSE(MoveToErrorFolder(path(QStringLiteral("in2/bad.xml"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("in2/bad.xml"))));
}

TEST_F(ResponseFileMoves, RemoveFilesTellsForEachWhetherItIsGone)
{
    writeFile(QStringLiteral("plain"), "x");
    QDir(folder()).mkdir(QStringLiteral("sub"));
    struct Case {
        QString path;
        // True means that nothing is left at the path, not that this call deleted something; a
        // missing file therefore counts as gone.
        bool gone;
        const char* what;
    };
    const Case cases[] = {
        {path(QStringLiteral("plain")), true, "a file, deleted"},
        {path(QStringLiteral("missing.xml")), true, "a file that is not there"},
        {path(QStringLiteral("plain/below.xml")), true, "a file below a file (not there either)"},
        {path(QStringLiteral("sub")), false, "a folder, which stays"},
    };
    // Enough files besides them that several workers take part, each file deleted.
    QStringList paths;
    for (const Case& c : cases)
        paths << c.path;
    for (int i = 0; i < 100; ++i) {
        // These files lie inside "sub", which is in the same list. Even if they are all deleted
        // first, the emptied folder has to stay.
        writeFile(QStringLiteral("sub/f%1.xml").arg(i), "y");
        paths << path(QStringLiteral("sub/f%1.xml").arg(i));
    }
    // Answers come back in the order of the paths, whichever worker finishes first; the checks
    // below match them by index.
    const QVector<bool> gone = RemoveFiles(paths);
    // This has to stop the test on failure, because the loops below index the answers by the
    // positions of the paths.
    ASSERT_EQ(gone.size(), paths.size());
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i)
        EXPECT_EQ(gone.at(i), cases[i].gone) << cases[i].what;
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("plain"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("sub"))).isDir());
    // The first four paths are the cases above; the hundred files follow from index 4.
    for (qsizetype i = qsizetype(std::size(cases)); i < paths.size(); ++i) {
        EXPECT_TRUE(gone.at(i)) << paths.at(i).toStdString();
        EXPECT_FALSE(QFile::exists(paths.at(i))) << paths.at(i).toStdString();
    }
}

}  // namespace

namespace {

// A response's stamp that names no second takes the second its file's name carries where the two
// agree; a stamp that names its second, or one the name does not agree with, stays as it is.
TEST(ResponseFileNames, AStampNamingNoSecondTakesTheNamesSecond)
{
    const QString named = QStringLiteral("2026-12-12T10:32:10");
    const struct {
        const char* stamp;
        // This has the form FileStamp returns, including the empty string for a name without a
        // stamp.
        const char* fileStamp;
        // A filled-in stamp comes out in ISO form even if it was written with slashes. An offset
        // is kept and the time is compared as written, without conversion: 10:32+07:00 agrees with
        // 10:32:10 and gains its second before the offset.
        const char* read;
    } cases[] = {
        {"", "2026-12-12T10:32:10", "2026-12-12T10:32:10"},
        {"", "", ""},
        {"2026-12-12", "2026-12-12T10:32:10", "2026-12-12T10:32:10"},
        {"12/12/2026", "2026-12-12T10:32:10", "2026-12-12T10:32:10"},
        {"2026-12-12T10:32", "2026-12-12T10:32:10", "2026-12-12T10:32:10"},
        {"12/12/2026 10:32", "2026-12-12T10:32:10", "2026-12-12T10:32:10"},
        {"2026-12-12T10:32+07:00", "2026-12-12T10:32:10", "2026-12-12T10:32:10+07:00"},
        {"2026-12-12T10:32Z", "2026-12-12T10:32:10", "2026-12-12T10:32:10Z"},
        // The name disagrees: another day, another minute.
        {"2026-12-11", "2026-12-12T10:32:10", "2026-12-11"},
        {"2026-12-12T10:33", "2026-12-12T10:32:10", "2026-12-12T10:33"},
        // The stamp names its second; the name names none, or no moment.
        {"2026-12-12T10:32:50", "2026-12-12T10:32:10", "2026-12-12T10:32:50"},
        {"2026-12-12", "", "2026-12-12"},
        {"2026-12-12", "ab-cd-efTgh:ij:kl", "2026-12-12"},
        {"-", "2026-12-12T10:32:10", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResponseReader::StampWithFileName(QLatin1String(c.stamp), QLatin1String(c.fileStamp)),
                  QLatin1String(c.read))
            << c.stamp << " / " << c.fileStamp;
    // A null string, unlike the empty but non-null one in the table, must also take the whole
    // stamp from the name.
    EXPECT_EQ(ResponseReader::StampWithFileName(QString(), named), named);
}

}  // namespace
