/*
 * Answers dialogs from a queue of prepared values and records each request in prompts, so a test
 * can run unattended and check what was asked. The record is appended before the answer is taken,
 * so it exists even when no answer is left. Answers must be queued in the order the dialogs
 * appear.
 */
#include "support/ScriptedPrompter.h"

#include "platform/ProgramFolder.h"

namespace testing_support {

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Prompt& p : prompts)
        out << p.text;
    return out;
}

int ScriptedPrompter::msgBox(const QString& text, int style, const QString& title)
{
    prompts.append({Prompt::Message, text, title.isEmpty() ? platform::ProgramTitle() : title, style});
    // Only an int is taken from the queue. With "A" at the head, the box returns the style's
    // default answer and leaves "A" for the next dialog.
    if (!mAnswers.isEmpty() && mAnswers.head().typeId() == QMetaType::Int)
        return mAnswers.dequeue().toInt();
    return platform::DefaultAnswerOf(style);
}

std::optional<QString> ScriptedPrompter::inputBox(const QString& prompt, const QString& title,
                                                  const QString& defaultText)
{
    Q_UNUSED(defaultText);
    prompts.append({Prompt::Input, prompt, title.isEmpty() ? platform::ProgramTitle() : title, 0});
    if (mAnswers.isEmpty())
        return std::nullopt;
    const QVariant a = mAnswers.dequeue();
    // An invalid QVariant scripts a cancelled input, while an empty string counts as an answer.
    if (!a.isValid())
        return std::nullopt;
    return a.toString();
}

QString ScriptedPrompter::takePath(Prompt::Kind kind, const QString& title, const QString& shown,
                                   const QList<platform::FileFilter>& filters)
{
    prompts.append({kind, shown, title, 0, filters});
    if (mAnswers.isEmpty())
        return QString();
    // An empty path comes back both for an empty queue and for a queued invalid QVariant.
    return mAnswers.dequeue().toString();
}

QString ScriptedPrompter::openFile(const QString& title, const QString& folder,
                                   const QList<platform::FileFilter>& filters)
{
    return takePath(Prompt::OpenFile, title, folder, filters);
}

QString ScriptedPrompter::saveFile(const QString& title, const QString& suggested,
                                   const QList<platform::FileFilter>& filters)
{
    return takePath(Prompt::SaveFile, title, suggested, filters);
}

QString ScriptedPrompter::folder(const QString& title, const QString& start)
{
    return takePath(Prompt::Folder, title, start);
}

std::optional<QColor> ScriptedPrompter::colour(const QColor&)
{
    prompts.append({Prompt::Colour, QString(), QString(), 0});
    if (mAnswers.isEmpty())
        return std::nullopt;
    const QVariant a = mAnswers.dequeue();
    // The value is already dequeued here, so a colour queued as a string is used up and yields no
    // colour.
    if (a.typeId() != QMetaType::QColor)
        return std::nullopt;
    return a.value<QColor>();
}

}  // namespace testing_support
