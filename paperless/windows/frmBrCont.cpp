/*
 * Lists declarations by the chosen status option and sort order, and below them the customs
 * responses of the current row. An option, a heading click or a stale row leads to SetTdata1,
 * which queries the declarations, puts the view on the first row and calls SetTData2 for the
 * responses. Moving to another row or activating the window refreshes the responses alone. The
 * event handlers run their work through Step under a procedure name. Form_Load must be called
 * after construction, since the constructor builds the widgets but reads no data.
 */
#include "paperless/windows/frmBrCont.h"
#include "paperless/windows/BrowserOpeners.h"

#include "core/MyFunc.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/HandOver.h"
#include "decl/ShortStatus.h"
#include "paperless/ResponseTable.h"
#include "platform/Prompter.h"
#include "ui/StatusEvents.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString proc(const char* name) { return QStringLiteral("(Form) frmBrCont::Sub ") + QLatin1String(name); }

// A twip is 1/1440 inch, so at 96 dots per inch one pixel is 15 twips: a column of 2778 twips
// becomes 185 pixels.
int Pixels(int twips) { return twips / 15; }

// Declarations the list shows at first and adds each time the user scrolls to its end.
constexpr int kListStep = 500;

using Display = RecordsetListModel::Display;

// Sort expressions of the declaration list, by column ("" = none).
const QStringList kSortExpressions = {QStringLiteral("h.TRANSNO"),  QStringLiteral("H.DECNO"),
                                      QStringLiteral("h.CMCODE"),   QStringLiteral("h.TOTNUMPACK"),
                                      QStringLiteral("h.STATUS"),   QStringLiteral("H.SENDDATE"),
                                      QStringLiteral("H.SENDTIME"), QStringLiteral("H.RCVDATE"),
                                      QStringLiteral("H.RCVTIME"),  QString()};

// Builds a read-only grid that selects one whole row at a time. The model must already know its
// columns, because their widths are set here once.
QTableView* Grid(QWidget* parent, const char* name, RecordsetListModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < model->Columns().size(); ++i)
        grid->setColumnWidth(i, Pixels(model->Columns()[i].twips));
    return grid;
}

}  // namespace

