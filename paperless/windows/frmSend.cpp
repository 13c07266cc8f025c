#include "paperless/windows/frmSend.h"

#include "core/BusyDatabase.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/Module4.h"
#include "decl/ShortRecord.h"
#include "paperless/SendReceive.h"
#include "paperless/SendTexts.h"
#include "decl/ShortStatus.h"
#include "paperless/windows/PdfWarningsWindow.h"
#include "paperless/windows/XmlTreeWidget.h"
#include "paperless/windows/frmHeldAnswer.h"
#include "paperless/windows/frmViewError.h"
#include "platform/BusyWait.h"
#include "platform/Prompter.h"
#include "ui/StatusEvents.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

namespace mb = platform::mb;

QPointer<frmSend> sLoaded;

QString Proc(const char* sub) { return QStringLiteral("(Form) frmSend::Sub ") + QLatin1String(sub); }

constexpr int kLineStatus = 10000;
constexpr int kLineSetData = 10005;
// The least width of the lists' column of buttons.
constexpr int kButtonColumnWidth = 100;
// The height of a list's row whose state takes one line.
constexpr int kRowHeight = 24;

// One of the things the user may do with a list's row: a button in its last cell.
struct RowAction {
    QString caption;
    QString name;  // the button's object name, numbered by the row
    QString tip;
    std::function<void()> onClick;
};

// The buttons of a row's cell that offers several actions (nullptr for any other cell).
QBoxLayout* actionsOf(QWidget* cell)
{
    return cell && !qobject_cast<QPushButton*>(cell) ? qobject_cast<QBoxLayout*>(cell->layout()) : nullptr;
}

// The width the buttons of `actions` take side by side, and that of the widest.
int sideBySide(const QBoxLayout& actions)
{
    int width = 0;
    for (int i = 0; i < actions.count(); ++i)
        if (const QWidget* w = actions.itemAt(i)->widget())
            width += w->sizeHint().width() + (i > 0 ? actions.spacing() : 0);
    return width;
}
int widest(const QBoxLayout& actions)
{
    int width = 0;
    for (int i = 0; i < actions.count(); ++i)
        if (const QWidget* w = actions.itemAt(i)->widget())
            width = qMax(width, w->sizeHint().width());
    return width;
}

// What the user is told when the lists could not be read again after a run: the run went as it
// told, only the lists shown are older.
QString ListsNotReadText()
{
    return QStringLiteral(u"ส่ง/รับ ข้อมูลครั้งนี้เป็นไปตามที่แจ้งแล้ว แต่เครื่องอื่นกำลังบันทึกข้อมูลลงฐานข้อมูลอยู่ "
                          u"จึงยังแสดงรายการล่าสุดไม่ได้")
           + QStringLiteral("\r\n") + QStringLiteral(u"รายการจะแสดงใหม่เมื่อกลับมาที่หน้าจอนี้อีกครั้ง");
}

QTableWidget* makeGrid(QWidget* parent, const char* name, const QString& companyCaption)
{
    auto* grid = new QTableWidget(0, 6, parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("Ref. no."), QStringLiteral("Declaration no."), companyCaption,
                                     QStringLiteral(u"จำนวนหีบห่อรวม"), QString(), QStringLiteral("Item")});
    grid->setColumnHidden(5, true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->horizontalHeader()->setStretchLastSection(false);
    // A row's state that is wider than what is left of the list's width wraps within its column.
    grid->setWordWrap(true);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setColumnWidth(4, kButtonColumnWidth);
    return grid;
}

}  // namespace

