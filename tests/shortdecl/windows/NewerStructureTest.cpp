// A database a later program updated (its structure one step above this program's): the program
// tells the user so in Thai and only reads and prints. Every road that writes, in a window or in
// its unit, is refused with the Thai text and changes nothing in the four databases or the VAN's
// folders; reading and printing work as before.
#include "EditorFixture.h"
#include "core/NewerStructure.h"
#include "core/MyFuncConn.h"
#include "decl/EditorCopy.h"
#include "decl/HandOver.h"
#include "decl/WordTakeBack.h"
#include "decl/Module4.h"
#include "decl/ShortStore.h"
#include "decprint/PrinterOffsets.h"
#include "decprint/air/AirChangeEditors.h"
#include "masterdata/UnitListStore.h"
#include "masterdata/frm3PLStore.h"
#include "masterdata/frmCompanyStore.h"
#include "paperless/EdiSetup.h"
#include "paperless/OutboxRows.h"
#include "paperless/ResponseDue.h"
#include "paperless/ResponseReader.h"
#include "paperless/ResponseReading.h"
#include "paperless/ShortDocument.h"
#include "paperless/SendRun.h"
#include "paperless/windows/frmSend.h"
#include "platform/BusyWait.h"
#include "platform/Error.h"
#include "platform/PageCanvas.h"
#include "platform/WriteCheck.h"
#include "reports/ShortShipmentForm.h"
#include "schema/DemoData.h"
#include "schema/UpgradeRun.h"
#include "schema/UpgradeSteps.h"
#include "shell/UserMaintenance.h"
#include "shell/windows/frmChgPass.h"
#include "shell/windows/WindowWiring.h"
#include "shortdecl/EditReason.h"
#include "shortdecl/ExportCopy.h"
#include "shortdecl/ImportLines.h"
#include "shortdecl/ImportWorkbook.h"
#include "shortdecl/windows/MessageShots.h"
#include "support/ResponseDocuments.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMdiArea>
#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace shortdecl;
namespace ho = shortdecl::HandOver;

const QString kUnsent = QStringLiteral("ABCD000000041");
const QString kQueued = QStringLiteral("ABCD000000042");
const QString kSent = QStringLiteral("ABCD000000043");
const QString kFiled = QStringLiteral("ABCD000000044");
const QString kWaitingFile = QStringLiteral("ABCD000000042_SDCL.xml");
// Sent twice while they waited, customs' rejection may be of either document: held among them, and
// the user's word given on the other one.
const QString kHeld = QStringLiteral("ABCD000000045");
const QString kWorded = QStringLiteral("ABCD000000046");

// One structure step above the program's, whatever the program's is.
double oneStepNewer() { return (UpgradeSteps::kStructureVersionMilli + 1) / 1000.0; }

// An import's editor that must never be reached: the refusal comes before the workbook is read.
class UnreachedEditor : public ImportLines::Editor {
public:
    bool Changed() const override { return reached("Changed"); }
    void SetChanged(bool) override { reached("SetChanged"); }
    bool SaveRecord() override { return reached("SaveRecord"); }
    void NewRecord() override { reached("NewRecord"); }
    QString Transno() const override { return reached("Transno") ? QString() : QStringLiteral("New"); }
    void SetTransno(const QString&) override { reached("SetTransno"); }
    QString ExportRef() const override { return reached("ExportRef") ? QString() : QString(); }
    QString DecnoText() const override { return reached("DecnoText") ? QString() : QString(); }
    void SetDecno(const QString&) override { reached("SetDecno"); }
    void SetRefno(const QVariant&) override { reached("SetRefno"); }
    bool GetExpData() override { return reached("GetExpData"); }
    void SetHeaderTotals(const ImportWorkbook::HeaderTotals&) override { reached("SetHeaderTotals"); }
    void ShowLines() override { reached("ShowLines"); }
    void ShowStored(const QString&) override { reached("ShowStored"); }
    void ShowTransno(const QString&) override { reached("ShowTransno"); }
    void SetBusy(bool) override { reached("SetBusy"); }
    void ShowProgress(const QString&) override { reached("ShowProgress"); }
    void HideProgress() override { reached("HideProgress"); }

private:
    static bool reached(const char* what)
    {
        ADD_FAILURE() << "the import reached the editor: " << what;
        return false;
    }
};

class NewerStructureTest : public editor_test::EditorEnv {
public:
    // For the table of roads.
    using EditorEnv::exportDb;
    using EditorEnv::open;
    using EditorEnv::own;
    using EditorEnv::ref;
    using EditorEnv::typeHeader;
    using TestEnv::path;
    using TestEnv::prompter;