frmBrCont::frmBrCont(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBrCont"));
    setWindowTitle(QStringLiteral("สถานะข้อมูล Short declaration"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QHBoxLayout(Frame1);
    // Makes one option button, stores it in the member passed by reference and adds it to the row,
    // so the order of the calls below is the order on the screen.
    auto option = [&](QRadioButton*& button, const char* name, const QString& caption) {
        button = new QRadioButton(caption, Frame1);
        button->setObjectName(QLatin1String(name));
        options->addWidget(button);
        // A change of option toggles two buttons, the one switched off and the one switched on.
        // Only the latter runs the query, so one choice reads the list once.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Step(proc("Option1_Click"), 10000, [this] { SetTdata1(); });
        });
    };
    option(Option1, "Option1", QStringLiteral("ยังไม่ส่ง Paperless"));
    option(Option6, "Option6", QStringLiteral("Outbox"));
    option(Option2, "Option2", QStringLiteral("รอรับผล"));
    option(Option3, "Option3", QStringLiteral("มีข้อผิดพลาด"));
    option(Option4, "Option4", QStringLiteral("Paperless"));
    option(Option7, "Option7", QStringLiteral("Manual"));
    option(Option5, "Option5", QStringLiteral("ดูทั้งหมด"));

    const QFont buttonFont(QStringLiteral("BrowalliaUPC"), 10);
    SSCommand6 = new QPushButton(QStringLiteral("ไป OUTBOX"), this);
    SSCommand6->setObjectName(QStringLiteral("SSCommand6"));
    SSCommand6->setFont(buttonFont);
    SSCommand9 = new QPushButton(QStringLiteral("พิมพ์แบบแสดงรายการสินค้าที่ส่งออกไม่ครบจำนวน"), this);
    SSCommand9->setObjectName(QStringLiteral("SSCommand9"));
    SSCommand9->setFont(buttonFont);

    TData1 =
        new RecordsetListModel({{QStringLiteral("REF.NO."), QStringLiteral("TRANSNO"), Display::Plain, 2778},
                                {QStringLiteral("เลขที่ใบขน"), QStringLiteral("DECNO"), Display::Plain, 2963},
                                {QStringLiteral("รหัสบริษัท"), QStringLiteral("CMCODE"), Display::Plain, 3651},
                                {QStringLiteral("จำนวนหีบห่อรวม"), QStringLiteral("TOTNUMPACK"), Display::Plain, 2090},
                                {QStringLiteral("สถานะ"), QStringLiteral("STATUS"), Display::Status, 2646},
                                {QStringLiteral("วันที่ส่ง"), QStringLiteral("SENDDATE"), Display::Date, 1640},
                                {QStringLiteral("เวลาส่ง"), QStringLiteral("SENDTIME"), Display::Plain, 1508},
                                {QStringLiteral("วันที่รับ"), QStringLiteral("RCVDATE"), Display::Date, 1746},
                                {QStringLiteral("เวลาที่รับ"), QStringLiteral("RCVTIME"), Display::Plain, 1905},
                                {QStringLiteral("USER NAME"), QStringLiteral("USERNAME"), Display::Plain, 2461}},
                               this);
    TData2 = new RecordsetListModel(
        {{QStringLiteral(u"วันที่กรมศุลฯ ลงผล"), QStringLiteral("SENDDATE"), Display::Date, 1455},
         {QStringLiteral(u"เวลาที่กรมศุลฯ ลงผล"), QStringLiteral("SENDTIME"), Display::Plain, 1349},
         {QStringLiteral("ข้อความ"), QStringLiteral("MESSAGE"), Display::Plain, 14155},
         {QStringLiteral("Goods Control List No."), QStringLiteral("GOODSNO"), Display::Plain, 2805},
         {QStringLiteral("CONTAINER NO."), QStringLiteral("CONTNO"), Display::Plain, 3228},
         {QStringLiteral("DECLARATION NO."), QStringLiteral("DECNO"), Display::Plain, 3016},
         {QStringLiteral("ERROR CODE"), QStringLiteral("ERRORCODE"), Display::Plain, 2355},
         {QStringLiteral("AUDIT TIME"), QStringLiteral("AUDITTIME"), Display::Plain, 2646},
         // Customs' stamp as the answer gave it: its time shown as given (a minute as a minute).
         {QStringLiteral("ANSWERSTAMP"), QStringLiteral("ANSWERSTAMP"), Display::Plain, 0}},
        this);
    // The declarations show a step at a time as the user scrolls down the list.
    TData1->setFetchStep(kListStep);
    TDBGrid1 = Grid(this, "TDBGrid1", TData1);
    TDBGrid2 = Grid(this, "TDBGrid2", TData2);
    // The stamp column is hidden, not left out, because SetTData2 reads it to correct the time
    // shown. It is found as the last column, so a column added after it in the list above would be
    // hidden in its place.
    TDBGrid2->setColumnHidden(int(TData2->Columns().size()) - 1, true);
    auto* caption2 = new QLabel(QStringLiteral("ข้อความตอบรับจากกรมศุลฯ"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SSCommand6);
    buttons->addWidget(SSCommand9);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(TDBGrid1, 7);
    layout->addWidget(caption2);
    layout->addWidget(TDBGrid2, 3);

    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmBrCont::TDBGrid1_HeadClick);
    // The selection model exists only once the grid has its model, which Grid has set. Giving the
    // grid another model later would bring a new selection model and this connection would no
    // longer follow the rows.
    connect(TDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { TDBGrid1_RowColChange(); });
    connect(SSCommand6, &QPushButton::clicked, this, &frmBrCont::SSCommand6_Click);
    connect(SSCommand9, &QPushButton::clicked, this, &frmBrCont::SSCommand9_Click);
}

// Sizes the window to the stored screen measures, or to 1000 by 700 when either is not positive,
// then resets the sort order and the option before the first query.
void frmBrCont::Form_Load()
{
    const core::ProgramState& s = core::state();
    if (s.mScreenWidth > 0 && s.mScreenHeight > 0)
        resize(s.mScreenWidth, s.mScreenHeight);
    else
        resize(1000, 700);
    mOrder = StatusBrowser::Order();
    // Without the blocker, checking the option would run SetTdata1 through its toggled signal, and
    // the call below would read the same list a second time.
    const QSignalBlocker block(Option1);
    Option1->setChecked(true);
    Step(proc("Form_Load"), 10000, [this] { SetTdata1(); });
}

