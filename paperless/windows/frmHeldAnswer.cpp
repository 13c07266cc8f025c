#include "paperless/windows/frmHeldAnswer.h"

#include "decl/HandOver.h"
#include "ui/ModalDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The most a row shows of its figures before it wraps; the window stays within 1024x768.
constexpr int kWidth = 900;
constexpr int kListHeight = 260;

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
    // A figure text breaks only where it says (a line each); Thai wrapped by the view measures rows
    // many lines too high.
    TDBGrid1->setWordWrap(false);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Each row as high as its figures need at the width the window gives them, measured again
    // whenever that width changes (a row measured before the window took its width stays too high).
    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionResized, TDBGrid1,
            [this] { TDBGrid1->resizeRowsToContents(); });
    TDBGrid1->setMinimumHeight(kListHeight / 2);
    for (int r = 0; r < choices.size(); ++r) {
        const OutboxRows::Choice& c = choices.at(r);
        QString went = SentDocuments::Described(c.doc);
        if (held.againOf != 0 && c.doc.seq == held.againOf)
            went += QStringLiteral(u" (ผลเดิมที่ได้รับซ้ำ)");
        TDBGrid1->setItem(r, 0, new QTableWidgetItem(went));
        auto* figures = new QTableWidgetItem(c.figures);
        figures->setToolTip(c.figures);
        TDBGrid1->setItem(r, 1, figures);
    }

    lblFollows = new QLabel(this);
    lblFollows->setObjectName(QStringLiteral("lblFollows"));
    lblFollows->setWordWrap(true);
    lblFollows->setMinimumHeight(fontMetrics().lineSpacing() * 6);
    lblFollows->setAlignment(Qt::AlignLeft | Qt::AlignTop);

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
    layout->addWidget(lblFollows);
    layout->addLayout(buttons);
    resize(kWidth, sizeHint().height());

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
        lblFollows->setText(QStringLiteral(u"เลือกข้อมูลในรายการเพื่อดูว่าการเลือกนั้นจะทำอะไร"));
        OKButton->setEnabled(false);
        return;
    }
    lblFollows->setText(QStringLiteral(u"เมื่อเลือก%1 :").arg(SentDocuments::Described(mChoices.at(r).doc))
                        + QStringLiteral("\n- ") + mChoices.at(r).follows.join(QStringLiteral("\n- ")));
    OKButton->setEnabled(true);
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
