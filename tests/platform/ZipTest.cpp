/*
 * Writes archives with ZipWriter and reads them back with ZipList, ZipReadEntry, ZipExtract and
 * ZipReader, each test in a temporary folder of its own. A writer gathers entries and puts the
 * archive in place at Commit; dropped before that, it leaves the target as it was. Archives that
 * the writer is not used for, with links, other file kinds or large declared sizes, come from
 * WriteRawZip. The later tests pin down what reading refuses: names that leave the folder, entries
 * that are not regular files, and data beyond the limits. In these cases extraction must fail
 * without leaving the checked files behind.
 */
#include "platform/Zip.h"
#include "support/ZipFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using platform::ZipWriter;

namespace {

// googletest makes a new fixture object for each test, and QTemporaryDir removes its folder when
// destroyed, so no file passes from one test to the next.
class ZipTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Makes the missing parent folders first, as QFile does not create them. A failed ASSERT
    // returns from this helper alone and the calling test goes on. The file is closed on return,
    // so its bytes can be read at once.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QDir(dir.path()).mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing file and an empty one both give an empty array; use QFileInfo::exists where the
    // difference matters.
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
    // Subfolders and their contents are not listed.
    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(ZipTest, WritesFilesAndDataThatReadBackWithSizesAndNames)
{
    QByteArray big;
    for (int i = 0; i < 100000; ++i)
        big.append(char('A' + i % 26));
    write(QStringLiteral("Src/WEXIL.db"), big);
    {
        ZipWriter w(path(QStringLiteral("Backup.zip")));
        // The second argument is the name inside the archive, independent of the folder the file
        // comes from.
        w.AddFile(path(QStringLiteral("Src/WEXIL.db")), QStringLiteral("WEXIL.db"));
        w.AddData(QStringLiteral("ข้อมูล/หมายเหตุ.txt"), QByteArray("\xe0\xb8\x81 note"));
        w.Commit();
    }
    const auto entries = platform::ZipList(path(QStringLiteral("Backup.zip")));
    // Stops the test on a wrong count, because the lines below index the list.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("WEXIL.db"));
    EXPECT_EQ(entries[0].size, big.size());
    EXPECT_TRUE(entries[0].modified.isValid());
    EXPECT_EQ(entries[1].name, QStringLiteral("ข้อมูล/หมายเหตุ.txt"));
    EXPECT_EQ(platform::ZipReadEntry(path(QStringLiteral("Backup.zip")), QStringLiteral("WEXIL.db")), big);
    // Deflated: the archive is much smaller than the repetitive file.
    EXPECT_LT(QFileInfo(path(QStringLiteral("Backup.zip"))).size(), big.size() / 10);
    // Nothing but the archive and the source folder's file is left behind.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Backup.zip")});
}

TEST_F(ZipTest, ExistingArchiveIsReplacedOnlyByCommit)
{
    write(QStringLiteral("old.zip"), "previous archive");
    write(QStringLiteral("a.txt"), "new content");
    {
        ZipWriter w(path(QStringLiteral("old.zip")));
        w.AddFile(path(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
        // Read while the writer is still open: adding entries must not touch the target.
        EXPECT_EQ(read(QStringLiteral("old.zip")), QByteArray("previous archive"));
        // Dropped without Commit: the target stays and the temporary file goes.
    }
    EXPECT_EQ(read(QStringLiteral("old.zip")), QByteArray("previous archive"));
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("old.zip")}));

    ZipWriter w(path(QStringLiteral("old.zip")));
    w.AddFile(path(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
    w.Commit();
    EXPECT_EQ(platform::ZipReadEntry(path(QStringLiteral("old.zip")), QStringLiteral("a.txt")),
              QByteArray("new content"));
    // The same two names as before: after Commit no temporary file remains either, although the
    // writer still exists.
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("old.zip")}));
}