// Activation is caught here and then passed on, so that the base class still handles the event.
bool frmBrCont::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void frmBrCont::Form_Activate()
{
    // Only the responses are read again, so the declarations keep their rows, their order and the
    // current position when the user comes back to the window.
    Step(proc("Form_Activate"), 10000, [this] { SetTData2(); });
}

StatusBrowser::Filter frmBrCont::SelectedFilter() const
{
    using F = StatusBrowser::Filter;
    if (Option6->isChecked())
        return F::Outbox;
    if (Option2->isChecked())
        return F::Waiting;
    if (Option3->isChecked())
        return F::Errors;
    if (Option4->isChecked())
        return F::Paperless;
    if (Option7->isChecked())
        return F::Manual;
    if (Option5->isChecked())
        return F::All;
    // Reached for Option1 and also when no option is checked.
    return F::NotSent;
}

// Runs the declaration query for the current option and order. The text is kept in mRecordSource1
// before it runs, so after a failed query RecordSource1 still gives the statement that was tried.
void frmBrCont::SetTdata1()
{
    SSCommand6->setEnabled(true);
    // Only the columns the list shows are read: a declaration's whole row is some fifty columns.
    mRecordSource1 = StatusBrowser::ListSql(SelectedFilter(), mOrder.expression, mOrder.direction, TData1->fields());
    TData1->SetQuery(core::OwnConn(), mRecordSource1);
    if (TData1->rowCount() > 0)
        TDBGrid1->setCurrentIndex(TData1->index(0, 0));
    // Setting the current row can already have filled the responses through the selection signal.
    // This call also covers an empty list, where no row becomes current and the old responses must
    // go.
    SetTData2();
}

// Gives the row the commands work on: the current one, the first when the list has rows but none
// is current, and -1 when it is empty.
int frmBrCont::currentRow() const
{
    const QModelIndex current = TDBGrid1->currentIndex();
    return current.isValid() ? current.row() : (TData1->rowCount() > 0 ? 0 : -1);
}

// Fills the responses of the current declaration. It tries the query with answer stamps first and
// falls back to the plain one, so both kinds of database structure can be shown.
void frmBrCont::SetTData2()
{
    const int row = currentRow();
    if (row < 0) {
        // An empty recordset clears the responses, so none stay behind from a declaration no
        // longer listed.
        TData2->SetRows(platform::Recordset());
        return;
    }
    const QVariant transno = TData1->Field(row, QStringLiteral("transno"));
    platform::Connection& own = core::OwnConn();
    try {
        TData2->SetRows(own.Query(ResponseTable::ListWithStampsSql(), {transno}));
    } catch (const platform::Error& e) {
        // A busy database says nothing about the structure, so that error goes on to the caller
        // and is not taken for missing stamps.
        if (e.busy())
            throw;
        // A structure that keeps no stamps of the answers: the rows as stored.
        TData2->SetRows(own.Query(ResponseTable::ListSql(), {transno}));
        return;
    }
    // The time of customs' stamp as it was given: a stamp that names its minute alone is shown as
    // that minute, not as its first second.
    for (int r = 0; r < TData2->rowCount(); ++r) {
        const QVariant stamp = TData2->Field(r, QStringLiteral("ANSWERSTAMP"));
        if (platform::IsNull(stamp))
            continue;
        // Keeps what follows the first blank of the shown stamp: a date, a blank and "10:15" leave
        // "10:15". A text without a blank leaves nothing, and the stored time stays.
        const QString time = shortdecl::HandOver::StampShown(MyFunc::dfStr(stamp)).section(QLatin1Char(' '), 1);
        if (!time.isEmpty())
            TData2->SetField(r, QStringLiteral("SENDTIME"), time);
    }
}