frmSend::frmSend(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSend"));
    setWindowTitle(QStringLiteral(u"รับ/ส่ง ข้อมูล"));
    resize(980, 640);

    Label1 = new QLabel(QStringLiteral(u"Outbox : รายการที่พร้อมจะส่ง "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral(u"รายการที่ยังไม่ได้ส่ง "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    TDBGrid1 = makeGrid(this, "TDBGrid1", QStringLiteral(u"รหัสบริษัทส่งออก"));
    TDBGrid2 = makeGrid(this, "TDBGrid2", QStringLiteral(u"รหัสบริษัท"));
    tvwXMLDoc = new QTreeWidget(this);
    tvwXMLDoc->setObjectName(QStringLiteral("tvwXMLDoc"));
    tvwXMLDoc->setHeaderHidden(true);
    SSCommand2 = new QPushButton(QStringLiteral(u"ส่ง/รับ ข้อมูล"), this);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    SSCommand1 = new QPushButton(QStringLiteral(u"ปิด"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));

    auto* lists = new QVBoxLayout;
    lists->addWidget(Label1);
    lists->addWidget(TDBGrid1, 1);
    lists->addWidget(Label2);
    lists->addWidget(TDBGrid2, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(lists, 3);
    top->addWidget(tvwXMLDoc, 2);
    prgRun = new QProgressBar(this);
    prgRun->setObjectName(QStringLiteral("prgRun"));
    prgRun->setRange(0, 0);
    prgRun->setVisible(false);
    lblPdf = new QLabel(this);
    lblPdf->setObjectName(QStringLiteral("lblPdf"));
    lblPdf->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPdf->setWordWrap(true);
    lblPdf->setMinimumWidth(0);
    lblPdf->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cmdPdfWarnings = new QPushButton(this);
    cmdPdfWarnings->setObjectName(QStringLiteral("cmdPdfWarnings"));
    cmdPdfWarnings->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(prgRun, 1);
    buttons->addWidget(lblPdf, 3);
    buttons->addWidget(cmdPdfWarnings);
    buttons->addWidget(SSCommand2);
    buttons->addWidget(SSCommand1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // What a Send/Receive reports.
    connect(&mRun, &SendReceive::Context::runningChanged, this, [this](bool running) { setRunning(running); });
    connect(&mRun, &SendReceive::Context::documentsProgress, this,
            [this](int done, int total) { showProgress(QStringLiteral(u"XML %v / %m"), done, total); });
    connect(&mRun, &SendReceive::Context::responsesProgress, this,
            [this](int done, int total) { showProgress(QStringLiteral(u"ผลตอบกลับ %v / %m"), done, total); });
    connect(&mRun, &SendReceive::Context::documentRead, this,
            [this](const XmlTree& tree) { XmlTreeWidget::Mirror(*tvwXMLDoc, tree); });
    connect(&mRun, &SendReceive::Context::askingUser, this,
            [this](bool asking) { setControlsEnabled(asking || !mRunning); });
    connect(&mRun, &SendReceive::Context::schemaErrors, this,
            [this](const QString& folder, std::shared_ptr<SendHandOver::RunHold> hold) {
                frmViewError::ShowOn(folder, this, std::move(hold));
            });
    connect(&mRun, &SendReceive::Context::pdfSaved, this, [this](const QString& path) { PdfSaved(path); });
    connect(&mRun, &SendReceive::Context::pdfFailed, this,
            [this](const QString& path, const QString& text) { PdfFailed(path, text); });
    connect(&mRun, &SendReceive::Context::pdfWarnings, this,
            [this](const QStringList& warnings) { PdfWarnings(warnings); });
    connect(&mRun, &SendReceive::Context::responsesRead, this, [] { ui::StatusEvents::Notify(); });

    // Each list fits its columns to the width it is given.
    for (QTableWidget* grid : {TDBGrid1, TDBGrid2})
        grid->viewport()->installEventFilter(this);

    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    connect(cmdPdfWarnings, &QPushButton::clicked, this, [this] { cmdPdfWarnings_Click(); });
    sLoaded = this;
}

frmSend::~frmSend() = default;

frmSend* frmSend::Loaded() { return sLoaded.data(); }

frmSend* frmSend::Instance()
{
    if (!sLoaded) {
        auto* w = new frmSend;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
    }
    return sLoaded.data();
}

frmSend* frmSend::Open(QMdiArea* area)
{
    frmSend* w = Instance();
    if (area && !w->parentWidget()) {
        QMdiSubWindow* frame = area->addSubWindow(w);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setObjectName(QStringLiteral("frmSend"));
        w->watchArea(area);
    }
    const bool shown = w->isVisible();
    // The window keeps its state: maximized stays maximized (and so do the area's other windows);
    // only a minimized one comes back.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        if (frame->isMinimized())
            frame->showNormal();
        else
            frame->show();
    }
    w->show();
    w->bringToFront();
    // The toolbar button brings the window to the front: it shows what is queued now.
    if (shown)
        w->Form_Activate();
    return w;
}

void frmSend::watchArea(QMdiArea* area)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    connect(area, &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow* active) {
        if (!active)
            return;  // the program's window went behind another (a message box): nothing came in front of this one
        if (active != frame) {
            if (mKeepFront) {
                // Send/Receive and its messages keep this window in front of the others.
                keepInFront();
                return;
            }
            mBehind = true;
            return;
        }
        if (mBehind) {
            mBehind = false;
            Form_Activate();
        }
    });
    // A window raised without being activated (or raised after its activation, once this one was
    // made active again) would stay drawn above this one: the area's windows, and those added to
    // it later, are watched for being raised.
    area->viewport()->installEventFilter(this);
    for (QMdiSubWindow* other : area->subWindowList())
        watchRaise(other);
}

void frmSend::watchRaise(QObject* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (window && window != frame && qobject_cast<QMdiSubWindow*>(window))
        window->installEventFilter(this);
}

bool frmSend::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (QTableWidget* grid : {TDBGrid1, TDBGrid2})
            if (watched == grid->viewport())
                fitColumns(grid);
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (area && watched == area->viewport()) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            watchRaise(static_cast<QChildEvent*>(event)->child());
    } else if (event->type() == QEvent::ZOrderChange && mKeepFront && watched != frame) {
        keepInFront();
    }
    return QWidget::eventFilter(watched, event);
}

void frmSend::bringToFront()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        frame->raise();
    }
    raise();
    // The focus the program's window keeps for when it is active again stays inside this window: a
    // row's button that went with its row leaves none, and the window's first field (perhaps an
    // editor's) would take it, its frame coming to the front.
    const QWidget* kept = window()->focusWidget();
    if (!kept || !kept->isVisible() || (kept != this && !isAncestorOf(kept))) {
        if (TDBGrid1->isEnabled())
            TDBGrid1->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    activateWindow();
}

