/*
 * Keeps one process-wide prompter that every box and picker goes through, and lets a
 * DeferredMessages slip a queue in front of it for a while. The constructor installs the queue
 * over the current prompter; Show() puts that prompter back and then runs what was queued. The
 * installed prompter, the active queue and the hook are shared static state without a lock. The mb
 * style bits decide both which boxes may wait and which button answers by default.
 */
#include "platform/Prompter.h"

#include <QVector>
#include <cstdio>

namespace platform {
namespace {
std::shared_ptr<Prompter>& installed()
{
    // Built on the first call, so a static initializer elsewhere can already use it.
    static std::shared_ptr<Prompter> p;
    return p;
}

// Stands in until the program installs its prompter (ui::QtPrompter) or a test its own: every
// box answers with its default button and every question with Cancel, and the text goes to
// standard error so that nothing is lost silently.
class HeadlessPrompter : public Prompter {
public:
    int msgBox(const QString& text, int style, const QString&) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return DefaultAnswerOf(style);
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QList<FileFilter>&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QList<FileFilter>&) override { return {}; }
    QString folder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> colour(const QColor&) override { return std::nullopt; }
};
}  // namespace

Prompter& prompter()
{
    // Runs on first use, and again after SetPrompter() was given null. The reference returned does
    // not keep the prompter alive: whoever replaces it must hold the shared_ptr SetPrompter()
    // hands back while the old one is still in use.
    if (!installed())
        installed() = std::make_shared<HeadlessPrompter>();
    return *installed();
}

std::shared_ptr<Prompter> SetPrompter(std::shared_ptr<Prompter> p)
{
    std::shared_ptr<Prompter> old = std::move(installed());
    installed() = std::move(p);
    return old;
}

namespace {
std::function<void(const QString&)>& keptBoxHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

void SetKeptBoxHook(std::function<void(const QString& text)> hook) { keptBoxHook() = std::move(hook); }

// The prompter a DeferredMessages installs: OK-only boxes wait in the queue, the rest go to the
// prompter it replaced.
class DeferredMessages::Queue : public Prompter {
public:
    explicit Queue(std::shared_ptr<Prompter> previous) : mPrevious(std::move(previous)) {}
    int msgBox(const QString& text, int style, const QString& title) override
    {
        // Only the low four bits count, so an icon does not matter: 48 (Exclamation) masks to 0
        // and waits, 36 (Question + YesNo) masks to 4 and is asked at once because the caller
        // needs the real answer.
        if ((style & mb::ButtonsMask) != mb::OKOnly)
            return mPrevious->msgBox(text, style, title);
        if (keptBoxHook())
            keptBoxHook()(text);
        // The closure holds the earlier prompter itself, not this queue: Show() releases its hold
        // on the queue before it runs the closures.
        std::shared_ptr<Prompter> previous = mPrevious;
        waiting.push_back([previous, text, style, title] { previous->msgBox(text, style, title); });
        return mb::OK;
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return mPrevious->inputBox(prompt, title, defaultText);
    }
    QString openFile(const QString& title, const QString& folder, const QList<FileFilter>& filters) override
    {
        return mPrevious->openFile(title, folder, filters);
    }
    QString saveFile(const QString& title, const QString& suggested, const QList<FileFilter>& filters) override
    {
        return mPrevious->saveFile(title, suggested, filters);
    }
    QString folder(const QString& title, const QString& start) override { return mPrevious->folder(title, start); }
    std::optional<QColor> colour(const QColor& initial) override { return mPrevious->colour(initial); }

    QVector<std::function<void()>> waiting;

private:
    std::shared_ptr<Prompter> mPrevious;
};

namespace {
DeferredMessages::Queue*& activeQueue()
{
    // A plain pointer that owns nothing; Show() clears it before it lets the queue go.
    static DeferredMessages::Queue* queue = nullptr;
    return queue;
}
}  // namespace

DeferredMessages::DeferredMessages()
{
    prompter();  // the one in use now, created when none was installed
    mPrevious = installed();
    mQueue = std::make_shared<Queue>(mPrevious);
    SetPrompter(mQueue);
    activeQueue() = mQueue.get();
}

DeferredMessages::~DeferredMessages() { Show(); }

void DeferredMessages::Show()
{
    // Makes a second call harmless, such as the destructor's after an explicit Show().
    if (!mQueue)
        return;
    // Restored first: what the queue shows, and what it leads to, goes to the prompter in use.
    if (installed() == mQueue)
        SetPrompter(mPrevious);
    // From here Later() runs its action at once, so an action shown below cannot add to a queue
    // that is being emptied.
    if (activeQueue() == mQueue.get())
        activeQueue() = nullptr;
    // Taken out first because the reset may destroy the queue, and with it the list being walked.
    const QVector<std::function<void()>> waiting = std::move(mQueue->waiting);
    mQueue.reset();
    for (const std::function<void()>& show : waiting)
        show();
}

void DeferredMessages::Later(std::function<void()> show)
{
    if (Queue* queue = activeQueue()) {
        queue->waiting.push_back(std::move(show));
        return;
    }
    show();
}

bool DeferredMessages::Active() { return activeQueue() != nullptr; }

QList<int> ButtonsOf(int style)
{
    switch (style & mb::ButtonsMask) {
    case mb::OKCancel: return {mb::OK, mb::Cancel};
    case mb::AbortRetryIgnore: return {mb::Abort, mb::Retry, mb::Ignore};
    case mb::YesNoCancel: return {mb::Yes, mb::No, mb::Cancel};
    case mb::YesNo: return {mb::Yes, mb::No};
    case mb::RetryCancel: return {mb::Retry, mb::Cancel};
    // Plain OK, and also any button value without a case, such as 6.
    default: return {mb::OK};
    }
}

int DefaultAnswerOf(int style)
{
    const QList<int> buttons = ButtonsOf(style);
    int index = 0;
    if ((style & mb::DefaultMask) == mb::DefaultButton2)
        index = 1;
    else if ((style & mb::DefaultMask) == mb::DefaultButton3)
        index = 2;
    // YesNoCancel + DefaultButton2 (259) gives index 1, No. YesNo + DefaultButton3 (516) gives
    // index 2, past the two buttons, and falls back to the first, Yes.
    return buttons.value(index, buttons.first());
}

}  // namespace platform
