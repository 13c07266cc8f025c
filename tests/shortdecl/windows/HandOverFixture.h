#pragma once
// The demo database shared by two workstations (two windows of one session, as the send window's
// own two-workstation tests have them): the demo declaration DEMO000000001 queued, the stand-in VAN
// client, and what the tests read back (status, stored and sent figures, the acceptance's
// write-back).
#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "decl/ShortRecord.h"
#include "decl/WordTakeBack.h"
#include "paperless/SendReceive.h"
#include "paperless/windows/frmBrCont.h"
#include "paperless/windows/frmHeldAnswer.h"
#include "paperless/windows/frmSend.h"
#include "platform/Clock.h"
#include "shortdecl/windows/frmChangeTran.h"
#include "shortdecl/windows/frmShort.h"
#include "support/KindStandIn.h"
#include "support/ResponseDocuments.h"
#include "support/TestDatabases.h"
#include "ui/ModalDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace handover_test {

inline const QString kX = QStringLiteral("DEMO000000001");
constexpr int kEditedLine = 2;  // the line shipped short
constexpr double kEditedWeight = 6111;

// What B does to X while A sends.
enum class Change { EditSavedAndQueued, DontSendStaleRow, SendStaleRow, MoveOutFreshList };

using testing_support::ReopenAsKind;

