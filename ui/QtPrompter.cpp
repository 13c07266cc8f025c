#include "ui/QtPrompter.h"

#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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

}  // namespace

int QtPrompter::msgBox(const QString& text, int style, const QString& title)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    box.setText(text);
    switch (style & mb::IconMask) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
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

std::optional<QString> QtPrompter::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), title.isEmpty() ? ProgramTitle() : title,
                                               prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompter::openFile(const QString& title, const QString& folder, const QList<FileFilter>& filters)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, folder, filterText(filters));
}

QString QtPrompter::saveFile(const QString& title, const QString& suggested, const QList<FileFilter>& filters)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, suggested, filterText(filters));
}

QString QtPrompter::folder(const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parentWindow(), title, start);
}

std::optional<QColor> QtPrompter::colour(const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, parentWindow());
    if (!c.isValid())
        return std::nullopt;
    return c;
}

}  // namespace ui