void frmSend::keepInFront()
{
    // In front of the program's other windows, without taking the screen from another program.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area)
        return;
    if (area->activeSubWindow() && area->activeSubWindow() != frame)
        area->setActiveSubWindow(frame);
    // Active is not enough: the frame is drawn above the area's other windows too.
    const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
    if (!stacked.isEmpty() && stacked.last() != frame)
        frame->raise();
}

void frmSend::Form_Load() { mRunning = false; }

void frmSend::Form_Activate()
{
    // Every activation reads the lists: what the editor or another workstation queued meanwhile is
    // shown. A run's own end reads them itself.
    if (mRunning)
        return;
    SetData();
}

void frmSend::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Form_Activate();
}

void frmSend::closeEvent(QCloseEvent* event)
{
    if (mRunning) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmSend::SetData()
{
    try {
        platform::Connection& own = core::OwnConn();
        mOutbox = OutboxRows::Queued(own);
        mNotSent = OutboxRows::NotQueued(own);
    } catch (const platform::Error& e) {
        // A database whose structure was not updated has no tables for the lists: the user learns
        // what to do, in Thai, instead of the statement's error.
        if (const std::optional<QString> older =
                !e.busy() && OlderStructureText ? OlderStructureText() : std::nullopt) {
            mOutbox.clear();
            mNotSent.clear();
            platform::MsgBox(*older, mb::OKOnly | mb::Exclamation);
        } else {
            modAutoErrHandler::ProjectErrorHandler(Proc("SetData"), e, kLineSetData);
        }
    }
    bind(TDBGrid1, mOutbox, QStringLiteral(u"click ไม่ส่ง"), true);
    bind(TDBGrid2, mNotSent, QStringLiteral(u"click ส่ง"), false);
}

void frmSend::bind(QTableWidget* grid, const QVector<OutboxRows::Row>& rows, const QString& buttonText, bool queued)
{
    const int current = grid->currentRow();
    // The row's buttons go with its rows: the one pressed (it has the focus) hands the focus to its
    // list first, or the focus would leave the window, and the area would bring another to the front.
    if (QWidget* focused = QApplication::focusWidget();
        focused && focused != grid && grid->isAncestorOf(focused) && focused != grid->viewport())
        grid->setFocus(Qt::OtherFocusReason);
    // A row's button in the last column, its caption also the cell's text (`name` numbered by the row).
    const auto button = [&](QWidget* parent, int r, const QString& caption, const QString& name, const QString& tip,
                            auto onClick) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name.arg(r));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, onClick);
        return b;
    };
    const auto buttonCell = [&](int r, const QString& caption, const QString& name, const QString& tip, auto onClick) {
        grid->setItem(r, 4, new QTableWidgetItem(caption));
        grid->setCellWidget(r, 4, button(grid, r, caption, name, tip, onClick));
    };
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const OutboxRows::Row& row = rows[r];
        grid->setItem(r, 0, new QTableWidgetItem(row.transno));
        grid->setItem(r, 1, new QTableWidgetItem(row.decno));
        grid->setItem(r, 2, new QTableWidgetItem(row.cmcode));
        auto* packs = new QTableWidgetItem(QString::number(row.totnumpack, 'g', 15));
        packs->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 3, packs);
        const bool takeBack = !row.words.isEmpty() && !row.taken && !row.sending;
        // What the user may do with the row, each a button of its own: say which document a held
        // answer is of, take back a word given since the last answer was read, move it between the
        // lists (out of the Outbox while it is queued, also beside a word or a held answer).
        QVector<RowAction> actions;
        if (row.held)
            actions.push_back({OutboxRows::HeldCaption(), QStringLiteral("held%1"), OutboxRows::HeldTip(row.status),
                               [this, row] { placeHeld(row); }});
        if (takeBack)
            actions.push_back({WordTakeBack::Caption(), QStringLiteral("takeBack%1"), WordTakeBack::Tip(),
                               [this, row] { takeBackWord(row); }});
        const bool movable =
            !row.taken && !row.sending && (!queued || row.status == shortdecl::ToLetter(shortdecl::Status::Outbox));
        if (movable)
            actions.push_back({buttonText, QStringLiteral("button%1"), QString(), [this, grid, r, queued] {
                                   grid->setCurrentCell(r, 0);
                                   if (queued)
                                       TDBGrid1_ButtonClick(4);
                                   else
                                       TDBGrid2_ButtonClick(4);
                               }});
        if (actions.size() == 1) {
            const RowAction& only = actions.first();
            buttonCell(r, only.caption, only.name, only.tip, only.onClick);
            continue;
        }
        if (actions.size() > 1) {
            // Side by side where the list is wide enough, one above another where it is not
            // (fitColumns): each button whole.
            auto* cell = new QWidget(grid);
            cell->setObjectName(QStringLiteral("actions%1").arg(r));
            cell->setAutoFillBackground(true);  // the cell's text (the captions) does not show between them
            auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, cell);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(2);
            QStringList captions;
            for (const RowAction& action : std::as_const(actions)) {
                layout->addWidget(button(cell, r, action.caption, action.name, action.tip, action.onClick));
                captions << action.caption;
            }
            grid->setItem(r, 4, new QTableWidgetItem(captions.join(QStringLiteral(" / "))));
            grid->setCellWidget(r, 4, cell);
            continue;
        }
        if (row.taken && row.releasable && !row.releaseRefused.isEmpty()) {
            // Releasable, but a send run holds the lock: the release would be refused.
            auto* waits = new QTableWidgetItem(OutboxRows::NotReleasableCaption());
            waits->setToolTip(row.releaseRefused);
            grid->setItem(r, 4, waits);
            continue;
        }
        if (row.taken && row.releasable) {
            // Taken, and no day log the program may have used tells of it: the user may release it.
            buttonCell(r, OutboxRows::ReleaseCaption(), QStringLiteral("release%1"), OutboxRows::ReleaseTip(),
                       [this, row] { releaseTaken(row); });
            continue;
        }
        if (row.taken) {
            // Taken by the VAN program and waiting for its log: not ready to send, nothing to move.
            auto* taken = new QTableWidgetItem(OutboxRows::TakenCaption());
            taken->setToolTip(OutboxRows::TakenTip());
            grid->setItem(r, 4, taken);
            continue;
        }
        if (row.sending) {
            // Held by a send run (perhaps another workstation's): being sent, nothing to move.
            auto* sending = new QTableWidgetItem(OutboxRows::SendingCaption(*row.sending));
            sending->setToolTip(OutboxRows::SendingTip(row.transno, *row.sending));
            grid->setItem(r, 4, sending);
            continue;
        }
    }
    if (current >= 0 && current < grid->rowCount())
        grid->setCurrentCell(current, 0);
    fitColumns(grid);
}