// Sorts by the clicked column and keeps the scroll position. StatusBrowser::HeadClick works out
// the new order from the old one and the clicked expression.
void frmBrCont::TDBGrid1_HeadClick(int column)
{
    // The last column, USER NAME, has an empty expression, and value() also gives an empty text
    // for a column out of range; neither click changes the order.
    const QString clicked = kSortExpressions.value(column);
    if (clicked.isEmpty())
        return;
    QScrollBar* bar = TDBGrid1->verticalScrollBar();
    // Read before the query, because the new result starts with one step of rows and the bar's
    // range shrinks with it.
    const int view = bar->value();
    mOrder = StatusBrowser::HeadClick(mOrder, clicked);
    Step(proc("TDBGrid1_HeadClick"), 10000, [this] { SetTdata1(); });
    // The new query shows its first step of rows: as many steps as the view reached before are
    // shown again, so that the view returns to where it was.
    while (bar->maximum() < view && TData1->canFetchMore({})) {
        // The layout must be done at once, as the loop tests the bar's maximum. Where the bar
        // counts rows and 30 are visible, a view at 1200 needs two more steps: 500 rows reach 470,
        // 1000 reach 970 and 1500 reach 1470.
        TData1->fetchMore({});
        TDBGrid1->doItemsLayout();
    }
    bar->setValue(view);
}

void frmBrCont::TDBGrid1_RowColChange()
{
    Step(proc("TDBGrid1_RowColChange"), 10000, [this] { SetTData2(); });
}

// Puts the current declaration into the Outbox in a fixed order: the caution if there is one, then
// the sending, then the new status in the list.
void frmBrCont::SSCommand6_Click()
{
    Step(proc("SSCommand6_Click"), 10000, [this] {
        // With an empty list the row is -1 and both texts stay empty; whether that is refused is
        // left to StatusBrowser.
        const int row = TData1->rowCount() > 0 ? currentRow() : -1;
        const QString refNo = row < 0 ? QString() : MyFunc::dfStr(TData1->Field(row, QStringLiteral("TRANSNO")));
        const QString stored = row < 0 ? QString() : MyFunc::dfStr(TData1->Field(row, QStringLiteral("STATUS")));
        // Receives the message box icon that goes with a refusal. The caution below is shown only
        // while OutboxRefusal gives no reason, so the user is not asked to confirm something
        // already known to be refused.
        int icon = 0;
        // A declaration waiting for customs goes only once the user has read that it may reach
        // customs twice; one holding an answer whose document cannot be told, once the user has read
        // that it waits for the word on that answer.
        if (const QString caution = StatusBrowser::WaitingCaution(refNo, stored);
            !caution.isEmpty() && StatusBrowser::OutboxRefusal(refNo, stored, &icon).isEmpty()
            && platform::MsgBox(caution, platform::mb::YesNo | platform::mb::Exclamation | platform::mb::DefaultButton2)
                   != platform::mb::Yes)
            return;
        bool changedElsewhere = false;
        // The refusal is asked for again as part of the sending, with the status the list showed,
        // because the stored row may have changed while the question was open.
        const QString refusal = StatusBrowser::SendToOutbox(refNo, stored, &icon, &changedElsewhere);
        if (!refusal.isEmpty()) {
            // A stale row is read again before the user is told.
            if (changedElsewhere)
                SetTdata1();
            platform::MsgBox(refusal, platform::mb::OKOnly | icon);
            return;
        }
        // Only this cell changes and the query is not run again, so the row stays in view even
        // under a filter it no longer matches, until the list is next read.
        TData1->SetField(row, QStringLiteral("STATUS"), shortdecl::ToLetter(shortdecl::Status::Outbox));
        // An editor showing it shows it queued.
        ui::StatusEvents::Notify();
    });
}

void frmBrCont::SSCommand9_Click()
{
    Step(proc("SSCommand9_Click"), 10000, [this] {
        // Here -1 can only mean an empty list. It is raised as error 3021, the "no current record"
        // error, inside Step like the other failures of this handler.
        const int row = currentRow();
        if (row < 0)
            throw platform::Error(3021,
                                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        ShowPrintWindow(MyFunc::dfStr(TData1->Field(row, QStringLiteral("transno"))));
    });
}

// The opener is looked up at each call, so one set after this window was built still counts.
void frmBrCont::ShowPrintWindow(const QString& transno)
{
    // The short-shipment form of the current row, modal; the browser goes on when it closes.
    if (const auto& open = paperless::browserOpeners().shortShipmentForm)
        open(transno, this, true);
}