class TwoWorkstationsOnTheDemo : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        demo = testing_support::OpenQueuedDemo(path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT),
                                               [this](const QString& folder) { madeDemo(folder); });
    }
    // The demo folder made, before anything opens it.
    virtual void madeDemo(const QString& /*folder*/) {}
    void TearDown() override
    {
        ui::SetModalHook({});
        editor.reset();
        a.reset();
        b.reset();
        fresh.reset();
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
    platform::Connection& own() { return *core::state().mConnOwn; }
    // The stand-in VAN client takes the documents and answers none of them.
    void vanAnswersNothing()
    {
        QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("RESPONSE=none\r\n");
    }
    QString status()
    {
        return own().Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {kX}).Field(0).toString();
    }
    double storedWeight()
    {
        return own()
            .Query(QStringLiteral("select WEIGHT from short_det where TRANSNO=? and DECLINE=?"), {kX, kEditedLine})
            .Field(0)
            .toDouble();
    }
    // The export declaration's line as the acceptance wrote it back.
    double writtenBackWeight()
    {
        const QString decno =
            own().Query(QStringLiteral("select DECNO from short_hdr where TRANSNO=?"), {kX}).Field(0).toString();
        platform::Connection& exp = *core::state().mConnExport;
        const QString refno =
            exp.Query(QStringLiteral("select refno from hdec where dec_no=?"), {decno}).Field(0).toString();
        return exp.Query(QStringLiteral("select Weight from ddec where refno=? and item=?"), {refno, kEditedLine})
            .Field(0)
            .toDouble();
    }
    QStringList sentDocuments()
    {
        return QDir(demo + QStringLiteral("/van/sent"))
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*")}, QDir::Files, QDir::Name);
    }
    // The net weights of the lines of a sent document, in order.
    QList<double> documentWeights(const QString& name) { return weightsIn(demo + QStringLiteral("/van/sent/") + name); }
    // The net weights of the lines of a short declaration document (sent, or a customer's copy), in order.
    static QList<double> weightsIn(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        QList<double> weights;
        static const QRegularExpression net(QStringLiteral("<NetWeight>\\s*<Weight>([^<]*)</Weight>"));
        for (auto it = net.globalMatch(text); it.hasNext();)
            weights << it.next().captured(1).toDouble();
        return weights;
    }
    static std::unique_ptr<frmSend> openSendWindow()
    {
        auto w = std::make_unique<frmSend>();
        w->Form_Load();
        w->Form_Activate();
        return w;
    }
    // The Ref. Nos. queued now, as a press of Send/Receive reads them.
    QStringList queuedNow() { return OutboxRows::SendList({}, OutboxRows::Queued(own())); }
    // A Send/Receive whose list was read before (a press whose run read the Outbox before another
    // workstation queued a declaration again): it sends `list` only and reads the answers.
    static void sendReceiveListReadBefore(const QStringList& list)
    {
        SendReceive::Context context;
        SendReceive::Run(context, list);
    }
    static int rowOf(const QVector<OutboxRows::Row>& rows)
    {
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].transno == kX)
                return r;
        return -1;
    }
    // B's editor on X with Edit pressed and (when `change`) line 2's weight changed, not saved.
    void editInB(bool change = true)
    {
        ui::SetModalHook([](QDialog& d) {
            auto* dlg = qobject_cast<frmChangeTran*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->Form_Load();
            dlg->Text1->setText(QStringLiteral(u"แก้น้ำหนักที่ส่งออกจริง"));
            dlg->OKButton_Click();
            return dlg->result();
        });
        editor = std::make_unique<frmShort>();
        editor->Form_Load();
        editor->Form_Activate();
        editor->mTransno = kX;
        ASSERT_TRUE(editor->GetData());
        editor->SSCommand13_Click();
        ASSERT_TRUE(editor->mEditSent) << prompter->texts().join(u'|').toStdString();
        editor->mChanged = false;
        if (!change)
            return;
        editor->arShortDet[kEditedLine - 1][shortdecl::kWeight] = kEditedWeight;
        editor->mChanged = true;
    }

    // B makes the change: queues the saved edit again, or presses a button on the row of X its
    // send window showed (a fresh window's for a move out of the Outbox).
    void bChanges(Change change)
    {
        switch (change) {
        case Change::EditSavedAndQueued: editor->SSCommand2_Click(); break;
        case Change::DontSendStaleRow:
            b->TDBGrid1->setCurrentCell(rowOf(b->OutboxArray()), 0);
            b->TDBGrid1_ButtonClick(4);
            break;
        case Change::SendStaleRow:
            b->TDBGrid2->setCurrentCell(rowOf(b->NotSentArray()), 0);
            b->TDBGrid2_ButtonClick(4);
            break;
        case Change::MoveOutFreshList:
            fresh = openSendWindow();
            if (rowOf(fresh->OutboxArray()) >= 0) {
                fresh->TDBGrid1->setCurrentCell(rowOf(fresh->OutboxArray()), 0);
                fresh->TDBGrid1_ButtonClick(4);
            }
            break;
        }
    }

    // The text B is told, as the lock of A's run reads at the moment B acts.
    QString heldText()
    {
        const platform::Recordset lock =
            own().Query(QStringLiteral("select WORKSTATION,STARTED from SEND_LOCK where LOCKNAME='SEND'"));
        shortdecl::HandOver::Sender sender;
        sender.workstation = lock.Field(0).toString();
        sender.started = lock.Field(1).toDateTime();
        return shortdecl::HandOver::HeldText(kX, sender);
    }

    QString demo;
    std::unique_ptr<frmShort> editor;
    std::unique_ptr<frmSend> a, b, fresh;
};