    // The declaration's row as the send window's Outbox list shows it.
    std::optional<OutboxRows::Row> outboxRow(const QString& transno)
    {
        for (const OutboxRows::Row& row : OutboxRows::Queued(own()))
            if (row.transno == transno)
                return row;
        return std::nullopt;
    }

protected:
    void SetUp() override
    {
        EditorEnv::SetUp();
        addShort(kUnsent, QStringLiteral("N"));
        addLine(kUnsent, 1);
        own().Execute("update short_hdr set GOODSNO='G001', TRANTYPE=NULL, LOAD_PORT=NULL where TRANSNO=?", {kUnsent});
        addShort(kQueued, QStringLiteral("O"));
        addLine(kQueued, 1);
        addShort(kSent, QStringLiteral("W"));
        addLine(kSent, 1);
        addShort(kFiled, QStringLiteral("A"));
        addLine(kFiled, 1);
        own().Execute("update short_hdr set USEMANUAL=1 where TRANSNO=?", {kFiled});
        exportDb().Execute("insert into ddec (refno, item, invqty, qty) values ('R1', 2, 4, 4)");
        // The VAN row 3 a program adds when its settings window opens.
        own().Execute("delete from vorna where rec_no=3");
        // The stand-in VAN client over the test's folders, and an acceptance waiting to be read.
        for (const char* sub : {"van/out", "van/in", "van/log", "van/sent"})
            QDir(folder()).mkpath(QLatin1String(sub));
        const QString client = DemoData::InstallVanClient(folder(), QStringLiteral(WEXIL_VAN_CLIENT));
        writeFile(QStringLiteral("van/client/van-client.ini"),
                  QStringLiteral("OUT_PATH=%1\r\nLOG_PATH=%2\r\nIN_PATH=%3\r\nSENT_PATH=%4\r\nLOG_DATE=20261212\r\n")
                      .arg(path(QStringLiteral("van/out")), path(QStringLiteral("van/log")),
                           path(QStringLiteral("van/in")), path(QStringLiteral("van/sent")))
                      .toUtf8());
        own().Execute(
            "update vorna set OUT_PATH=?, IN_PATH=?, LOG_PATH=?, SEND_RCV=?, FILE_RES='*.xml' where rec_no=1",
            {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log")), client});
        writeFile(QStringLiteral("van/in/") + kSent + QStringLiteral("_SDCA.xml"),
                  testing_support::AcceptanceDocument(kSent, QStringLiteral("A0011234567890")));

        // A rejection held between two documents, and one the user said is of the second (their
        // rows in the Outbox list, with the choice and its take-back), with nothing left due for them:
        // the word's own unit and the take-back's are the first to write.
        for (const QString& transno : {kHeld, kWorded}) {
            addShort(transno, QStringLiteral("W"));
            addLine(transno, 1);
            for (int doc = 1; doc <= 2; ++doc) {
                own().Execute("update short_det set WEIGHT=? where TRANSNO=?", {7 + doc, transno});
                SentDocuments::Keep(own(), transno, QStringLiteral("%1_%2.xml").arg(transno).arg(doc),
                                    QDateTime(QDate(2026, 12, 12), QTime(9, 0).addSecs(1800 * doc)));
            }
            platform::Transaction t(own());
            SentDocuments::AddEvidence(own(), transno,
                                       {QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00"),
                                        QDate(2026, 12, 12), QStringLiteral("11:00:00"), QStringLiteral("rejected")},
                                       1);
            SentDocuments::Store(own(), transno, SentDocuments::Settle(own(), transno));
            t.Commit();
        }
        const std::optional<OutboxRows::Row> worded = outboxRow(kWorded);
        ASSERT_TRUE(worded && worded->held) << "no answer held";
        ASSERT_TRUE(
            OutboxRows::PlaceHeldAnswer(own(), *worded, worded->held->awaiting.last().seq, QStringLiteral("ADMIN"))
                .placed);
        ASSERT_TRUE(outboxRow(kWorded) && !outboxRow(kWorded)->words.isEmpty()) << "no word to take back";
        ASSERT_TRUE(outboxRow(kHeld) && outboxRow(kHeld)->held) << "no answer held";

        // An export part a stop left due: a word's take-back writes it first, where it may write.
        ResponseDue::Add(
            own(),
            {kSent, ResponseDue::Kind::Export, QStringLiteral("K1"), QStringLiteral("1"), QStringLiteral("1"), {}});

        // The customer's XML copy an answer of the filed declaration left due, into a folder of the
        // VAN's (its file is written before the row that settles it).
        QDir(folder()).mkpath(QStringLiteral("van/customer"));
        ResponseDue::Add(own(), {kFiled,
                                 ResponseDue::Kind::XmlCopy,
                                 path(QStringLiteral("van/customer")),
                                 {},
                                 {},
                                 QDateTime(QDate(2026, 12, 12), QTime(10, 0))});
        // The queued declaration's document waiting in the out folder for the VAN program, for its
        // withdrawal.
        own().Execute("insert into SEND_PENDING (TRANSNO, FILENAME, STATE, OUTPATH) values (?, ?, 'W', ?)",
                      {kQueued, kWaitingFile, path(QStringLiteral("van/out"))});
        writeFile(QStringLiteral("van/out/") + kWaitingFile, QByteArray("<waiting/>"));

        // A printer's offsets, for their removal.
        exportDb().Execute("insert into PRINTERCTRL (PRINTERNAME, DEC1A) values ('HP', 3)");

        // The database as a later program left it; this program opens it. Or, for a workstation
        // that runs while another updates it, as this program knows it.
        if (!upgradedWhileRunning)
            own().Execute("update consedi set version=?", {oneStepNewer()});
        testing_support::CloseTestDatabases();
        testing_support::OpenTestDatabases(folder());
        ASSERT_EQ(core::NewerStructure(), !upgradedWhileRunning);
        shell::WireWindows();
        before = snapshot();
        prompter->clear();
    }

    // Every row of the four databases and every file under the VAN's folders.
    QStringList snapshot()
    {
        QStringList out;
        const std::pair<const char*, platform::Connection*> dbs[] = {
            {"own", &own()}, {"export", &exportDb()}, {"ref", &ref()}, {"goods", &goods()}};
        for (const auto& [name, db] : dbs) {
            QStringList tables;
            for (platform::Recordset rs =
                     db->Query(QStringLiteral("select name from sqlite_master where type='table' order by name"));
                 !rs.IsEOF(); rs.MoveNext())
                tables << rs.Field(0).toString();
            for (const QString& table : tables)
                for (platform::Recordset rs = db->Query(QStringLiteral("select * from \"%1\"").arg(table)); !rs.IsEOF();
                     rs.MoveNext()) {
                    QStringList cells;
                    for (int i = 0; i < rs.FieldCount(); ++i)
                        cells << rs.Field(i).toString();
                    out << QStringLiteral("%1.%2: %3").arg(QLatin1String(name), table, cells.join(QLatin1Char('|')));
                }
        }
        for (QDirIterator it(path(QStringLiteral("van")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            it.next();
            if (!it.filePath().contains(QStringLiteral("/van/client/")))
                out << QStringLiteral("file %1 %2").arg(it.filePath()).arg(it.fileInfo().size());
        }
        return out;
    }

    QStringList before;
    bool upgradedWhileRunning = false;

    // Runs a road and expects it refused with the Thai text (`refusal`, or the one of the database as
    // it is now when empty): told, or thrown for its caller to tell; a silent road is left undone
    // without a word unless it is `told`.
    template <class Road> void refused(const Road& road, QString refusal, bool told = false)
    {
        const bool wasNewer = core::NewerStructure();
        prompter->clear();
        std::optional<platform::Error> thrown;
        try {
            road.run(*this);
        } catch (const platform::Error& e) {
            thrown = e;
        }
        const QStringList texts = prompter->texts();
        if (refusal.isEmpty()) {
            EXPECT_TRUE(core::NewerStructure());
            refusal = !wasNewer && road.toldWhileRunning ? road.toldWhileRunning() : core::NewerStructureRefusal();
        }
        if (road.silent && !told) {
            EXPECT_FALSE(thrown);
            EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
        } else if (thrown) {
            EXPECT_EQ(thrown->number(), platform::err::NewerStructure) << thrown->description().toStdString();
            EXPECT_EQ(thrown->description(), refusal);
            EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
        } else {
            EXPECT_EQ(texts, QStringList{refusal}) << texts.join("\n----\n").toStdString();
        }
    }
};

struct Road;

// The same databases opened while their structure is still this program's.
class UpgradedWhileRunningTest : public NewerStructureTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        upgradedWhileRunning = true;
        NewerStructureTest::SetUp();
        other = std::make_unique<platform::Connection>();
        other->Open(own().ConnectionString());
    }
    void TearDown() override
    {
        platform::SetStatementHooks({}, {});
        other.reset();
        NewerStructureTest::TearDown();
    }
    // Runs the road; just before its first write (past the send lock's own rows when
    // `pastTheSendLock`) the other workstation updates the structure. The road is refused in Thai,
    // told once, and nothing changes.
    void upgradeAtAWrite(const Road& road, bool pastTheSendLock);
    // The other workstation, which updates the database's structure.
    std::unique_ptr<platform::Connection> other;
};

struct Road {
    const char* name;
    std::function<void(NewerStructureTest&)> run;
    bool silent = false;  // left undone without a word (work the program does on its own)
    // What the road tells when the update lands while it runs, where not the plain refusal (it says
    // only what it did not do: the work it follows stands).
    std::function<QString()> toldWhileRunning = {};
};

// What writes the customer's XML copy: a file under the name its due fixed.
class CopyWriter : public ResponseReport {
public:
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp) override
    {
        QFile file(ShortDocument::JoinPath(folder, ShortDocument::DocumentFileName(refno, stamp)));
        return file.open(QIODevice::WriteOnly) && file.write("<copy/>") > 0;
    }
};

SentDocuments::Answer heldAcceptance()
{
    SentDocuments::Answer shown;
    shown.kind = SentDocuments::Answer::Kind::Held;
    shown.doc.answer = QStringLiteral("SDCA");
    SentDocuments::Document first;
    first.seq = 1;
    shown.awaiting = {first};
    return shown;
}

WordTakeBack::Word shownWord()
{
    WordTakeBack::Word shown;
    shown.answers = {{1, 1}};
    shown.read = 1;
    shown.msgType = QStringLiteral("SDCA");
    return shown;
}

ShortStore::ReportNames names() { return {QStringLiteral("save"), QStringLiteral("write-back")}; }

const Road kRoads[] = {
    {"the send run",
     [](NewerStructureTest&) {
         SendRun::Steps steps;
         steps.receiveResponses = [](SendHandOver::RunHold&, SendRun::Reading) { return SendRun::ResponsesRead{}; };
         SendRun::Run({kQueued}, QString(), steps);
     }},
    {"the reading of answers",
     [](NewerStructureTest&) {
         ResponseReport report;
         ResponseReader reader;
         reader.RecvCusres_Short(1, QString(), report);
     }},
    {"the copies and PDF an answer left due",
     [](NewerStructureTest&) {
         CopyWriter report;
         ResponseReader::WriteDues(kFiled, report);
     },
     false, [] { return ResponseReading::DueRefusal(kFiled); }},
    // The user's word on the held row, as its button in the send window gives it.
    {"the word on a held answer",
     [](NewerStructureTest& t) {
         const std::optional<OutboxRows::Row> row = t.outboxRow(kHeld);
         ASSERT_TRUE(row && row->held) << "the Outbox does not list the held answer";
         OutboxRows::PlaceHeldAnswer(t.own(), *row, row->held->awaiting.last().seq, QStringLiteral("ADMIN"));
     }},
    {"the Outbox's word on a held answer",
     [](NewerStructureTest& t) {
         OutboxRows::Row row;
         row.transno = kSent;
         row.held = heldAcceptance();
         OutboxRows::PlaceHeldAnswer(t.own(), row, 1, QStringLiteral("ADMIN"));
     }},
    // The user's word taken back, as its button in the send window takes it.
    {"the take-back of a word",
     [](NewerStructureTest& t) {
         const std::optional<OutboxRows::Row> row = t.outboxRow(kWorded);
         ASSERT_TRUE(row && !row->words.isEmpty()) << "the Outbox does not list the word";
         OutboxRows::TakeBackWord(t.own(), *row, row->words.first(), QStringLiteral("ADMIN"));
     }},
    {"the Outbox's take-back of a word",
     [](NewerStructureTest& t) {
         OutboxRows::Row row;
         row.transno = kSent;
         row.words = {shownWord()};
         OutboxRows::TakeBackWord(t.own(), row, row.words.first(), QStringLiteral("ADMIN"));
     }},
    {"the withdrawal",
     [](NewerStructureTest& t) {
         // Told as its callers tell it.
         if (const QString told = ho::WithdrawalText(kQueued, ho::Withdraw(t.own(), kQueued)); !told.isEmpty())
             platform::MsgBox(told);
     }},
    {"the withdrawal's mark", [](NewerStructureTest& t) { ho::BeginWithdrawal(t.own(), kQueued); }},
    {"the release of a taken document",
     [](NewerStructureTest& t) {
         ho::ReleaseTaken(t.own(), kQueued, QStringLiteral("x.xml"), QStringLiteral("ADMIN"));
     }},
    // Told as the send window tells a change not made.
    {"out of the Outbox",
     [](NewerStructureTest& t) {
         if (const ho::Change change = OutboxRows::SetStatus(t.own(), kQueued, Status::NotSent); !change.changed())
             platform::MsgBox(ho::ChangeText(kQueued, change));
     }},
    {"into the Outbox",
     [](NewerStructureTest& t) {
         if (const ho::Change change = OutboxRows::SetStatus(t.own(), kUnsent, Status::Outbox); !change.changed())
             platform::MsgBox(ho::ChangeText(kUnsent, change));
     }},
    {"the editor's save of a stored declaration",
     [](NewerStructureTest& t) {
         frmShort& e = t.open();
         e.mTransno = kUnsent;
         e.GetData();
         t.prompter->clear();
         e.TDBNumber2->setText(QStringLiteral("11"));
         e.SaveRecord();
     }},
    {"the editor's save of a new declaration",
     [](NewerStructureTest& t) {
         frmShort& e = t.open();
         NewerStructureTest::typeHeader(e);
         e.SaveRecord();
     }},
    {"the editor's copy",
     [](NewerStructureTest& t) {
         frmShort& e = t.open();
         e.mTransno = kUnsent;
         e.GetData();
         t.prompter->clear();
         e.SSCommand7_Click();
     }},
    {"the copy of a declaration",
     [](NewerStructureTest& t) {
         // The unit hands its failure to the window, which tells it.
         const EditorCopy::CopyOutcome out = EditorCopy::CopyRecord(t.own(), kUnsent);
         EXPECT_EQ(out.kind, EditorCopy::CopyOutcome::Failed);
         if (out.kind == EditorCopy::CopyOutcome::Failed)
             throw out.failure;
     }},
    {"the renumbering",
     [](NewerStructureTest&) { Module4::CopyRefNo(QStringLiteral("ABCD000000099"), kUnsent, false); }},
    {"the renumbering by the counter", [](NewerStructureTest&) { Module4::CopyRefNo(QString(), kUnsent, true); }},
    {"the reason of an edit",
     [](NewerStructureTest&) { EditReason::RecordReason(kQueued, QStringLiteral("weight"), QStringLiteral("proc")); }},
    {"the import of lines",
     [](NewerStructureTest& t) {
         const QString workbook = t.path(QStringLiteral("lines.xlsx"));
         ImportWorkbook::WriteSampleWorkbook(workbook);
         if (core::NewerStructure()) {
             // Refused before the workbook is read or the editor touched.
             UnreachedEditor editor;
             ImportLines::GetFile(editor, workbook);
         } else {
             frmShort& e = t.open();
             e.mTransno = kUnsent;
             e.GetData();
             t.prompter->clear();
             e.ExcelFileName = workbook;
             e.GetFile();
         }
         QFile::remove(workbook);
     }},
    {"the lines copied from the export declaration",
     [](NewerStructureTest& t) { ExportCopy::CopyLines(t.exportDb(), t.own(), QStringLiteral("R1"), kUnsent); }},
    {"the filing by hand left pending (at the editor's opening, without a word)",
     [](NewerStructureTest&) { EXPECT_EQ(ShortStore::CompletePendingFilings(names()), 0); }, true},
    {"a customer's save",
     [](NewerStructureTest& t) {
         CompanyStore::CompanyRecord record = *CompanyStore::FindCompany(t.exportDb(), QStringLiteral("C001"));
         record.setValue(QStringLiteral("DIVISION"), QStringLiteral("DIV9"));
         CompanyStore::StoreCompany(t.exportDb(), record, std::nullopt, QStringLiteral("ADMIN"), QDate(2026, 12, 12));
     }},
    {"a customer's removal",
     [](NewerStructureTest& t) { CompanyStore::DeleteCompany(t.exportDb(), QStringLiteral("C002"), true); }},
    {"a 3PL's save",
     [](NewerStructureTest& t) {
         ProviderStore::ProviderRow row = *ProviderStore::FindProvider(t.exportDb(), QStringLiteral("P1"));
         row.name = QStringLiteral("Logistic Two");
         ProviderStore::StoreProvider(t.exportDb(), row, QStringLiteral("ADMIN"), QDate(2026, 12, 12));
     }},
    {"a 3PL's removal",
     [](NewerStructureTest& t) { ProviderStore::DeleteProvider(t.exportDb(), QStringLiteral("P1")); }},
    {"a unit's save",
     [](NewerStructureTest& t) {
         QVector<masterdata::GridRow> rows = UnitListStore::LoadRows(t.ref(), UnitListStore::GoodsUnits());
         ASSERT_FALSE(rows.isEmpty());
         rows[0].values[1] = QStringLiteral("PIECES");
         rows[0].dirty = true;
         UnitListStore::StoreRow(t.ref(), UnitListStore::GoodsUnits(), rows[0]);
     }},
    {"a unit's removal",
     [](NewerStructureTest& t) {
         UnitListStore::DeleteRow(t.ref(), UnitListStore::GoodsUnits(), QStringLiteral("PCE"));
     }},
    {"a user's save",
     [](NewerStructureTest& t) {
         UserMaintenance::StoreUser(t.own(),
                                    {QStringLiteral("CLERK"), QStringLiteral("PW"), QStringLiteral("1"), false});
     }},
    {"a user's removal", [](NewerStructureTest& t) { UserMaintenance::DeleteUser(t.own(), QStringLiteral("ADMIN")); }},
    {"the VAN settings' save",
     [](NewerStructureTest& t) {
         EdiSetup::Settings settings = EdiSetup::Load(t.own());
         settings.taxNo = QStringLiteral("0105551234567");
         EdiSetup::Save(t.own(), settings, QStringLiteral("CQFDZ/PDR"));
     }},
    {"the password change",
     [](NewerStructureTest& t) {
         frmChgPass window(QStringLiteral("ADMIN"));
         window.txtNew->setText(QStringLiteral("NEWPASS"));
         window.txtConfirm->setText(QStringLiteral("NEWPASS"));
         t.prompter->clear();
         window.cmdSubmit_Click();
     }},
    {"the user's colour (on a connection of its own)",
     [](NewerStructureTest&) {
         platform::Connection conn;
         conn.Open(MyFunc::GetConnStr());
         UserMaintenance::SetUserColour(conn, QStringLiteral("ADMIN"), 255);
     }},
    {"the printer's offsets",
     [](NewerStructureTest& t) {
         platform::Transaction tx(t.exportDb());
         decprint::WritePrinterShifts(t.exportDb(), QStringLiteral("EPSON"), {1, 2, 3, 4, 5, 6});
         tx.Commit();
     }},
    {"the removal of a printer's offsets",
     [](NewerStructureTest& t) { decprint::DeletePrinterShifts(t.exportDb(), QStringLiteral("HP")); }},
    {"the air document's change editor",
     [](NewerStructureTest&) {
         decprint::AirRevisionEditor editor;
         editor.loadedRefNo = QStringLiteral("R1");
         editor.fields.TDBNumber36 = 12;
         editor.fields.TDBCombo37 = QStringLiteral("CT");
         editor.fields.TDBNumber19 = 250.5;
         editor.fields.TDBCombo44 = QStringLiteral("KGM");
         editor.OK();
     }},
    {"the Send/Receive window",
     [](NewerStructureTest& t) {
         QMdiArea area;
         frmSend* window = frmSend::Open(&area);
         t.prompter->clear();
         window->SSCommand2_Click();
         area.closeAllSubWindows();
     }},
};

// Each road is refused with the Thai text (told, or thrown for its caller to tell) and leaves the
// databases and the VAN's folders as they were.
TEST_F(NewerStructureTest, EveryRoadThatWritesIsRefusedInThaiAndChangesNothing)
{
    const QString refusal = core::NewerStructureRefusal();
    EXPECT_TRUE(refusal.contains(QStringLiteral(u"โครงสร้างฐานข้อมูลเป็นรุ่น %1 ซึ่งใหม่กว่ารุ่น %2")
                                     .arg(core::StructureVersionText(oneStepNewer()),
                                          core::StructureVersionText(UpgradeSteps::kStructureVersion))))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral(u"ไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ")));
    EXPECT_TRUE(refusal.contains(QStringLiteral(u"เปิดดูและพิมพ์ข้อมูลได้เท่านั้น")));
    EXPECT_TRUE(refusal.contains(QStringLiteral(u"กรุณา Update โปรแกรมในเครื่องนี้")));
    message_shots::Save(QStringLiteral("newer-structure-refusal"), {refusal},
                        platform::mb::OKOnly | platform::mb::Exclamation);
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        refused(road, refusal);
        EXPECT_EQ(snapshot(), before);
    }
}