void frmSend::fitColumns(QTableWidget* grid)
{
    if (mFitting)
        return;  // its own change of the columns and rows resized the list's viewport
    mFitting = true;
    const auto fitted = qScopeGuard([this] { mFitting = false; });
    // A text's width in its cell: its advance, in fractions of a pixel rounded up, and the cell's
    // margins (one pixel more, so that a text as wide as the space left in its cell never wraps).
    const QFontMetricsF metrics(grid->font());
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const auto widthOf = [&](const QString& text) { return int(std::ceil(metrics.horizontalAdvance(text))) + margins; };
    // The values of the first columns and their headings show whole.
    int used = 0;
    for (int c = 0; c < 4; ++c) {
        int width = grid->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (const QTableWidgetItem* item = grid->item(r, c))
                width = qMax(width, widthOf(item->text()));
        grid->setColumnWidth(c, width);
        used += width;
    }
    // The last column shows its buttons whole, and each state on one line where the list is wide
    // enough; where it is not, the state takes what is left of the list's width and wraps between
    // its words (no word is cut), its row as high as its lines.
    int whole = kButtonColumnWidth;
    int least = kButtonColumnWidth;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (const QBoxLayout* actions = actionsOf(grid->cellWidget(r, 4))) {
            // Several buttons: side by side where the list is wide enough, else one above another.
            whole = qMax(whole, sideBySide(*actions));
            least = qMax(least, widest(*actions));
        } else if (const QWidget* button = grid->cellWidget(r, 4)) {
            whole = qMax(whole, button->sizeHint().width());
            least = qMax(least, button->sizeHint().width());
        } else if (const QTableWidgetItem* item = grid->item(r, 4)) {
            whole = qMax(whole, widthOf(item->text()));
            for (const QString& word : item->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                least = qMax(least, widthOf(word));
        }
    }
    int width = whole;
    if (grid->isVisible())
        width = qBound(least, grid->viewport()->width() - used, whole);
    grid->setColumnWidth(4, width);
    const QAbstractItemView& view = *grid;
    for (int r = 0; r < grid->rowCount(); ++r) {
        int height = width < whole ? qMax(kRowHeight, view.sizeHintForRow(r)) : kRowHeight;
        if (QWidget* cell = grid->cellWidget(r, 4); QBoxLayout* actions = actionsOf(cell)) {
            const bool fits = width >= sideBySide(*actions);
            actions->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
            if (!fits)
                height = qMax(height, actions->sizeHint().height());
        }
        grid->setRowHeight(r, height);
    }
}

void frmSend::releaseTaken(const OutboxRows::Row& row)
{
    namespace ho = shortdecl::HandOver;
    // Whatever the user answers, the window is in front once its last message has closed.
    const auto front = qScopeGuard([this] { bringToFront(); });
    if (platform::MsgBox(ho::ReleaseQuestion(row.transno, row.takenFile), mb::YesNo | mb::Question | mb::DefaultButton2)
        != mb::Yes)
        return;
    ho::Release release;
    if (!Step(Proc("releaseTaken"), kLineStatus, [&] {
            release = ho::ReleaseTaken(core::OwnConn(), row.transno, row.takenFile, core::state().mUserName);
        }))
        return;
    // The list shows the declaration as it is now, then the user learns what was done (the release,
    // not that another declaration was opened) or why nothing was.
    SetData();
    if (const QString text = ho::ReleaseText(row.transno, release); !text.isEmpty())
        platform::MsgBox(text, mb::OKOnly | mb::Exclamation);
    else
        platform::MsgBox(ReleasedText(row.transno), mb::OKOnly | mb::Information);
}

