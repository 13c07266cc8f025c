#pragma once
// Test prompter: answers from a script, records every prompt it was shown.
#include "platform/Prompter.h"

#include <QColor>
#include <QQueue>
#include <QStringList>
#include <QVariant>

namespace testing_support {

struct Prompt {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder, Colour } kind;
    QString text;                              // message text or input prompt; the suggested path of a save picker, the
                                               // start folder of an open-file or folder picker
    QString title;                             // as shown (the program's title when none was given)
    int style = 0;                             // message boxes: buttons | icon | default
    QList<platform::FileFilter> filters = {};  // file pickers: the filters offered, in order
    int buttons() const { return style & platform::mb::ButtonsMask; }
    int icon() const { return style & platform::mb::IconMask; }
};

class ScriptedPrompter : public platform::Prompter {
public:
    // Queue answers in the order the prompts will come. A message box without a queued answer
    // gets its default button; an input box or picker without one is cancelled.
    void answer(int mbAnswer) { mAnswers.enqueue(mbAnswer); }
    void answerInput(const QString& text) { mAnswers.enqueue(text); }
    void cancelInput() { mAnswers.enqueue(QVariant()); }
    void answerPath(const QString& path) { mAnswers.enqueue(path); }
    void answerColour(const QColor& c) { mAnswers.enqueue(c); }

    QList<Prompt> prompts;
    QStringList texts() const;
    // The last message text, or empty.
    QString lastText() const { return prompts.isEmpty() ? QString() : prompts.last().text; }
    int pendingAnswers() const { return int(mAnswers.size()); }
    void clear()
    {
        prompts.clear();
        mAnswers.clear();
    }

    int msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QList<platform::FileFilter>& filters) override;
    QString saveFile(const QString& title, const QString& suggested,
                     const QList<platform::FileFilter>& filters) override;
    QString folder(const QString& title, const QString& start) override;
    std::optional<QColor> colour(const QColor& initial) override;

private:
    // A picker's prompt: its kind, title and the path it offered (the save picker's suggestion).
    QString takePath(Prompt::Kind kind, const QString& title, const QString& shown = QString(),
                     const QList<platform::FileFilter>& filters = {});
    QQueue<QVariant> mAnswers;
};

}  // namespace testing_support