// Each case fails at a different step: adding a file, opening the writer, listing, or looking up
// an entry. Whatever the step, the error must arrive as a platform::Error with a usable number and
// text.
TEST_F(ZipTest, FailuresCarryANonZeroCodeAndText)
{
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const QList<Case> cases = {
        {"missing source file",
         [&] {
             ZipWriter w(path(QStringLiteral("x.zip")));
             w.AddFile(path(QStringLiteral("nothere.db")), QStringLiteral("nothere.db"));
         }},
        {"archive folder missing", [&] { ZipWriter w(path(QStringLiteral("no/such/folder/x.zip"))); }},
        {"not an archive",
         [&] {
             write(QStringLiteral("plain.zip"), "this is not a zip archive at all");
             platform::ZipList(path(QStringLiteral("plain.zip")));
         }},
        {"missing archive", [&] { platform::ZipList(path(QStringLiteral("absent.zip"))); }},
        {"missing entry",
         [&] {
             // The archive itself is complete here; the name asked for is the one thing missing.
             ZipWriter w(path(QStringLiteral("one.zip")));
             w.AddData(QStringLiteral("a"), "1");
             w.Commit();
             platform::ZipReadEntry(path(QStringLiteral("one.zip")), QStringLiteral("b"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run();
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_NE(e.number(), 0);
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    // The first case threw before its Commit, so its archive must not exist.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.zip"))));
}

TEST_F(ZipTest, EmptyArchiveIsValid)
{
    ZipWriter w(path(QStringLiteral("empty.zip")));
    w.Commit();
    // Listing an absent archive throws, as the case above shows, so an empty list also proves that
    // Commit wrote a file without entries.
    EXPECT_TRUE(platform::ZipList(path(QStringLiteral("empty.zip"))).isEmpty());
}

TEST_F(ZipTest, ExtractWritesEntriesWithTheirFolders)
{
    {
        ZipWriter w(path(QStringLiteral("ref.zip")));
        w.AddData(QStringLiteral("RFUNT.TXT"), "units");
        // The trailing slash makes this a folder entry. It does not appear in the list that
        // ZipExtract returns, which holds the two files in archive order.
        w.AddData(QStringLiteral("sub/"), QByteArray());
        w.AddData(QStringLiteral("sub/RFPKG.TXT"), "packages");
        w.Commit();
    }
    const QStringList written = platform::ZipExtract(path(QStringLiteral("ref.zip")), path(QStringLiteral("out")));
    EXPECT_EQ(written, (QStringList{QDir::cleanPath(path(QStringLiteral("out/RFUNT.TXT"))),
                                    QDir::cleanPath(path(QStringLiteral("out/sub/RFPKG.TXT")))}));
    EXPECT_EQ(read(QStringLiteral("out/RFUNT.TXT")), QByteArray("units"));
    EXPECT_EQ(read(QStringLiteral("out/sub/RFPKG.TXT")), QByteArray("packages"));
}

// The names try a parent step, an absolute path, a climb hidden behind a folder, a drive letter
// and a backslash. a/../../evil.txt reduces to ../evil.txt, which a check of the first characters
// would miss.
TEST_F(ZipTest, ExtractRefusesEntriesLeavingTheFolderBeforeWritingAnything)
{
    for (const QString& bad :
         {QStringLiteral("../evil.txt"), QStringLiteral("/abs.txt"), QStringLiteral("a/../../evil.txt"),
          QStringLiteral("C:/evil.txt"), QStringLiteral("..\\evil.txt")}) {
        SCOPED_TRACE(bad.toStdString());
        const QString zip = path(QStringLiteral("bad.zip"));
        {
            ZipWriter w(zip);
            // The harmless entry comes first: if names were checked one at a time while
            // extracting, good.txt would already be on disk when the bad one is reached.
            w.AddData(QStringLiteral("good.txt"), "fine");
            w.AddData(bad, "bad");
            w.Commit();
        }
        EXPECT_THROW(platform::ZipExtract(zip, path(QStringLiteral("out"))), platform::Error);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/good.txt"))));
        // This is where ../evil.txt would land, seen from the folder out.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("evil.txt"))));
    }
}

TEST_F(ZipTest, EntriesTellTheirKindAndOnlyRegularFilesAreRead)
{
    const QString zip = path(QStringLiteral("kinds.zip"));
    // The third value is a Unix mode in octal whose upper bits give the kind: 0120000 a link,
    // 040000 a folder, 010000 a named pipe. A link's data is the path it points to.
    ASSERT_TRUE(testing_support::WriteRawZip(zip, {{QStringLiteral("plain.txt"), "text"},
                                                   {QStringLiteral("link.txt"), "/etc/passwd", 0120777u},
                                                   {QStringLiteral("dir/"), QByteArray(), 040755u},
                                                   {QStringLiteral("fifo"), QByteArray(), 010644u}}));
    using Kind = platform::ZipEntry::Kind;
    platform::ZipReader r(zip);
    ASSERT_EQ(r.Entries().size(), 4);
    EXPECT_EQ(r.Entries()[0].kind, Kind::File);
    EXPECT_EQ(r.Entries()[1].kind, Kind::Link);
    EXPECT_EQ(r.Entries()[2].kind, Kind::Folder);
    EXPECT_EQ(r.Entries()[3].kind, Kind::Other);
    EXPECT_EQ(r.Read(0), QByteArray("text"));
    EXPECT_THROW(r.Read(1), platform::Error);
    EXPECT_THROW(r.Read(3), platform::Error);
    // The one-call function must refuse the link just as the reader does.
    EXPECT_THROW(platform::ZipReadEntry(zip, QStringLiteral("link.txt")), platform::Error);
    // Extraction refuses the archive before writing anything.
    EXPECT_THROW(platform::ZipExtract(zip, path(QStringLiteral("out"))), platform::Error);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/plain.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/link.txt"))));
}

TEST_F(ZipTest, ExpandedSizesAreCapped)
{
    const QString zip = path(QStringLiteral("sizes.zip"));
    ASSERT_TRUE(testing_support::WriteRawZip(zip, {{QStringLiteral("a"), QByteArray(800, 'a')},
                                                   {QStringLiteral("b"), QByteArray(800, 'b')},
                                                   {QStringLiteral("big"), {}, 0100644u, 2000}}));
    // Both a and b are within these limits on their own; big, at 2,000 bytes, is over both
    // figures.
    const platform::ZipLimits limits{1000, 1500};
    {
        platform::ZipReader r(zip, limits);
        EXPECT_EQ(r.Read(0).size(), 800);
        // Entry b is no larger than a, so its refusal comes from the running total: 800 + 800 =
        // 1,600. The reader carries that total from one Read to the next.
        EXPECT_THROW(r.Read(1), platform::Error);  // 1,600 bytes in all
    }
    {
        // A new reader starts its total at 0, so the refusal here is due to the one entry alone.
        platform::ZipReader r(zip, limits);
        try {
            r.Read(2);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_NE(e.number(), 0);
            EXPECT_TRUE(e.description().contains(QStringLiteral("big"))) << e.description().toStdString();
        }
    }
    EXPECT_THROW(platform::ZipExtract(zip, path(QStringLiteral("out")), limits), platform::Error);
    // Entry a would fit by itself, yet it must not be written when a later entry breaks the
    // limits.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/a"))));

    // The default ceiling: a small archive that would expand to 300 MB is refused unread.
    const QString bomb = path(QStringLiteral("bomb.zip"));
    // 300 << 20 is 314,572,800 bytes, while the archive must stay below 1 << 20, or 1,048,576.
    ASSERT_TRUE(testing_support::WriteRawZip(bomb, {{QStringLiteral("rfunt.txt"), {}, 0100644u, qint64(300) << 20}}));
    EXPECT_LT(QFileInfo(bomb).size(), 1 << 20);
    EXPECT_THROW(platform::ZipReadEntry(bomb, QStringLiteral("rfunt.txt")), platform::Error);
}

// An archive whose headers (local and central) understate its one entry: 2,000 bytes are packed,
// 500 declared. Only counting the bytes read refuses it.
TEST_F(ZipTest, AnEntryLargerThanItsHeaderSaysIsRefusedByTheBytesRead)
{
    const QString zip = path(QStringLiteral("understated.zip"));
    ASSERT_TRUE(testing_support::WriteRawZip(zip, {{QStringLiteral("rfunt.txt"), QByteArray(2000, 'a')}}));
    QByteArray bytes = read(QStringLiteral("understated.zip"));
    // Zip headers store numbers with the lowest byte first: 500 is 0x1F4 and is written as F4 01
    // 00 00.
    const auto put32 = [&](qsizetype at, quint32 v) {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    // The cast to quint8 matters: 2,000 is stored as D0 07 00 00, and where char is signed D0
    // would widen to 0xFFFFFFD0 and spoil the upper bytes.
    const auto get32 = [&](qsizetype at) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v |= quint32(quint8(bytes.at(at + k))) << (8 * k);
        return v;
    };
    const qsizetype local = bytes.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    // These checks prove the offsets before anything is patched. If the archive were laid out
    // differently, the test would stop here and not alter unrelated bytes.
    ASSERT_EQ(local, 0);
    ASSERT_GT(central, 0);
    ASSERT_EQ(get32(local + 22), 2000u);    // the local header's expanded size
    ASSERT_EQ(get32(central + 24), 2000u);  // the central directory's
    ASSERT_LT(get32(central + 20), 2000u);  // packed smaller: deflated
    // Both copies of the size are changed, so the headers agree with each other and just the
    // packed data contradicts them.
    put32(local + 22, 500);
    put32(central + 24, 500);
    write(QStringLiteral("understated.zip"), bytes);

    // The declared 500 bytes pass these limits and the real 2,000 do not, so a check of the header
    // alone would let the entry through.
    const platform::ZipLimits limits{1000, 1500};
    {
        platform::ZipReader r(zip, limits);
        ASSERT_EQ(r.Entries().size(), 1);
        EXPECT_EQ(r.Entries()[0].size, 500);  // what the header says, within the limits
        try {
            r.Read(0);
            ADD_FAILURE() << "read whole";
        } catch (const platform::Error& e) {
            // The wording tells this refusal apart from a general read error, which would also be
            // a platform::Error.
            EXPECT_TRUE(e.description().contains(QStringLiteral("expands beyond"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("rfunt.txt"))) << e.description().toStdString();
        }
    }
    EXPECT_THROW(platform::ZipExtract(zip, path(QStringLiteral("out")), limits), platform::Error);
    // Extraction must not leave a partly written file behind either.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/rfunt.txt"))));
    // Within limits that allow 2,000 bytes the same archive reads whole: the refusal above is the
    // count, not a damaged archive.
    platform::ZipReader wide(zip, platform::ZipLimits{4000, 4000});
    try {
        EXPECT_EQ(wide.Read(0), QByteArray(2000, 'a'));
    } catch (const platform::Error& e) {
        // libzip may find the expanded size inconsistent at the end of the entry: still no
        // bytes past the limits were kept.
        EXPECT_FALSE(e.description().contains(QStringLiteral("expands beyond"))) << e.description().toStdString();
    }
}

}  // namespace