void frmSend::placeHeld(const OutboxRows::Row& row)
{
    const auto front = qScopeGuard([this] { bringToFront(); });
    namespace ho = shortdecl::HandOver;
    const QVector<SentDocuments::Document>& awaiting = row.held->awaiting;
    int to = 0;
    if (awaiting.size() <= 2) {
        QString question;
        if (!Step(Proc("placeHeld"), kLineStatus, [&] { question = OutboxRows::PlaceQuestion(core::OwnConn(), row); }))
            return;
        const int answer = platform::MsgBox(question, mb::YesNoCancel | mb::Question | mb::DefaultButton3);
        if (answer != mb::Yes && answer != mb::No)
            return;
        to = answer == mb::Yes ? awaiting.last().seq : awaiting.first().seq;
    } else {
        // More documents: one window lists them, with what choosing each does.
        QVector<OutboxRows::Choice> choices;
        if (!Step(Proc("placeHeld"), kLineStatus, [&] { choices = OutboxRows::Choices(core::OwnConn(), row); }))
            return;
        to = frmHeldAnswer::Choose(row.transno, *row.held, choices, this);
        if (to == 0)
            return;
    }
    OutboxRows::Placed placed;
    if (!Step(Proc("placeHeld"), kLineStatus,
              [&] { placed = OutboxRows::PlaceHeldAnswer(core::OwnConn(), row, to, core::state().mUserName); }))
        return;
    SetData();
    if (placed.placed)
        ui::StatusEvents::Notify();
    if (!placed.placed) {
        platform::MsgBox(ho::NotPlacedText(row.transno), mb::OKOnly | mb::Exclamation);
        return;
    }
    // The customer's XML copy and the amended declaration's PDF, once the figures are written back.
    if (!placed.exportLeft)
        SendReceive::WriteDues(mRun, row.transno);
    forgetGonePdfs();
    // The status as the word left it, read again with the lists.
    QString statusNow;
    for (const QVector<OutboxRows::Row>* rows : {&mOutbox, &mNotSent})
        for (const OutboxRows::Row& r : *rows)
            if (r.transno == row.transno)
                statusNow = r.status;
    if (statusNow.isEmpty())
        Step(Proc("placeHeld"), kLineStatus,
             [&] { statusNow = shortdecl::StoredLetter(core::OwnConn(), row.transno); });
    for (const SentDocuments::Document& doc : awaiting)
        if (doc.seq == to)
            platform::MsgBox(
                PlacedText(row.transno, *row.held, doc, statusNow)
                    + (placed.filesNotice.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + placed.filesNotice),
                mb::OKOnly | mb::Information);
    if (placed.exportLeft)
        platform::MsgBox(OutboxRows::ExportLeftText(row.transno), mb::OKOnly | mb::Exclamation);
}

void frmSend::takeBackWord(const OutboxRows::Row& row)
{
    const auto front = qScopeGuard([this] { bringToFront(); });
    if (core::RefuseNewerStructure())
        return;
    // Each word is taken back alone: where several can be, each is asked of in turn, the latest first.
    const WordTakeBack::Word* chosen = nullptr;
    for (qsizetype i = 0; i < row.words.size() && !chosen; ++i) {
        const WordTakeBack::Word& word = row.words.at(i);
        const bool more = i + 1 < row.words.size();
        QString question;
        if (!Step(Proc("takeBackWord"), kLineStatus, [&] {
                question = WordTakeBack::Question(row.transno, word,
                                                  OutboxRows::TakeBackFollows(core::OwnConn(), row, word), more);
            }))
            return;
        const int answer = platform::MsgBox(question, (more ? mb::YesNoCancel : mb::YesNo) | mb::Question
                                                          | (more ? mb::DefaultButton3 : mb::DefaultButton2));
        if (answer == mb::Yes)
            chosen = &word;
        else if (answer != mb::No || !more)
            return;
    }
    if (!chosen)
        return;
    OutboxRows::TakenBack taken;
    if (!Step(Proc("takeBackWord"), kLineStatus,
              [&] { taken = OutboxRows::TakeBackWord(core::OwnConn(), row, *chosen, core::state().mUserName); }))
        return;
    const WordTakeBack::Word word = *chosen;
    SetData();
    if (!taken.taken) {
        platform::MsgBox(taken.refusal, mb::OKOnly | mb::Exclamation);
        return;
    }
    // The figures written back before the word, with their files where those are due.
    if (!taken.exportLeft)
        SendReceive::WriteDues(mRun, row.transno);
    // The PDF line names no PDF the take-back removed.
    forgetGonePdfs();
    platform::MsgBox(OutboxRows::TakenBackText(row.transno, word), mb::OKOnly | mb::Information);
    if (taken.exportLeft)
        platform::MsgBox(OutboxRows::ExportLeftText(row.transno), mb::OKOnly | mb::Exclamation);
}

