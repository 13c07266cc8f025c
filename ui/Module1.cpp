/*
 * Turns one call into a finished message box on a form the caller supplies. MBox colours the
 * controls, sets texts and fonts, measures the message, applies the resulting layout and runs the
 * form through ui::ExecDialog. The form can be reused, so the state left by an earlier run is
 * reset on the way.
 */
#include "ui/Module1.h"

#include "ui/ModalDialog.h"
#include "core/modAutoErrHandler.h"
#include "ui/MBoxLayout.h"
#include "ui/MFormDeluxe.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace Module1 {
namespace {
const QString kProcMBox = QStringLiteral("(Module) Module1::Sub MBox");
constexpr long kIndexOutOfBounds = 35600;

// Widgets differ in the palette role they paint with, so both colours are set for all the likely
// ones.
void colour(QWidget* w, const QColor& background, const QColor& foreground)
{
    QPalette pal = w->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        pal.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, foreground);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Height in twips that the word-wrapped message needs in the label's width and font.
int messageHeight(const QLabel& label)
{
    const QFontMetrics fm(label.font());
    const int widthPx = ui::PixelsFromTwips(ui::kMBoxMessageWidth);
    // The great height leaves wrapping limited by the width alone. The result is a pixel height,
    // so 19 pixels come back as 285 twips.
    int px = fm.boundingRect(QRect(0, 0, widthPx, 100000), Qt::TextWordWrap, label.text()).height();
    // An empty text has no height of its own; one line is kept for it.
    if (label.text().isEmpty())
        px = fm.height();
    return ui::TwipsFromPixels(px);
}
}  // namespace

int MBox(MFormDeluxe& frm, const QString& message, const QString& caption0, const QString& caption1,
         const QString& caption2, int icon, const QString& title, int red, int green, int blue,
         const QString& titleFont, const QString& messageFont, int left, int top)
{
    // Otherwise a box closed without a click would return the answer of the previous run.
    frm.clearClicked();

    const ui::MBoxColours c = ui::MBoxColoursOf(red, green, blue);
    colour(frm.Label2, c.base, c.inverse);
    colour(frm.Label3, c.dark, c.light);
    colour(frm.Picture1, c.base, c.inverse);
    for (QPushButton* b : frm.pic1) {
        colour(b, c.base, c.inverse);
        // Some styles draw buttons natively and ignore the palette, so the colours are given as a
        // style sheet too.
        b->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; }").arg(c.base.name(), c.inverse.name()));
    }
    colour(&frm, c.base, c.inverse);

    frm.Label2->setText(message);
    // Only the family is replaced; size and weight stay as the form set them.
    QFont f = frm.Label3->font();
    f.setFamily(titleFont);
    frm.Label3->setFont(f);
    f = frm.Label2->font();
    f.setFamily(messageFont);
    frm.Label2->setFont(f);

    // Must follow the text and font changes above, since messageHeight reads both from the label.
    const ui::MBoxGeometry g = ui::LayOutMBox(messageHeight(*frm.Label2), caption1, caption2);
    frm.move(ui::PixelsFromTwips(left), ui::PixelsFromTwips(top));
    frm.Label3->setText(QStringLiteral("   ") + title);
    frm.pic1[0]->setText(caption0);
    frm.pic1[1]->setText(caption1);
    frm.pic1[2]->setText(caption2);
    frm.applyGeometry(g);

    if (icon >= 1 && icon <= frm.ImageList1.size()) {
        frm.Picture1->setPixmap(frm.ImageList1.at(icon - 1));
    } else {
        // The bad number is reported and no picture is set, so Picture1 keeps what it showed
        // before.
        modAutoErrHandler::ProjectErrorHandler(kProcMBox, kIndexOutOfBounds, QStringLiteral("Index out of bounds"),
                                               10055);
    }

    frm.setFrameColours(c.light, c.dark);

    // A modal hook need not call exec(), which resets the result itself, so a reused form could
    // still carry its last one.
    frm.setResult(QDialog::Rejected);
    ui::ExecDialog(frm);
    return frm.Clicked();
}

std::array<int, 2> CentreOver(const QWidget& caller)
{
    // A top-level caller is measured with its title bar and borders; a child widget has none, so
    // its own area is mapped to the screen.
    const QRect r = caller.isWindow() ? caller.frameGeometry() : QRect(caller.mapToGlobal(QPoint(0, 0)), caller.size());
    return ui::MBoxPositionOver(ui::TwipsFromPixels(r.left()), ui::TwipsFromPixels(r.top()),
                                ui::TwipsFromPixels(r.width()), ui::TwipsFromPixels(r.height()));
}

}  // namespace Module1
