#include "paperless/windows/frmHeldAnswer.h"

#include "decl/HandOver.h"
#include "ui/ModalDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window's width: as wide as its widest figure needs, between these, so that it stays within a
// 1024x768 screen with its frame.
constexpr int kWidth = 900;
constexpr int kMostWidth = 1000;
constexpr int kLeastListHeight = 130;
// The most the list takes of the window's height before it scrolls.
constexpr int kMostListHeight = 380;
// The window's most height: with its frame and title bar it stays within a 1024x768 screen less a
// task bar. The list and what a choice does scroll inside it rather than push the buttons off.
constexpr int kMostHeight = 680;
// Lines of what a choice does shown at least before its area scrolls.
constexpr int kLeastFollowsLines = 6;

}  // namespace

frmHeldAnswer::frmHeldAnswer(const QString& transno, const SentDocuments::Answer& held,
                             const QVector<OutboxRows::Choice>& choices, QWidget* parent)
    : QDialog(parent), mChoices(choices)
{
    setObjectName(QStringLiteral("frmHeldAnswer"));
    setWindowTitle(QStringLiteral(u"เลือกข้อมูลที่กรมศุลฯ ตอบ"));
    setModal(true);

    lblQuestion = new QLabel(Question(transno, held), this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);

    TDBGrid1 = new QTableWidget(int(choices.size()), 2, this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral(u"ข้อมูลที่ส่ง"), QStringLiteral(u"ตัวเลขที่ส่ง")});
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setWordWrap(false);
    // A row higher than the list is read whole by scrolling through it.
    TDBGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Each row as high as its figures' lines (a row measured before the window took its width is
    // measured again).
    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionResized, TDBGrid1,
            [this] { TDBGrid1->resizeRowsToContents(); });
    int widest = 0;
    for (int r = 0; r < choices.size(); ++r) {
        const OutboxRows::Choice& c = choices.at(r);
        QString went = SentDocuments::Described(c.doc);
        if (held.againOf != 0 && c.doc.seq == held.againOf)
            went += QStringLiteral(u" (ผลเดิมที่ได้รับซ้ำ)");
        TDBGrid1->setItem(r, 0, new QTableWidgetItem(went));
        // The figures, one a line, drawn whole by a label of their own (a view's cell cuts a line
        // it cannot hold short); the row is chosen through it.
        auto* cell = new QTableWidgetItem;
        cell->setToolTip(c.figures.join(QLatin1Char('\n')));
        TDBGrid1->setItem(r, 1, cell);
        auto* figures = new QLabel(c.figures.join(QLatin1Char('\n')));
        figures->setObjectName(QStringLiteral("lblFigures"));
        figures->setTextFormat(Qt::PlainText);
        figures->setContentsMargins(4, 2, 4, 2);
        figures->setAttribute(Qt::WA_TransparentForMouseEvents);
        TDBGrid1->setCellWidget(r, 1, figures);
        widest = std::max(widest, figures->sizeHint().width());
    }
    lblFollows = new QLabel;
    lblFollows->setObjectName(QStringLiteral("lblFollows"));
    lblFollows->setWordWrap(true);
    lblFollows->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // What a choice does names every other document: among many it scrolls in an area of its own.
    scrFollows = new QScrollArea(this);
    scrFollows->setObjectName(QStringLiteral("scrFollows"));
    scrFollows->setFrameShape(QFrame::NoFrame);
    scrFollows->setWidgetResizable(true);
    scrFollows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrFollows->setWidget(lblFollows);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblQuestion);
    layout->addWidget(TDBGrid1, 1);
    layout->addWidget(scrFollows);
    layout->addLayout(buttons);
    // Wide enough for the widest figure beside when each document went.
    TDBGrid1->resizeRowsToContents();
    TDBGrid1->resizeColumnToContents(0);
    const int needed = widest + TDBGrid1->columnWidth(0) + TDBGrid1->verticalHeader()->sizeHint().width()
                       + TDBGrid1->verticalScrollBar()->sizeHint().width() + 2 * TDBGrid1->frameWidth()
                       + layout->contentsMargins().left() + layout->contentsMargins().right() + 8;
    const int wide = std::clamp(needed, kWidth, kMostWidth);
    // The window's height shared within its most: the question whole, then the list as high as its
    // rows (up to a limit) and what any row's choice does, wrapped at the width the window gives it;
    // what does not fit scrolls.
    const QMargins margins = layout->contentsMargins();
    const int inner = wide - margins.left() - margins.right();
    const int followsWidth = inner - scrFollows->verticalScrollBar()->sizeHint().width();
    int followsHeight = fontMetrics().lineSpacing() * kLeastFollowsLines;
    for (int r = 0; r < mChoices.size(); ++r) {
        lblFollows->setText(followsText(r));
        followsHeight = std::max(followsHeight, lblFollows->heightForWidth(followsWidth));
    }
    int rowsHeight = TDBGrid1->horizontalHeader()->sizeHint().height() + 2 * TDBGrid1->frameWidth();
    for (int r = 0; r < TDBGrid1->rowCount(); ++r)
        rowsHeight += TDBGrid1->rowHeight(r);
    const int room = kMostHeight - margins.top() - margins.bottom() - 3 * layout->spacing()
                     - lblQuestion->heightForWidth(inner) - buttons->sizeHint().height();
    const int listHeight = std::clamp(rowsHeight, kLeastListHeight, kMostListHeight);
    const int followsShown =
        std::min(followsHeight, std::max(room - listHeight, fontMetrics().lineSpacing() * kLeastFollowsLines));
    scrFollows->setMinimumHeight(followsShown);
    scrFollows->setMaximumHeight(followsHeight);
    TDBGrid1->setMinimumHeight(std::clamp(room - followsShown, kLeastListHeight, listHeight));
    resize(wide, std::min(layout->totalHeightForWidth(wide), kMostHeight));

    connect(TDBGrid1, &QTableWidget::currentCellChanged, this, [this] { TDBGrid1_RowColChange(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    TDBGrid1_RowColChange();
}

QString frmHeldAnswer::Question(const QString& transno, const SentDocuments::Answer& held)
{
    const bool accepted = held.doc.answer == QLatin1String("SDCA");
    return shortdecl::HandOver::AskedAgainText(held)
           + QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 อาจเป็นผลของข้อมูลที่ส่งครั้งใดก็ได้ในรายการนี้ "
                            u"หากทราบจาก VAN หรือกรมศุลฯ ว่ากรมศุลฯ ตอบข้อมูลใด ให้เลือกข้อมูลนั้นแล้วกด OK (%4) "
                            u"หากยังไม่ทราบ กด Cancel เพื่อรอผลถัดไปของกรมศุลฯ")
                 .arg(accepted ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
                      shortdecl::HandOver::StampShown(held.doc.answerStamp), transno, OutboxRows::FinalText());
}

int frmHeldAnswer::Choose(const QString& transno, const SentDocuments::Answer& held,
                          const QVector<OutboxRows::Choice>& choices, QWidget* parent)
{
    frmHeldAnswer window(transno, held, choices, parent);
    if (ui::ExecDialog(window) != QDialog::Accepted)
        return 0;
    return window.Chosen();
}

void frmHeldAnswer::TDBGrid1_RowColChange()
{
    const int r = TDBGrid1->currentRow();
    if (r < 0 || r >= mChoices.size()) {
        showChosen();
        lblFollows->setText(QStringLiteral(u"เลือกข้อมูลในรายการเพื่อดูว่าการเลือกนั้นจะทำอะไร"));
        OKButton->setEnabled(false);
        return;
    }
    // The current row is the one OK chooses: drawn chosen.
    if (!TDBGrid1->selectionModel()->isRowSelected(r, QModelIndex()))
        TDBGrid1->selectRow(r);
    showChosen();
    lblFollows->setText(followsText(r));
    OKButton->setEnabled(true);
}

QString frmHeldAnswer::followsText(int row) const
{
    return QStringLiteral(u"เมื่อเลือก%1 :").arg(SentDocuments::Described(mChoices.at(row).doc)) + QStringLiteral("\n- ")
           + mChoices.at(row).follows.join(QStringLiteral("\n- "));
}

void frmHeldAnswer::showChosen()
{
    // The figures of the row chosen drawn on the choice's own colour, in its text colour (both of one
    // palette, whether the window is active or not); the others on the list's.
    for (int r = 0; r < TDBGrid1->rowCount(); ++r)
        if (QWidget* figures = TDBGrid1->cellWidget(r, 1)) {
            const bool chosen = r == TDBGrid1->currentRow();
            figures->setAutoFillBackground(chosen);
            figures->setBackgroundRole(chosen ? QPalette::Highlight : QPalette::Base);
            figures->setForegroundRole(chosen ? QPalette::HighlightedText : QPalette::Text);
        }
}

QString frmHeldAnswer::FiguresShown(int row) const
{
    const auto* figures = qobject_cast<QLabel*>(TDBGrid1->cellWidget(row, 1));
    return figures ? figures->text() : QString();
}

void frmHeldAnswer::OKButton_Click()
{
    const int r = TDBGrid1->currentRow();
    if (r < 0 || r >= mChoices.size())
        return;
    mChosen = mChoices.at(r).doc.seq;
    accept();
}

void frmHeldAnswer::CancelButton_Click()
{
    mChosen = 0;
    reject();
}