void frmSend::TDBGrid1_ButtonClick(int colIndex)
{
    const int r = TDBGrid1->currentRow();
    if (colIndex != 4 || r < 0 || r >= mOutbox.size())
        return;
    const OutboxRows::Row row = mOutbox[r];
    shortdecl::HandOver::Change change;
    if (!Step(Proc("TDBGrid1_ButtonClick"), kLineStatus,
              [&] { change = OutboxRows::SetStatus(core::OwnConn(), row.transno, shortdecl::Status::NotSent); }))
        return;
    if (!change.changed()) {
        refused(row.transno, change);
        return;
    }
    OutboxRows::InsertSorted(mNotSent, row);
    mOutbox.removeAt(r);
    bind(TDBGrid2, mNotSent, QStringLiteral(u"click ส่ง"), false);
    bind(TDBGrid1, mOutbox, QStringLiteral(u"click ไม่ส่ง"), true);
    // The editor that shows it lets it be edited at once.
    ui::StatusEvents::Notify();
}

void frmSend::TDBGrid2_ButtonClick(int colIndex)
{
    const int r = TDBGrid2->currentRow();
    if (colIndex != 4 || r < 0 || r >= mNotSent.size())
        return;
    const OutboxRows::Row row = mNotSent[r];
    if (!Module4::CheckVan(row.transno)) {
        platform::MsgBox(OutboxRows::ProfileRefusal(row.transno), mb::OKOnly | mb::Information);
        bringToFront();
        return;
    }
    shortdecl::HandOver::Change change;
    if (!Step(Proc("TDBGrid2_ButtonClick"), kLineStatus,
              [&] { change = OutboxRows::SetStatus(core::OwnConn(), row.transno, shortdecl::Status::Outbox); }))
        return;
    if (!change.changed()) {
        refused(row.transno, change);
        return;
    }
    OutboxRows::InsertSorted(mOutbox, row);
    mNotSent.removeAt(r);
    bind(TDBGrid1, mOutbox, QStringLiteral(u"click ไม่ส่ง"), true);
    bind(TDBGrid2, mNotSent, QStringLiteral(u"click ส่ง"), false);
    ui::StatusEvents::Notify();
}

void frmSend::refused(const QString& transno, const shortdecl::HandOver::Change& change)
{
    // The row was stale or is being sent: the lists are read again, then the user is told. A
    // withdrawal the database refused changed no status: the lists stand, and the database is not
    // asked again before the user is told.
    if (change.withdrawal.outcome != shortdecl::HandOver::Withdrawal::Outcome::Refused)
        SetData();
    platform::MsgBox(shortdecl::HandOver::ChangeText(transno, change), mb::OKOnly | mb::Exclamation);
    bringToFront();
}

void frmSend::SSCommand1_Click() { close(); }

void frmSend::showProgress(const QString& format, int done, int total)
{
    prgRun->setRange(0, total);  // 0 of 0: busy
    prgRun->setValue(done);
    prgRun->setFormat(format);
    prgRun->setToolTip(total > 0 ? prgRun->text() : QString());
    // The window keeps drawing during a long run; its controls are disabled meanwhile.
    platform::TurnEvents();
}

void frmSend::setRunning(bool running)
{
    mRunning = running;
    SSCommand1->setEnabled(!running);
    SSCommand2->setEnabled(!running);
    prgRun->setVisible(running);
    if (running)
        prgRun->setRange(0, 0);
    setControlsEnabled(!running);
}

void frmSend::setControlsEnabled(bool enabled)
{
    // The window itself stays enabled and keeps the focus while its controls take no input: a
    // disabled window would hand the focus on, and the editor's frame would come to the front
    // during the run and again whenever a message box closed.
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused && focused != this && isAncestorOf(focused)) {
        mFocusBeforeRun = focused;
        setFocus(Qt::OtherFocusReason);
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->setEnabled(enabled);
    if (enabled && mFocusBeforeRun && QApplication::focusWidget() == this)
        mFocusBeforeRun->setFocus(Qt::OtherFocusReason);
    if (enabled)
        mFocusBeforeRun = nullptr;
}

