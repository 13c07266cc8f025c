/*
 * Builds the frameless message box once and lets its caller refit it for each message.
 * applyGeometry stores the twip layout and converts it to pixels for the controls, and paintEvent
 * draws the frame lines from that same stored layout. A button click stores its index before
 * ending the dialog, so the answer is read from Clicked and not from the dialog result.
 */
#include "ui/MFormDeluxe.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
using ui::PixelsFromTwips;

QRect pixelRect(const ui::MBoxRect& r)
{
    return QRect(PixelsFromTwips(r.left), PixelsFromTwips(r.top), PixelsFromTwips(r.width), PixelsFromTwips(r.height));
}

// The order is the numbering: callers pick an icon by its place here plus one, so moving or
// inserting an entry changes the picture they get. Where a theme name is given, the style's own
// icon stands in if the theme lacks it.
QList<QPixmap> makeIcons(const QStyle* style)
{
    const auto standard = [style](QStyle::StandardPixmap sp) { return style->standardIcon(sp); };
    const QList<QIcon> icons = {
        standard(QStyle::SP_MessageBoxQuestion),
        standard(QStyle::SP_MessageBoxInformation),
        standard(QStyle::SP_MessageBoxWarning),
        QIcon::fromTheme(QStringLiteral("process-stop"), standard(QStyle::SP_MessageBoxCritical)),
        standard(QStyle::SP_DialogSaveButton),
        standard(QStyle::SP_DirIcon),
        QIcon::fromTheme(QStringLiteral("document-print"), standard(QStyle::SP_ComputerIcon)),
        QIcon::fromTheme(QStringLiteral("accessories-text-editor"), standard(QStyle::SP_FileIcon)),
        standard(QStyle::SP_TrashIcon),
    };
    QList<QPixmap> out;
    for (const QIcon& icon : icons)
        out << icon.pixmap(32, 32);
    return out;
}
}  // namespace

MFormDeluxe::MFormDeluxe(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MFormDeluxe"));
    setModal(true);
    // Fills the background from the palette's Window colour, which is how a colour scheme set
    // later shows up.
    setAutoFillBackground(true);

    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    QFont regular = bold;
    regular.setBold(false);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(bold);
    Label3->setAutoFillBackground(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(bold);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setAutoFillBackground(true);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) {
        pic1[i] = new QPushButton(this);
        pic1[i]->setObjectName(QStringLiteral("pic1(%1)").arg(i));
        pic1[i]->setFont(regular);
        // The index is captured by value, as the loop variable is gone by the time a click
        // arrives.
        connect(pic1[i], &QPushButton::clicked, this, [this, i] { pic1_Click(i); });
    }
    ImageList1 = makeIcons(style());

    // Design size, all three buttons shown; MBox lays the box out again for its message.
    applyGeometry(ui::LayOutMBox(ui::kMBoxDesignHeight - 3000, QStringLiteral(" "), QStringLiteral(" ")));
}

void MFormDeluxe::pic1_Click(int Index)
{
    // Any other index still closes the box but leaves the recorded answer as it was.
    if (Index >= 0 && Index <= 2)
        mClicked = Index;
    done(QDialog::Accepted);
}

// Read from the stored layout, so the result is not rounded to whole pixels.
int MFormDeluxe::Width() const { return mGeometry.width; }

int MFormDeluxe::Height() const { return mGeometry.height; }

void MFormDeluxe::applyGeometry(const ui::MBoxGeometry& g)
{
    // Kept for paintEvent, which needs the twip values for the frame and the title lines.
    mGeometry = g;
    setFixedSize(PixelsFromTwips(g.width), PixelsFromTwips(g.height));
    Label3->setGeometry(pixelRect(g.title));
    Label2->setGeometry(pixelRect(g.message));
    Picture1->setGeometry(pixelRect(g.icon));
    for (int i = 0; i < 3; ++i) {
        pic1[i]->setGeometry(pixelRect(g.buttons[i]));
        pic1[i]->setVisible(g.buttonVisible[i]);
    }
    update();
}

void MFormDeluxe::setFrameColours(const QColor& light, const QColor& dark)
{
    mLight = light;
    mDark = dark;
    update();
}

void MFormDeluxe::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Until setFrameColours has supplied both colours they are invalid, and no frame is drawn.
    if (!mLight.isValid() || !mDark.isValid())
        return;
    QPainter p(this);
    // w and h are the far coordinates of the frame, not sizes: a width of 4500 gives 4470 / 15 =
    // 298 in a window 300 pixels wide.
    const int w = PixelsFromTwips(mGeometry.width - 30);
    const int h = PixelsFromTwips(mGeometry.height - 30);
    const int x0 = PixelsFromTwips(15);
    const int x1 = PixelsFromTwips(30);
    const int y = PixelsFromTwips(mGeometry.titleLineY);
    const int yLight = PixelsFromTwips(mGeometry.titleLineY + 15);
    p.setPen(QPen(mLight, 0));
    p.drawRect(QRect(QPoint(x0, x0), QPoint(w, h)));
    // The dark lines come after the light rectangle so that they lie on top wherever the two meet.
    p.setPen(QPen(mDark, 0));
    p.drawLine(x0, h, w, h);
    p.drawLine(w, h, w, x1);
    p.drawLine(x1, y, w, y);
    p.setPen(QPen(mLight, 0));
    p.drawLine(x1, yLight, w, yLight);
}
