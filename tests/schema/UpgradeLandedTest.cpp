// Databases made by the released programs of each earlier structure (their schema files kept in
// tests/fixtures/upgrade/landed), brought to this program's structure by the upgrade run on the
// embedded kind, equal the databases this program makes new: the same tables; in each the same
// columns with their declared types, nullability, defaults, key positions and collations; the same
// indexes. A column a step adds goes to the end of its table, so the order of columns is not
// compared. The rows kept in a document's figures stay as they were.
#include "UpgradeTestEnv.h"

#include "decl/WordTakeBack.h"
#include "support/LandedStructure.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

using namespace upgrade_test;
namespace mb = platform::mb;

namespace {

// Each column's definition in a table's statement as the database keeps it (a column that was added
// is written into it too): its collation, upper-cased; BINARY where it names none.
QMap<QString, QString> collations(platform::Connection& c, const QString& table)
{
    const QString sql = c.Query(QStringLiteral("select sql from sqlite_master where type='table' and name=?"), {table})
                            .Field(0)
                            .toString();
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    const QString body = sql.mid(open + 1, sql.lastIndexOf(QLatin1Char(')')) - open - 1);
    QStringList parts;
    int depth = 0;
    QString part;
    for (const QChar ch : body) {
        depth += ch == QLatin1Char('(') ? 1 : ch == QLatin1Char(')') ? -1 : 0;
        if (ch == QLatin1Char(',') && depth == 0) {
            parts << part;
            part.clear();
        } else {
            part += ch;
        }
    }
    parts << part;
    static const QRegularExpression collate(QStringLiteral("\\bCOLLATE\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QStringList constraints = {"PRIMARY", "CONSTRAINT", "UNIQUE", "CHECK", "FOREIGN"};
    QMap<QString, QString> out;
    for (const QString& p : parts) {
        const QString definition = p.simplified();
        QString name = definition.section(QLatin1Char(' '), 0, 0).toUpper();
        if (name.isEmpty() || constraints.contains(name))
            continue;
        name.remove(QRegularExpression(QStringLiteral("[\"`\\[\\]]")));
        const QRegularExpressionMatch m = collate.match(definition);
        out.insert(name, m.hasMatch() ? m.captured(1).toUpper() : QStringLiteral("BINARY"));
    }
    return out;
}

// A database's structure: table -> column -> what the engine keeps of it; and its indexes.
struct Shape {
    QMap<QString, QMap<QString, QString>> tables;
    QMap<QString, QString> indexes;  // created ones by name, those of constraints by their columns
};

Shape shapeOf(platform::Connection& c)
{
    Shape s;
    for (platform::Recordset t = c.Query(QStringLiteral(
             "select name from sqlite_master where type='table' and name not like 'sqlite%' order by name"));
         !t.IsEOF(); t.MoveNext()) {
        const QString table = t.Field(0).toString();
        const QMap<QString, QString> collation = collations(c, table);
        QMap<QString, QString>& columns = s.tables[table.toUpper()];
        for (platform::Recordset col = c.Query(
                 QStringLiteral("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?)"), {table});
             !col.IsEOF(); col.MoveNext()) {
            const QString name = col.Field(0).toString().toUpper();
            columns.insert(name,
                           QStringLiteral("%1 notnull=%2 default=%3 key=%4 collate=%5")
                               .arg(col.Field(1).toString().toUpper(), col.Field(2).toString(),
                                    platform::IsNull(col.Field(3)) ? QStringLiteral("none") : col.Field(3).toString(),
                                    col.Field(4).toString(), collation.value(name, QStringLiteral("?"))));
        }
        for (platform::Recordset ix =
                 c.Query(QStringLiteral("select name, \"unique\", origin from pragma_index_list(?)"), {table});
             !ix.IsEOF(); ix.MoveNext()) {
            QStringList keyColumns;
            for (platform::Recordset k =
                     c.Query(QStringLiteral("select name from pragma_index_info(?) order by seqno"), {ix.Field(0)});
                 !k.IsEOF(); k.MoveNext())
                keyColumns << k.Field(0).toString().toUpper();
            const QString on =
                table.toUpper() + QLatin1Char('(') + keyColumns.join(QLatin1Char(',')) + QLatin1Char(')');
            const QString origin = ix.Field(2).toString();
            s.indexes.insert(origin == QLatin1String("c") ? ix.Field(0).toString().toUpper()
                                                          : origin + QLatin1Char(' ') + on,
                             on + (ix.Field(1).toInt() ? QStringLiteral(" unique") : QString()));
        }
    }
    return s;
}

// Every difference of `got` from `want`, one line each.
QStringList differences(const Shape& got, const Shape& want)
{
    QStringList out;
    QStringList tables = got.tables.keys() + want.tables.keys();
    tables.removeDuplicates();
    for (const QString& table : tables) {
        if (!got.tables.contains(table) || !want.tables.contains(table)) {
            out << table
                       + (got.tables.contains(table) ? QStringLiteral(": a table too many")
                                                     : QStringLiteral(": missing"));
            continue;
        }
        const auto& g = got.tables[table];
        const auto& w = want.tables[table];
        QStringList columns = g.keys() + w.keys();
        columns.removeDuplicates();
        for (const QString& column : columns)
            if (g.value(column) != w.value(column))
                out << QStringLiteral("%1.%2: %3, new: %4")
                           .arg(table, column, g.value(column, QStringLiteral("missing")),
                                w.value(column, QStringLiteral("missing")));
    }
    QStringList indexes = got.indexes.keys() + want.indexes.keys();
    indexes.removeDuplicates();
    for (const QString& index : indexes)
        if (got.indexes.value(index) != want.indexes.value(index))
            out << QStringLiteral("index %1: %2, new: %3")
                       .arg(index, got.indexes.value(index, QStringLiteral("missing")),
                            want.indexes.value(index, QStringLiteral("missing")));
    return out;
}

struct Landed {
    const char* folder;   // under tests/fixtures/upgrade/landed
    const char* version;  // as the run's question shows it
    bool hasState;        // SENT_DOC.STATE
    bool keepsAnswers;    // SENT_ANSWER: the answers documents held are not carried over
};

const Landed kLanded[] = {
    {"4.045-4802c4a", "4.045", false, false}, {"4.045-c7c80f2", "4.045", false, false},
    {"4.046-63f19ec", "4.046", false, false}, {"4.047-b0416bf", "4.047", false, false},
    {"4.048-6a434ba", "4.048", false, false}, {"4.048-54eecff", "4.048", true, false},
    {"4.051-647c2eb", "4.051", true, true},   {"4.053-c3c9cf7", "4.053", true, true},
    {"4.054-3d1c641", "4.054", true, true},   {"4.055-4a28268", "4.055", true, true},
};

class UpgradeLandedTest : public UpgradeTest, public testing::WithParamInterface<Landed> {
protected:
    platform::ConnectionPtr openLanded(const QString& db, const QString& name)
    {
        const QString file = path(name + QStringLiteral(".db"));
        testing_support::CreateLandedDatabase(QLatin1String(GetParam().folder), db, file);
        auto conn = std::make_shared<platform::Connection>();
        conn->Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        return conn;
    }
};

TEST_P(UpgradeLandedTest, UpgradedEqualsNew)
{
    const Landed landed = GetParam();
    core::state().mDBFormat = QStringLiteral("SQLITE");
    core::state().mConnOwn = openLanded(QStringLiteral("own"), QStringLiteral("WEXIL"));
    core::state().mConnExport = openLanded(QStringLiteral("export"), QStringLiteral("ZIZEDUVIV"));
    ASSERT_EQ(own().HasColumn(QStringLiteral("SENT_DOC"), QStringLiteral("STATE")), landed.hasState);
    // A document's figures kept before the upgrade (by the structures that keep them).
    const bool keepsDocuments = own().Tables().contains(QStringLiteral("SENT_DOC"), Qt::CaseInsensitive);
    if (keepsDocuments)
        own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO, SEQ, FILENAME, ANSWER) "
                                     "values ('KEPT00000001', 1, 'kept.xml', 'SDCA')"));
    if (keepsDocuments)
        own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO, SEQ, FILENAME, ANSWER) "
                                     "values ('KEPT00000002', 1, 'rejected.xml', 'SDCR')"));
    // The first document's two lines and the second's one.
    if (keepsDocuments)
        own().Execute(
            QStringLiteral("insert into SENT_DOC_DET (TRANSNO, SEQ, DECLINE, QTY) values "
                           "('KEPT00000001', 1, 1, 5), ('KEPT00000001', 1, 2, 6), ('KEPT00000002', 1, 1, 7)"));
    if (landed.hasState)
        own().Execute(QStringLiteral("update SENT_DOC set STATE='R'"));
    // An acceptance held while two documents awaited (the structures that keep a document's state).
    if (landed.hasState && !landed.keepsAnswers)
        own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO, SEQ, FILENAME, ANSWER, ANSWERSTAMP, STATE) values "
                                     "('KEPT00000003', 1, 'first.xml', NULL, NULL, NULL), "
                                     "('KEPT00000003', 2, 'second.xml', 'SDCA', '2026-12-12T11:00:00', 'H')"));

    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);

    const QString current = UpgradeRun::FormatVersion(UpgradeSteps::kStructureVersion);
    EXPECT_EQ(prompter->texts(),
              QStringList({QStringLiteral("Update database structure version %1 to %2?").arg(landed.version, current),
                           UpgradeRun::DoneText()}));
    EXPECT_EQ(UpgradeRun::FormatVersion(storedVersion().toDouble()), current);
    const QString fresh = path(QStringLiteral("fresh"));
    QDir().mkpath(fresh);
    auto freshOwn = openEmbedded(fresh, EmbeddedSchema::Which::Own, QStringLiteral("WEXIL"));
    auto freshExport = openEmbedded(fresh, EmbeddedSchema::Which::Export, QStringLiteral("ZIZEDUVIV"));
    EXPECT_EQ(differences(shapeOf(own()), shapeOf(*freshOwn)).join(u'\n').toStdString(), "");
    EXPECT_EQ(differences(shapeOf(exp()), shapeOf(*freshExport)).join(u'\n').toStdString(), "");
    EXPECT_EQ(storedVersion(), freshOwn->Query(QStringLiteral("select version from consedi")).Field(0));
    if (keepsDocuments) {
        const platform::Recordset kept = own().Query(
            QStringLiteral("select FILENAME, ANSWER, STATE from SENT_DOC where TRANSNO='KEPT00000001' and SEQ=1"));
        ASSERT_FALSE(kept.IsEOF());
        EXPECT_EQ(kept.Field(0).toString(), QStringLiteral("kept.xml"));
        EXPECT_EQ(kept.Field(1).toString(), QStringLiteral("SDCA"));
        if (landed.hasState)
            EXPECT_EQ(kept.Field(2).toString(), QStringLiteral("R"));
        else
            EXPECT_TRUE(platform::IsNull(kept.Field(2)));
        // The answers documents hold are kept as evidence: number, type, bound, the user's word,
        // told, written back. An acceptance or rejection read before: its activity row told, an
        // acceptance's figures written back; a held one of any document kept, held no more.
        const auto evidence = [&](const char* transno) {
            QStringList out;
            for (platform::Recordset rs = own().Query(
                     QStringLiteral("select ANSWERNO,MSGTYPE,BOUND,USERWORD,TOLD,WRITTEN from SENT_ANSWER where "
                                    "TRANSNO=? order by ANSWERNO"),
                     {QLatin1String(transno)});
                 !rs.IsEOF(); rs.MoveNext()) {
                QStringList f;
                for (int c = 0; c < 6; ++c)
                    f << rs.Field(c).toString();
                out << f.join(QLatin1Char(','));
            }
            return out;
        };
        // Each document's lines counted.
        const auto lines = [&](const char* transno) {
            const QVariant n = own()
                                   .Query(QStringLiteral("select LINES from SENT_DOC where TRANSNO=? and SEQ=1"),
                                          {QLatin1String(transno)})
                                   .Field(0);
            return platform::IsNull(n) ? -1 : n.toInt();
        };
        // Counted by the step that added the count (a structure after it keeps it with each document).
        if (QLatin1String(landed.version) < QLatin1String("4.052")) {
            EXPECT_EQ(lines("KEPT00000001"), 2);
            EXPECT_EQ(lines("KEPT00000002"), 1);
        }
        if (landed.keepsAnswers)
            return;
        EXPECT_EQ(evidence("KEPT00000001"), QStringList{QStringLiteral("1,SDCA,1,0,1,1")});
        EXPECT_EQ(evidence("KEPT00000002"), QStringList{QStringLiteral("1,SDCR,1,0,1,0")});
        if (landed.hasState) {
            EXPECT_EQ(evidence("KEPT00000003"), QStringList{QStringLiteral("2,SDCA,2,0,0,0")});
            const platform::Recordset held = own().Query(QStringLiteral(
                "select ANSWER, ANSWERSTAMP, STATE from SENT_DOC where TRANSNO='KEPT00000003' and SEQ=2"));
            ASSERT_FALSE(held.IsEOF());
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(platform::IsNull(held.Field(c))) << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Landed, UpgradeLandedTest, testing::ValuesIn(kLanded),
                         [](const testing::TestParamInfo<Landed>& info) {
                             return QString::fromLatin1(info.param.folder)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .replace(QLatin1Char('-'), QLatin1Char('_'))
                                 .toStdString();
                         });

// A word standing when the database of 4.054 is upgraded was given by a program that kept no record of
// the answers it told: those it was given on that are told are taken as its own, to be untold when it
// is taken back; an answer a reading told is not. A word an answer was read since can no longer be
// taken back: the answers it told stay told for good, and no word this program gives later untells
// them.
TEST_F(UpgradeTest, TheAnswersAStandingWordToldAreKeptAsItsOwn)
{
    core::state().mDBFormat = QStringLiteral("SQLITE");
    for (const auto& [db, name] : {std::pair{"own", "WEXIL"}, std::pair{"export", "ZIZEDUVIV"}}) {
        const QString file = path(QLatin1String(name) + QStringLiteral(".db"));
        testing_support::CreateLandedDatabase(QStringLiteral("4.054-3d1c641"), QLatin1String(db), file);
        auto conn = std::make_shared<platform::Connection>();
        conn->Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        (QLatin1String(db) == QLatin1String("own") ? core::state().mConnOwn : core::state().mConnExport) = conn;
    }
    // KEPT00000001: answer 1 told by a reading, answer 2 told by the word given after it was read.
    // KEPT00000002: a word given after answer 1 was read, answer 2 read since.
    own().Execute(QStringLiteral(
        "insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,BOUND,USERWORD,TOLD,WRITTEN,WORDREAD,WORDSTATUS,"
        "WORDFIGURES) values ('KEPT00000001',1,'SDCR','2026-12-12T10:00:00',2,0,1,0,null,null,null),"
        "('KEPT00000001',2,'SDCA','2026-12-12T11:00:00',2,1,1,1,2,'E',0),"
        "('KEPT00000002',1,'SDCR','2026-12-12T10:00:00',2,1,1,0,1,'W',0),"
        "('KEPT00000002',2,'SDCR','2026-12-12T12:00:00',2,0,1,0,null,null,null)"));
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    ASSERT_EQ(UpgradeRun::FormatVersion(storedVersion().toDouble()),
              UpgradeRun::FormatVersion(UpgradeSteps::kStructureVersion));
    // KEPT00000001: the word can be taken back; its take-back untells answer 2 and not answer 1.
    const QString first = QStringLiteral("KEPT00000001");
    const QVector<WordTakeBack::Word> words = WordTakeBack::Words(own(), first);
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(WordTakeBack::ToldByWords(own(), first, words.first().read), QVector<int>{2});
    // KEPT00000002: the word can no longer be taken back (answer 2 read since), and no word given
    // from now on untells answer 1 when it is taken back: it stays told for good.
    const QString second = QStringLiteral("KEPT00000002");
    EXPECT_TRUE(WordTakeBack::Words(own(), second).isEmpty());
    EXPECT_EQ(WordTakeBack::WordsRead(own(), second), 0);
    EXPECT_TRUE(WordTakeBack::ToldByWords(own(), second, 2).isEmpty());
}

// A word standing when the database of 4.055 is upgraded records what it told where an answer is
// recorded as told by the words given with it; one an earlier program gave after 4.055 ran (no answer
// recorded as told by it), or one that told nothing, records none: what it told is worked out when it
// is taken back. No word replaced another.
TEST_F(UpgradeTest, TheWordsStandingAt4055RecordWhatTheyToldWhereTheyKeptIt)
{
    core::state().mDBFormat = QStringLiteral("SQLITE");
    for (const auto& [db, name] : {std::pair{"own", "WEXIL"}, std::pair{"export", "ZIZEDUVIV"}}) {
        const QString file = path(QLatin1String(name) + QStringLiteral(".db"));
        testing_support::CreateLandedDatabase(QStringLiteral("4.055-4a28268"), QLatin1String(db), file);
        auto conn = std::make_shared<platform::Connection>();
        conn->Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        (QLatin1String(db) == QLatin1String("own") ? core::state().mConnOwn : core::state().mConnExport) = conn;
    }
    // KEPT00000001: answer 1 told by a reading, answer 2 told by the word given after it was read, as
    // the program of 4.055 records it.
    // KEPT00000002: answer 1 told by a word an earlier program gave after 4.055 ran (nothing recorded).
    // KEPT00000003: answer 1 told by a reading, a word on answer 2 that told nothing.
    // KEPT00000004: a word given after answer 1 was read, answer 2 read since (told by a reading).
    own().Execute(QStringLiteral(
        "insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,BOUND,USERWORD,TOLD,WRITTEN,WORDREAD,WORDSTATUS,"
        "WORDFIGURES,TOLDWORD) values ('KEPT00000001',1,'SDCR','2026-12-12T10:00:00',2,0,1,0,null,null,null,null),"
        "('KEPT00000001',2,'SDCA','2026-12-12T11:00:00',2,1,1,1,2,'E',0,2),"
        "('KEPT00000002',1,'SDCR','2026-12-12T10:00:00',2,2,1,0,1,'W',0,null),"
        "('KEPT00000003',1,'SDCA','2026-12-12T10:00:00',2,0,1,1,null,null,null,null),"
        "('KEPT00000003',2,'SDCR','2026-12-12T11:00:00',2,1,0,0,2,'A',1,null),"
        "('KEPT00000004',1,'SDCR','2026-12-12T10:00:00',2,1,1,0,1,'W',0,1),"
        "('KEPT00000004',2,'SDCR','2026-12-12T12:00:00',2,0,1,0,null,null,null,null)"));
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    ASSERT_EQ(UpgradeRun::FormatVersion(storedVersion().toDouble()),
              UpgradeRun::FormatVersion(UpgradeSteps::kStructureVersion));
    QStringList kept, former;
    for (platform::Recordset rs =
             own().Query(QStringLiteral("select TRANSNO,ANSWERNO,TOLDKEPT,TOLDWORD,FORMERWORD,FORMERREAD,FORMERSTATUS,"
                                        "FORMERFIGURES from SENT_ANSWER order by TRANSNO,ANSWERNO"));
         !rs.IsEOF(); rs.MoveNext()) {
        const auto shown = [&](int f) {
            return platform::IsNull(rs.Field(f)) ? QStringLiteral("-") : rs.Field(f).toString();
        };
        kept << QStringLiteral("%1/%2:%3,%4")
                    .arg(rs.Field(0).toString().right(1), rs.Field(1).toString(), shown(2), shown(3));
        for (int f = 4; f <= 7; ++f)
            former << shown(f);
    }
    EXPECT_EQ(kept.join(u' ').toStdString(), "1/1:-,- 1/2:1,2 2/1:-,- 3/1:-,- 3/2:-,- 4/1:1,1 4/2:-,-");
    EXPECT_EQ(former.count(QStringLiteral("-")), former.size()) << former.join(u' ').toStdString();
}

// Every structure kept under tests/fixtures/upgrade/landed is one of the cases above.
TEST(UpgradeLandedFixtures, EachIsACase)
{
    QStringList cases;
    for (const Landed& l : kLanded)
        cases << QLatin1String(l.folder);
    cases.sort();
    EXPECT_EQ(testing_support::LandedStructures(), cases);
}

}  // namespace