// The demo sent once, the stand-in VAN client answering nothing: the tests put customs' answers
// into the inbound folder themselves and press Send/Receive.
class AnswersOnTheDemo : public TwoWorkstationsOnTheDemo {
protected:
    void SetUp() override
    {
        TwoWorkstationsOnTheDemo::SetUp();
        vanAnswersNothing();
        sentWeight = storedWeight();
        exportWeight = writtenBackWeight();
        ASSERT_NE(sentWeight, kEditedWeight);
        ASSERT_NE(exportWeight, kEditedWeight);
    }
    QString decNo()
    {
        return own().Query(QStringLiteral("select DECNO from short_hdr where TRANSNO=?"), {kX}).Field(0).toString();
    }
    // The documents of X kept as sent.
    int kept()
    {
        return own().Query(QStringLiteral("select count(*) from SENT_DOC where TRANSNO=?"), {kX}).Field(0).toInt();
    }
    // The customer takes the amended declaration's PDF and the XML copy, written into `folder`.
    void customerTakesCopies(const QString& folder)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        core::state().bSendDcla = true;
        core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
        core::state().mConnExport->Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?"),
                                           {QDir::toNativeSeparators(folder)});
    }
    void arrives(const QString& name, const QByteArray& content)
    {
        QFile f(demo + QStringLiteral("/van/in/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The answer of document n made at stamp, in its own file (delivered again: the same file).
    void answer(bool accepted, int n, const QString& stamp)
    {
        if (accepted)
            arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_%2.xml").arg(kX).arg(n),
                    testing_support::AcceptanceDocument(kX, decNo(), stamp));
        else
            arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_SDCR_%2.xml").arg(kX).arg(n),
                    testing_support::RejectionDocument(kX, stamp));
    }
    void sendReceive()
    {
        prompter->clear();
        openSendWindow()->SSCommand2_Click();
    }
    // The choice among more than two documents is one window (frmHeldAnswer): `answers` as the
    // questions of a document each would have had them, oldest first (No to each document passed
    // over, Yes to the one chosen; no Yes: Cancel). The window's rows are kept in `choiceRows`.
    void answerTheChoice(const QList<int>& answers)
    {
        ui::SetModalHook([this, answers](QDialog& d) {
            auto* window = qobject_cast<frmHeldAnswer*>(&d);
            if (!window)
                return int(QDialog::Rejected);
            prompter->clear();  // the answers were the window's
            choiceRows.clear();
            // Drawn as the user sees it.
            window->show();
            QApplication::processEvents();
            window->grab();
            choiceSize = window->size().expandedTo(window->minimumSizeHint());
            for (int r = 0; r < window->TDBGrid1->rowCount(); ++r)
                choiceRows << window->TDBGrid1->item(r, 0)->text() + QLatin1Char('|') + window->FiguresShown(r);
            if (onChoice)
                onChoice(*window);
            const int pick = int(answers.indexOf(platform::mb::Yes));
            if (pick < 0 || pick >= window->TDBGrid1->rowCount()) {
                window->CancelButton_Click();
                return window->result();
            }
            window->TDBGrid1->setCurrentCell(pick, 0);
            choiceFollows = window->lblFollows->text();
            window->OKButton_Click();
            return window->result();
        });
    }
    QStringList choiceRows;  // when each document went, "|", its figures as shown (a line each)
    // Called with the window drawn, before the choice is made.
    std::function<void(frmHeldAnswer&)> onChoice;
    QString choiceFollows;
    QSize choiceSize;
    // The button of X's Outbox row that holds an answer among its documents (nullptr: no such row;
    // a held row without its button fails).
    // The button named `name` (numbered by the row) in the last cell of row r: the cell's own, or one of
    // the buttons it holds (a held answer beside a word to take back).
    static QPushButton* cellButton(QTableWidget& grid, int r, const QString& name)
    {
        QWidget* cell = grid.cellWidget(r, 4);
        if (!cell)
            return nullptr;
        if (cell->objectName() == name.arg(r))
            return qobject_cast<QPushButton*>(cell);
        return cell->findChild<QPushButton*>(name.arg(r));
    }
    QPushButton* heldButton(frmSend& window)
    {
        const int r = rowOf(window.OutboxArray());
        if (r < 0 || !window.OutboxArray()[r].held)
            return nullptr;
        auto* button = cellButton(*window.TDBGrid1, r, QStringLiteral("held%1"));
        EXPECT_NE(button, nullptr) << "the held row shows its button";
        return button;
    }
    // The user's word on an answer held among X's documents, given on its row of the Outbox with
    // `answers` to its questions in turn (a window's choice where more than two documents await:
    // answerTheChoice); false when the row holds no held answer.
    bool placeHeldAnswer(std::initializer_list<int> answers) { return placeHeldAnswer(QList<int>(answers)); }
    bool placeHeldAnswer(const QList<int>& answers)
    {
        answerTheChoice(answers);
        std::unique_ptr<frmSend> window = openSendWindow();
        QPushButton* button = heldButton(*window);
        if (!button)
            return false;
        prompter->clear();
        for (int answer : answers)
            prompter->answer(answer);
        button->click();
        return true;
    }
    QString told() const { return prompter->texts().join(QStringLiteral("\n----\n")); }
    // The status browser's "ไป OUTBOX" pressed on X (every declaration listed), the user answering
    // `word` to its caution; the boxes it showed.
    QList<testing_support::Prompt> outboxButton(int word)
    {
        frmBrCont window;
        window.Form_Load();
        window.Option5->setChecked(true);  // every declaration
        for (int r = 0; r < window.TData1->rowCount(); ++r)
            if (window.TData1->Field(r, QStringLiteral("TRANSNO")).toString() == kX)
                window.TDBGrid1->setCurrentIndex(window.TData1->index(r, 0));
        prompter->clear();
        prompter->answer(word);
        window.SSCommand6_Click();
        return prompter->prompts;
    }
    // The line shipped short corrected after the document went.
    void correctTheWeight()
    {
        own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                      {kEditedWeight, kX, kEditedLine});
    }
    // When document seq was handed over, as the notices write it.
    QString handedOf(int seq)
    {
        return own()
            .Query(QStringLiteral("select HANDED from SENT_DOC where TRANSNO=? and SEQ=?"), {kX, seq})
            .Field(0)
            .toDateTime()
            .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    QVariant answerOf(int seq)
    {
        return own().Query(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=? and SEQ=?"), {kX, seq}).Field(0);
    }
    // The statuses of the activity rows the export system reads of X, oldest first.
    QStringList activity()
    {
        QStringList statuses;
        for (platform::Recordset rs = core::state().mConnExport->Query(
                 QStringLiteral("select Status from tblActivityResponse where ReferenceNo=? order by Id"), {kX});
             !rs.IsEOF(); rs.MoveNext())
            statuses << rs.Field(0).toString();
        return statuses;
    }

    double sentWeight = 0;    // line 2's weight in the document sent
    double exportWeight = 0;  // the export declaration's line 2 before any acceptance
};

// Answers on the demo, the project's own short declarations on.
class OwnAnswersOnTheDemo : public AnswersOnTheDemo {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        core::state().bZODProj = true;
    }
};