void frmSend::SSCommand2_Click()
{
    if (mRunning)
        return;
    // Nothing is sent or read with a structure older than the program's: the user is told once.
    if (const std::optional<QString> older = OlderStructureText ? OlderStructureText() : std::nullopt) {
        platform::MsgBox(*older, mb::OKOnly | mb::Exclamation);
        return;
    }
    // Nor on a structure a later program updated the database to.
    if (core::RefuseNewerStructure())
        return;
    // The window and its messages stay in front of the program's other windows until this ends.
    mKeepFront = true;
    keepInFront();  // drawn above another window raised before the button was pressed
    const auto keptInFront = qScopeGuard([this] {
        keepInFront();
        mKeepFront = false;
    });
    // The window shows it is working from the click on, also while the lists are read: its
    // controls take no input and the bar runs until the run has ended.
    setRunning(true);
    const auto ended = qScopeGuard([this] { setRunning(false); });
    const QVector<OutboxRows::Row> shown = mOutbox;
    // The answer tree and the PDF line tell of this Send/Receive only, also when it stops before its run.
    tvwXMLDoc->clear();
    mRunPdfs.clear();
    mPdfFiles.clear();
    mSavedPdfs.clear();
    mFailedPdfs.clear();
    mPdfWarningCount = 0;
    showPdfs();
    // What is queued now goes, also what was queued since the lists were read; what the window
    // showed and is no longer queued is handed to the run too, which tells what another
    // workstation sent. When the lists cannot be read for an error, the rows shown go; when
    // another workstation kept the database too long (the user was told that nothing was done
    // and to press again), nothing goes.
    const int busyBefore = core::BusyTold();
    {
        QStringList queued;
        for (const OutboxRows::Row& row : shown)
            if (!row.held)
                queued << row.transno;
        const core::BusyLeaves leaves([&queued] { return SendRun::BusyLeftText(queued); });
        SetData();
    }
    if (core::BusyTold() != busyBefore)
        return;
    // A queued row that holds an answer whose document cannot be told waits for the user's word:
    // the run leaves it and its end tells why, and which button releases it.
    const QStringList outbox = OutboxRows::SendList(shown, mOutbox);
    const SendRun::RunResult result = SendReceive::Run(mRun, outbox, OutboxRows::HeldBack(mOutbox));
    // The lists are read again after every run, also one the send lock refused: what another
    // workstation sent meanwhile leaves the Outbox. A database another workstation keeps busy
    // then takes nothing from what the run did: the user learns that the lists shown are older.
    try {
        platform::Connection& own = core::OwnConn();
        QVector<OutboxRows::Row> queued = OutboxRows::Queued(own);
        mNotSent = OutboxRows::NotQueued(own);
        mOutbox = std::move(queued);
    } catch (const platform::Error& e) {
        if (e.busy())
            platform::MsgBox(ListsNotReadText(), mb::OKOnly | mb::Exclamation);
        else
            modAutoErrHandler::ProjectErrorHandler(Proc("SetData"), e, kLineSetData);
    }
    bind(TDBGrid1, mOutbox, QStringLiteral(u"click ไม่ส่ง"), true);
    bind(TDBGrid2, mNotSent, QStringLiteral(u"click ส่ง"), false);
    if (result.sentMeanwhile > 0)
        platform::MsgBox(SentElsewhereText(result.sentMeanwhile), mb::OKOnly | mb::Information);
    ui::StatusEvents::Notify();
}

QString frmSend::SentElsewhereText(int count)
{
    return QStringLiteral(u"มี %1 รายการใน Outbox ของหน้าจอนี้ ที่ถูกส่งจากเครื่องอื่นไปแล้ว จึงไม่ได้ส่งซ้ำ").arg(count);
}

QString frmSend::ReleasedText(const QString& transno)
{
    return QStringLiteral(u"ปลดรายการ Ref. No. %1 แล้ว").arg(transno) + QStringLiteral("\r\n")
           + QStringLiteral(u"รายการนี้ยังอยู่ใน Outbox และกลับมาแก้ไขหรือส่งได้ตามปกติ");
}

QString frmSend::PlacedText(const QString& transno, const SentDocuments::Answer& held,
                            const SentDocuments::Document& to, const QString& status)
{
    return placedWord(transno, held, to, status) + QStringLiteral("\r\n")
           + QStringLiteral(u"หากเลือกผิด กดปุ่ม \"%1\" ในรายการนี้เพื่อยกเลิกได้ จนกว่าจะได้รับผลถัดไปของกรมศุลฯ")
                 .arg(WordTakeBack::Caption());
}

QString frmSend::placedWord(const QString& transno, const SentDocuments::Answer& held,
                            const SentDocuments::Document& to, const QString& status)
{
    const bool accepted = held.doc.answer == QLatin1String("SDCA");
    if (held.againOf != 0 && to.seq == held.againOf)
        return QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 บันทึกเป็นผลเดิมของ%4 ที่ได้รับซ้ำ ตามที่เลือกแล้ว")
                   .arg(accepted ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
                        shortdecl::HandOver::StampShown(held.doc.answerStamp), transno, SentDocuments::Described(to))
               + QStringLiteral("\r\n") + QStringLiteral(u"ข้อมูลที่ส่งไปภายหลังยังรอผลจากกรมศุลฯ");
    if (held.againOf != 0)
        return QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 บันทึกเป็นผลของ%4 ตามที่เลือกแล้ว")
            .arg(accepted ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
                 shortdecl::HandOver::StampShown(held.doc.answerStamp), transno, SentDocuments::Described(to));
    // The status the declaration stands in now (an acceptance told before stays whatever the word).
    const QString shown = status.isEmpty()
                              ? shortdecl::ToLetter(accepted ? shortdecl::Status::Finished : shortdecl::Status::Error)
                              : status;
    return QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 บันทึกเป็นผลของ%4 ตามที่เลือกแล้ว")
               .arg(accepted ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
                    shortdecl::HandOver::StampShown(held.doc.answerStamp), transno, SentDocuments::Described(to))
           + QStringLiteral("\r\n")
           // The word says which document the answer is of, and nothing of the others.
           + QStringLiteral(u"ข้อมูลที่ส่งครั้งอื่นยังรอผลของตัวเองจากกรมศุลฯ หรือคงผลที่ได้รับไว้แล้ว และสถานะของรายการเป็น %1")
                 .arg(shortdecl::StatusCaption(shown));
}