// Another workstation updates the structure while this one runs: just before each road's first
// write (its window's own look found the structure this program's), the other workstation's update
// lands. That write and every later one is refused in Thai, and nothing changes.
void UpgradedWhileRunningTest::upgradeAtAWrite(const Road& road, bool pastTheSendLock)
{
    static const QRegularExpression write(
        QStringLiteral("^\\s*(begin immediate|insert|update|delete|replace|create|drop|alter)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sendLock(QStringLiteral("\\bSEND_LOCK\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The read of the structure a road makes just before it writes a file (no write of the database's
    // is checked before that file): the last moment before that write.
    static const QRegularExpression structureRead(QStringLiteral("^\\s*select version from consedi\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    SCOPED_TRACE(road.name);
    bool upgraded = false;
    bool locked = false;
    platform::SetStatementHooks(
        [&](platform::Connection& c, const QString& sql) {
            if (upgraded || &c == other.get())
                return;
            const bool writes = write.match(sql).hasMatch();
            if (pastTheSendLock && sendLock.match(sql).hasMatch()) {
                locked = locked || writes;
                return;
            }
            // Past the send lock: at a write, or at the read of the structure once the lock is taken.
            if (!writes && !(structureRead.match(sql).hasMatch() && (!pastTheSendLock || locked)))
                return;
            upgraded = true;
            other->Execute(QStringLiteral("update consedi set version=?"), {oneStepNewer()});
        },
        {});
    refused(road, QString(), true);
    platform::SetStatementHooks({}, {});
    EXPECT_TRUE(upgraded) << "the road wrote nothing";
    // Nothing tells that the work went well after the refusal.
    for (const QString& text : prompter->texts())
        EXPECT_FALSE(text.contains(QStringLiteral(u"เรียบร้อยแล้ว"))) << text.toStdString();
    // The other workstation's program goes back to this program's structure (what it may write).
    {
        platform::UncheckedWrites back(*other);
        other->Execute(QStringLiteral("update consedi set version=?"), {UpgradeSteps::kStructureVersion});
    }
    // The send lock, if taken, is released.
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SEND_LOCK")).Field(0).toInt(), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(UpgradedWhileRunningTest, TheNextWriteIsRefusedInThaiAndChangesNothing)
{
    upgradeAtAWrite(kRoads[GetParam()], false);
}

// The check reads the structure; when the database keeps it waiting, the wait turns the event loop,
// and another window may write in that turn: that write is checked as every write is, and refused.
class AWriteWhileTheCheckReadsTest : public UpgradedWhileRunningTest {};

TEST_F(AWriteWhileTheCheckReadsTest, IsRefusedToo)
{
    other->Execute(QStringLiteral("update consedi set version=?"), {oneStepNewer()});
    bool nested = false;
    std::optional<platform::Error> nestedRefusal;
    platform::SetStatementHooks(
        [&](platform::Connection& c, const QString& sql) {
            if (nested || &c != &own() || !sql.startsWith(QStringLiteral("select version from consedi")))
                return;
            nested = true;
            const platform::EventTurn turn;  // the turn a busy wait makes
            try {
                own().Execute(QStringLiteral("update short_hdr set GOODSNO='G009' where TRANSNO=?"), {kUnsent});
            } catch (const platform::Error& e) {
                nestedRefusal = e;
            }
        },
        {});
    std::optional<platform::Error> refusal;
    try {
        own().Execute(QStringLiteral("update short_hdr set LOAD_PORT='9' where TRANSNO=?"), {kQueued});
    } catch (const platform::Error& e) {
        refusal = e;
    }
    platform::SetStatementHooks({}, {});
    ASSERT_TRUE(nested) << "the write was not checked";
    ASSERT_TRUE(nestedRefusal) << "the other window's write was not refused";
    EXPECT_EQ(nestedRefusal->number(), platform::err::NewerStructure);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->number(), platform::err::NewerStructure);
    {
        platform::UncheckedWrites back(*other);
        other->Execute(QStringLiteral("update consedi set version=?"), {UpgradeSteps::kStructureVersion});
    }
    EXPECT_EQ(snapshot(), before);
}

// The roads of a send run: the update lands once the run holds the send lock, at its first write of
// data. The run stops there, tells the refusal once and never that it went well, and releases its lock.
class UpgradedDuringASendRunTest : public UpgradedWhileRunningTest {};

TEST_P(UpgradedDuringASendRunTest, TheRunStopsAtItsFirstWriteAndTellsTheRefusalOnce)
{
    upgradeAtAWrite(kRoads[GetParam()], true);
}

std::string roadName(const testing::TestParamInfo<int>& info)
{
    std::string name;
    for (const char* c = kRoads[info.param].name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

// Every road writes on these data when the structure is this program's.
INSTANTIATE_TEST_SUITE_P(EveryRoad, UpgradedWhileRunningTest, testing::Range(0, int(std::size(kRoads))), roadName);

std::vector<int> roadsNamed(std::initializer_list<const char*> names)
{
    std::vector<int> roads;
    for (int i = 0; i < int(std::size(kRoads)); ++i)
        for (const char* name : names)
            if (std::strcmp(kRoads[i].name, name) == 0)
                roads.push_back(i);
    return roads;
}

INSTANTIATE_TEST_SUITE_P(
    SendRunRoads, UpgradedDuringASendRunTest,
    testing::ValuesIn(roadsNamed({"the send run", "the reading of answers", "the Send/Receive window"})), roadName);

// The user's word on a held answer and its take-back, refused when another workstation's update
// landed just before their unit, are done once this workstation's program was updated too and
// started again: the word places the answer, the take-back holds it again.
class RefusedWhileRunningThenStartedAgainTest : public UpgradedWhileRunningTest {};

TEST_P(RefusedWhileRunningThenStartedAgainTest, TheRoadDoesItsWork)
{
    const Road& road = kRoads[GetParam()];
    const bool word = std::strcmp(road.name, "the word on a held answer") == 0;
    const QString transno = word ? kHeld : kWorded;
    upgradeAtAWrite(road, false);
    // Started again on the database at this program's structure.
    other.reset();
    testing_support::CloseTestDatabases();
    testing_support::OpenTestDatabases(folder());
    ASSERT_FALSE(core::NewerStructure());
    prompter->clear();
    road.run(*this);
    EXPECT_TRUE(prompter->texts().isEmpty()) << prompter->texts().join('\n').toStdString();
    const std::optional<OutboxRows::Row> row = outboxRow(transno);
    if (word) {
        EXPECT_TRUE(!row || !row->held) << "the answer is still held";
        EXPECT_EQ(SentDocuments::HeldAnswer(own(), transno).kind, SentDocuments::Answer::Kind::None);
    } else {
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->held) << "the answer is not held again";
        EXPECT_TRUE(row->words.isEmpty()) << "the word was not taken back";
    }
    EXPECT_NE(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(WordRoads, RefusedWhileRunningThenStartedAgainTest,
                         testing::ValuesIn(roadsNamed({"the word on a held answer", "the take-back of a word"})),
                         roadName);

// The start tells what the workstation still does; reading and printing work and change nothing.
TEST_F(NewerStructureTest, TheStartTellsAndReadingAndPrintingStillWork)
{
    UpgradeRun::UpgradeAtFirstActivation();
    ASSERT_EQ(prompter->texts().size(), 1);
    const QString start = prompter->texts().first();
    EXPECT_TRUE(start.contains(QStringLiteral(u"ซึ่งใหม่กว่ารุ่น"))) << start.toStdString();
    EXPECT_TRUE(start.contains(core::NewerStructureReadOnly())) << start.toStdString();
    prompter->clear();

    // The Outbox lists: the queued declaration, the held answer with its choice, the word with its
    // take-back.
    const QVector<OutboxRows::Row> queued = OutboxRows::Queued(own());
    ASSERT_EQ(queued.size(), 3);
    EXPECT_EQ(queued.at(0).transno, kQueued);
    EXPECT_EQ(queued.at(1).transno, kHeld);
    EXPECT_TRUE(queued.at(1).held);
    EXPECT_EQ(queued.at(2).transno, kWorded);
    EXPECT_FALSE(queued.at(2).words.isEmpty());
    // A stored declaration in the editor.
    frmShort& e = open();
    e.mTransno = kSent;
    EXPECT_TRUE(e.GetData());
    EXPECT_EQ(e.LABEL1->text(), kSent);
    // The short shipment form of the unsent declaration, whose transport the goods list fills
    // in (stored on a database this program knows; only printed here).
    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    reports::ShortShipmentForm form{vp};
    form.mTransno = kUnsent;
    ASSERT_TRUE(form.LoadDeclaration());
    form.ComposeBothPasses();
    EXPECT_GE(form.TPage, 1);
    EXPECT_EQ(form.hdr(QStringLiteral("load_port")).toString(), QStringLiteral("2801"));
    EXPECT_TRUE(prompter->texts().isEmpty()) << prompter->texts().join('\n').toStdString();
    EXPECT_EQ(snapshot(), before);
}

// The upgrade's own box tells the site that earlier programs must be updated before they send.
TEST(NewerStructureDone, TheUpgradeTellsThatEarlierProgramsMustBeUpdatedBeforeTheySend)
{
    const QString done = UpgradeRun::DoneText(4.06);
    EXPECT_TRUE(done.startsWith(QStringLiteral("Update database structure OK.\n\n"))) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral(u"โครงสร้างฐานข้อมูลเป็นรุ่น 4.060 แล้ว"))) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral(u"เครื่องอื่นที่ยังใช้โปรแกรมรุ่นก่อนหน้า ต้อง Update โปรแกรม"))) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral(u"ก่อนส่ง/รับข้อมูล"))) << done.toStdString();
}

}  // namespace