// Answers on the demo for a customer who takes the amended declaration's PDF and the XML copy
// (written into `xmlFolder`), the project's own short declarations on.
class AnswersWithCopies : public OwnAnswersOnTheDemo {
protected:
    void SetUp() override
    {
        OwnAnswersOnTheDemo::SetUp();
        if (HasFatalFailure())
            return;
        xmlFolder = demo + QStringLiteral("/xmlcopy");
        customerTakesCopies(xmlFolder);
    }
    QStringList pdfs() { return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files); }
    QStringList copies() { return QDir(xmlFolder).entryList(QDir::Files, QDir::Name); }
    // Sent again while it waited (corrected first); customs' only acceptance, stamped to the second,
    // is held between the two documents.
    void onlyAcceptanceHeld()
    {
        sendReceive();
        correctTheWeight();
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
        platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
        sendReceive();
        ASSERT_EQ(kept(), 2);
        answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
    }
    // The net weight of the edited line in each customer's copy, oldest first.
    QList<double> copiedWeights()
    {
        QList<double> weights;
        for (const QString& copy : copies())
            weights << weightsIn(xmlFolder + QLatin1Char('/') + copy).value(kEditedLine - 1);
        return weights;
    }
    // Customs' acceptance of document n stamped with the day alone, in a file whose name carries no
    // second (document 1's delivered again: the same file again).
    void acceptedOnTheDay(int n)
    {
        arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_%2.xml").arg(kX).arg(n),
                testing_support::AcceptanceDocument(kX, decNo(), QStringLiteral("2026-12-12")));
    }
    // Document 1 accepted (A, its figures, its PDF and copy), put back into the Outbox, corrected and
    // sent again an hour later; customs' next acceptance (of the day alone) is held: it may be the
    // first delivered again or the second document's.
    void secondAcceptanceHeld(int n)
    {
        sendReceive();
        acceptedOnTheDay(1);
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        ASSERT_EQ(writtenBackWeight(), sentWeight);
        ASSERT_EQ(pdfs().size(), 1) << told().toStdString();
        ASSERT_EQ(copiedWeights(), QList<double>{sentWeight});
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("A"), shortdecl::Status::Outbox).changed());
        correctTheWeight();
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(11, 30, 15)));
        sendReceive();
        ASSERT_EQ(kept(), 2) << told().toStdString();
        // Customs' acceptance is final: the document sent since leaves the declaration accepted.
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        acceptedOnTheDay(n);
        sendReceive();
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
        ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
        ASSERT_EQ(held.againOf, 1);
    }
    QString xmlFolder;
    // The word on the answer of `msgType` taken back on X's row ("ยกเลิกการเลือกผล"), the other words
    // offered before it passed over (No); false when the row offers no such word. The question asked
    // of it: `asked`.
    bool takeBackOn(const QString& msgType)
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        QPushButton* button = r < 0 ? nullptr : cellButton(*window->TDBGrid1, r, QStringLiteral("takeBack%1"));
        if (!button)
            return false;
        const QVector<WordTakeBack::Word>& words = window->OutboxArray()[r].words;
        int at = -1;
        for (int i = 0; i < words.size(); ++i)
            if (words.at(i).msgType == msgType)
                at = i;
        if (at < 0)
            return false;
        prompter->clear();
        for (int i = 0; i < at; ++i)
            prompter->answer(platform::mb::No);
        prompter->answer(platform::mb::Yes);
        button->click();
        asked = prompter->prompts.value(at).text;
        return true;
    }
    QString asked;
    // The user's word that the held answer X's row offers is of document `seq`.
    bool wordOn(int seq)
    {
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
        if (held.kind != SentDocuments::Answer::Kind::Held)
            return false;
        QList<int> answers;
        if (held.awaiting.size() == 2)
            answers << (held.awaiting.last().seq == seq ? platform::mb::Yes : platform::mb::No);
        else
            for (const SentDocuments::Document& doc : held.awaiting)
                answers << (doc.seq == seq ? platform::mb::Yes : platform::mb::No);
        return placeHeldAnswer(answers);
    }
    // Line 2 corrected to `weight`, and X queued again.
    void queuedWith(double weight)
    {
        own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                      {weight, kX, kEditedLine});
        ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
    }
    // Documents 1 (as first sent) and 2 (6,111) handed over five minutes apart, nothing answered.
    void twoDocuments()
    {
        sendReceive();
        ASSERT_NO_FATAL_FAILURE(queuedWith(kEditedWeight));
        platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
        sendReceive();
        ASSERT_EQ(kept(), 2);
        ASSERT_EQ(status(), QStringLiteral("W"));
    }
    // Those two, then line 2 corrected to `thirdWeight` and document 3 handed over five minutes later,
    // nothing answered.
    void threeDocuments(double thirdWeight)
    {
        ASSERT_NO_FATAL_FAILURE(twoDocuments());
        ASSERT_NO_FATAL_FAILURE(queuedWith(thirdWeight));
        platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
        sendReceive();
        ASSERT_EQ(kept(), 3);
    }
    // Whatever the first document's answer: line 2 corrected to 6,111 and document 2 handed over five
    // minutes later, then to `thirdWeight` and document 3 five minutes after that.
    void twoMoreDocuments(double thirdWeight)
    {
        ASSERT_NO_FATAL_FAILURE(queuedWith(kEditedWeight));
        platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
        sendReceive();
        ASSERT_NO_FATAL_FAILURE(queuedWith(thirdWeight));
        platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
        sendReceive();
        ASSERT_EQ(kept(), 3);
    }
};

}  // namespace handover_test