bool frmSend::MayEndProgram()
{
    const frmSend* window = Loaded();
    if (!window || !window->mRunning)
        return true;
    return platform::MsgBox(EndDuringRunQuestion(), mb::YesNo | mb::Question | mb::DefaultButton2) == mb::Yes;
}

QString frmSend::EndDuringRunQuestion()
{
    return QStringLiteral(u"การส่ง/รับ ข้อมูลยังไม่เสร็จ (โปรแกรมส่งข้อมูลของ VAN อาจยังทำงานอยู่)") + QStringLiteral("\r\n")
           + QStringLiteral(u"ถ้าปิดโปรแกรมตอนนี้ เอกสารที่ส่งไปแล้วจะรอผล และการส่ง/รับ ข้อมูลครั้งถัดไปจะตรวจผลการส่งจาก Log ของ VAN")
           + QStringLiteral("\r\n") + QStringLiteral(u"ต้องการปิดโปรแกรมหรือไม่?");
}

void frmSend::PdfSaved(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    mRunPdfs << shown;
    mPdfFiles << shown;
    mSavedPdfs << shown;
    showPdfs();
}

void frmSend::PdfFailed(const QString& path, const QString& text)
{
    const QString told = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    mRunPdfs << told;
    mPdfFiles << told;
    mFailedPdfs << QDir::toNativeSeparators(path);
    showPdfs();
}

void frmSend::PdfWarnings(const QStringList& warnings)
{
    // The run's summary of PDFs lists what their composition left empty, under the PDF.
    mRunPdfs << warnings;
    mPdfWarningCount += int(warnings.size());
    showPdfs();
}

void frmSend::cmdPdfWarnings_Click()
{
    if (!mPdfWarnings) {
        mPdfWarnings = new PdfWarningsWindow(this);
        mPdfWarnings->setAttribute(Qt::WA_DeleteOnClose);
    }
    mPdfWarnings->SetRows(mRunPdfs, mPdfWarningCount);
    mPdfWarnings->show();
    mPdfWarnings->raise();
    mPdfWarnings->activateWindow();
}

PdfWarningsWindow* frmSend::PdfWarningsShown() const { return mPdfWarnings.data(); }

void frmSend::forgetGonePdfs()
{
    QStringList gone;
    for (const QString& pdf : std::as_const(mSavedPdfs))
        if (!QFileInfo::exists(QDir::fromNativeSeparators(pdf)))
            gone << pdf;
    if (gone.isEmpty())
        return;
    for (const QString& pdf : std::as_const(gone)) {
        mSavedPdfs.removeAll(pdf);
        mPdfFiles.removeAll(pdf);
        // The summary lists each PDF followed by its warnings, up to the next file it names.
        for (qsizetype i = mRunPdfs.indexOf(pdf); i >= 0; i = mRunPdfs.indexOf(pdf)) {
            mRunPdfs.removeAt(i);
            while (i < mRunPdfs.size() && !mPdfFiles.contains(mRunPdfs.at(i)) && !gone.contains(mRunPdfs.at(i))) {
                mRunPdfs.removeAt(i);
                --mPdfWarningCount;
            }
        }
    }
    mPdfWarningCount = qMax(0, mPdfWarningCount);
    showPdfs();
}

void frmSend::showPdfs()
{
    QStringList lines;
    if (mSavedPdfs.size() == 1) {
        lines << QStringLiteral(u"save PDF file แล้ว : ") + mSavedPdfs.first();
    } else if (!mSavedPdfs.isEmpty()) {
        // Many PDFs: how many went into each folder.
        QStringList folders;
        QHash<QString, int> counts;
        for (const QString& pdf : std::as_const(mSavedPdfs)) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(pdf)).path());
            if (!counts.contains(folder))
                folders << folder;
            ++counts[folder];
        }
        QStringList each;
        for (const QString& folder : std::as_const(folders))
            each << QStringLiteral(u"%1 ไฟล์ ใน %2").arg(QString::number(counts.value(folder)), folder);
        lines << QStringLiteral(u"save PDF file แล้ว ") + each.join(QStringLiteral(", "));
    }
    if (!mFailedPdfs.isEmpty())
        lines << QStringLiteral(u"save PDF file ไม่สำเร็จ : ") + mFailedPdfs.join(QStringLiteral(", "));
    lblPdf->setText(lines.join(QLatin1Char('\n')));
    // The tooltip names each PDF and why one was not written; the warnings, however many, are
    // read in the list the button beside opens.
    lblPdf->setToolTip(mPdfFiles.join(QLatin1Char('\n')));
    cmdPdfWarnings->setText(QStringLiteral(u"คำเตือน %1 รายการ").arg(mPdfWarningCount));
    cmdPdfWarnings->setToolTip(QStringLiteral(u"ดูคำเตือนของไฟล์ PDF ทีละรายการ"));
    cmdPdfWarnings->setVisible(mPdfWarningCount > 0);
    if (mPdfWarnings)
        mPdfWarnings->SetRows(mRunPdfs, mPdfWarningCount);
}
