#include "ui/QtPrompter.h"

#include "platform/ProgramFolder.h"
#include "ui/ThaiDialogTexts.h"
#include "ui/UnbrokenStamps.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtMath>

namespace ui {

using platform::ButtonsOf;
using platform::DefaultAnswerOf;
using platform::FileFilter;
using platform::ProgramTitle;
namespace mb = platform::mb;

namespace {

QString filterText(const QList<FileFilter>& filters)
{
    QStringList parts;
    for (const FileFilter& f : filters) {
        QString pattern = f.pattern;
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        parts << QStringLiteral("%1 (%2)").arg(f.description, pattern);
    }
    return parts.join(QStringLiteral(";;"));
}

QWidget* parentWindow() { return QApplication::activeWindow(); }

// Room beyond the widest line a label keeps, for rounding between measuring and drawing.
constexpr int kLabelSlack = 4;

// The usable area of the screen a box over `owner` shows on.
QRect screenAreaOf(const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The width a box's lines are laid out to on a screen whose usable area is `available`.
int textWidthOn(const QRect& available) { return qMax(400, qMin(available.width() / 2, 600)); }

// A text too tall for the screen (a list of many lines) is shown in a scrolling area of the
// screen's height instead of the box's own label, so that the box and its buttons stay on screen.
void scrollTallText(QMessageBox& box, const QString& shown, const QRect& available)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout())
        return;
    // Title bar, margins, spacing and the row of buttons.
    constexpr int kAroundText = 150;
    const int room = available.height() - kAroundText;
    auto* text = new QLabel;
    text->setObjectName(QStringLiteral("wexil_msgbox_text"));
    text->setTextFormat(Qt::PlainText);
    text->setText(shown);
    text->setTextInteractionFlags(label->textInteractionFlags());
    // A gap between the text and the scroll bar.
    text->setContentsMargins(0, 0, 8, 0);
    // The lines are laid out already: the label is as wide as the widest.
    const int widest = text->sizeHint().width();
    text->setMinimumWidth(widest);
    text->setWordWrap(true);
    const int tall = text->heightForWidth(widest);
    if (tall <= room) {
        delete text;
        return;
    }
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("wexil_msgbox_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setWidget(text);
    area->setMinimumSize(widest + area->verticalScrollBar()->sizeHint().width(), room);
    delete box.layout()->replaceWidget(label, area);
    label->hide();
}

}  // namespace

QString WrappableText(const QString& text)
{
    constexpr int kLongRun = 30;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run >= kLongRun / 3 && (c == u'/' || c == u'\\' || c == u'_' || c == u'&' || c == u'?' || c == u'=')) {
            // Break opportunities only inside a long run: look at the run as written so far and
            // what follows up to the next space.
            out += QChar(0x200B);
        }
    }
    // Short runs keep no break mark.
    QStringList words = out.split(u' ');
    for (QString& w : words) {
        QString plain = w;
        plain.remove(QChar(0x200B));
        if (plain.size() < kLongRun)
            w = plain;
    }
    return words.join(u' ');
}

void PrepareMessageBox(QMessageBox& box, const QString& text, int style, const QString& title, const QRect& available)
{
    box.setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    box.setTextFormat(Qt::PlainText);
    const QRect area = available.isValid() ? available : screenAreaOf(box.parentWidget());
    // The box lays out its lines itself, so that no date, time, number or amount is broken inside
    // (the toolkit's Thai line breaking would), and keeps its label as wide as the widest line,
    // which the toolkit then never breaks again.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const Lines lines =
        LaidOutLines(WrappableText(text), QFontMetricsF(label ? label->font() : box.font()), textWidthOn(area));
    box.setText(lines.text);
    if (label) {
        label->setWordWrap(true);
        label->setMinimumWidth(qCeil(lines.widest) + kLabelSlack);
    }
    switch (style & mb::IconMask) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // The box is wide enough for its title bar to show the title whole (a short message would
    // make it narrower). The box sizes itself to its layout's least width: a spacer below the rest
    // sets that (laid out after the icon, which lays the box out anew).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
        grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle(), box.font()) - margins, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    scrollTallText(box, box.text(), area);
}

int QtPrompter::msgBox(const QString& text, int style, const QString& title)
{
    QMessageBox box(parentWindow());
    PrepareMessageBox(box, text, style, title);
    const int defaultAnswer = DefaultAnswerOf(style);
    QHash<QAbstractButton*, int> answers;
    for (int answer : ButtonsOf(style)) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        switch (answer) {
        case mb::OK: sb = QMessageBox::Ok; break;
        case mb::Cancel: sb = QMessageBox::Cancel; break;
        case mb::Abort: sb = QMessageBox::Abort; break;
        case mb::Retry: sb = QMessageBox::Retry; break;
        case mb::Ignore: sb = QMessageBox::Ignore; break;
        case mb::Yes: sb = QMessageBox::Yes; break;
        case mb::No: sb = QMessageBox::No; break;
        }
        QAbstractButton* b = box.addButton(sb);
        answers.insert(b, answer);
        if (answer == defaultAnswer)
            box.setDefaultButton(static_cast<QPushButton*>(b));
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked || !answers.contains(clicked)) {
        // Escape: Cancel when offered, else No, else the only button.
        const QList<int> buttons = ButtonsOf(style);
        if (buttons.contains(mb::Cancel))
            return mb::Cancel;
        if (buttons.contains(mb::No))
            return mb::No;
        return buttons.first();
    }
    return answers.value(clicked);
}

std::optional<QString> QtPrompter::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const std::unique_ptr<QInputDialog> dialog = MakeInputDialog(parentWindow(), prompt, title, defaultText);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

std::unique_ptr<QInputDialog> MakeInputDialog(QWidget* parent, const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(defaultText);
    dialog->setOkButtonText(QStringLiteral(u"ตกลง"));
    dialog->setCancelButtonText(QStringLiteral(u"ยกเลิก"));
    return dialog;
}

namespace {

// A file or folder dialog in Thai, shown modally; the chosen path, or empty on Cancel.
QString chosenPath(FileDialogKind kind, const QString& title, const QString& start, const QString& filters)
{
    const ThaiDialogTexts::FileDialogScope thai;
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parentWindow(), kind, title, start, filters);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

}  // namespace

QString QtPrompter::openFile(const QString& title, const QString& folder, const QList<FileFilter>& filters)
{
    return chosenPath(FileDialogKind::Open, title, folder, filterText(filters));
}

QString QtPrompter::saveFile(const QString& title, const QString& suggested, const QList<FileFilter>& filters)
{
    return chosenPath(FileDialogKind::Save, title, suggested, filterText(filters));
}

QString QtPrompter::folder(const QString& title, const QString& start)
{
    return chosenPath(FileDialogKind::Folder, title, start, QString());
}

std::optional<QColor> QtPrompter::colour(const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, parentWindow());
    if (!c.isValid())
        return std::nullopt;
    return c;
}

}  // namespace ui
