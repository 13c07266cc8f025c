#pragma once
// Every message box, input box, file or folder picker and colour dialog goes through the
// current Prompter. The program installs the Qt implementation; tests install one that
// answers from a script and records what was shown.
#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Message box styles and answers, numbered as the runtime numbers them.
namespace mb {
enum Style : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;
constexpr int DefaultMask = 0xF00;
}  // namespace mb

struct FileFilter {
    QString description;  // "แฟ้ม Excel", what the user reads
    QString pattern;      // "*.xls;*.xlsx"
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Message box; an empty title shows the program's title. Returns an mb::Answer.
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    // One-line input box: the typed text, or nothing on Cancel.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // File to open; empty on Cancel.
    virtual QString openFile(const QString& title, const QString& folder, const QList<FileFilter>& filters) = 0;
    // File to save; empty on Cancel.
    virtual QString saveFile(const QString& title, const QString& suggested, const QList<FileFilter>& filters) = 0;
    // Folder; empty on Cancel.
    virtual QString folder(const QString& title, const QString& start) = 0;
    // Colour dialog; nothing on Cancel.
    virtual std::optional<QColor> colour(const QColor& initial) = 0;
};

// The current prompter (the Qt one unless another was installed).
Prompter& prompter();
// Installs a prompter (tests); returns the previous one. nullptr restores the Qt prompter.
std::shared_ptr<Prompter> SetPrompter(std::shared_ptr<Prompter> p);

// Shorthand for the common message box.
inline int MsgBox(const QString& text, int style = mb::OKOnly, const QString& title = QString())
{
    return prompter().msgBox(text, style, title);
}

// While one lives, what would wait for a person without asking anything waits in a queue instead:
// message boxes with the OK button alone (answered OK at once) and the actions handed to Later().
// Show() (or the end of the scope) shows them in their order. Boxes that ask (Yes/No, ...) and the
// pickers are shown at once. One lives at a time; a run that holds a lock other workstations wait
// on keeps its messages for the moment it has released it.
class DeferredMessages {
public:
    DeferredMessages();
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;
    // Ends the deferral and shows what waited, in order.
    void Show();
    // Runs `show` now, or queues it while a DeferredMessages lives.
    static void Later(std::function<void()> show);
    // True while a DeferredMessages lives and has not shown its queue.
    static bool Active();

    class Queue;  // the prompter it installs meanwhile

private:
    std::shared_ptr<Queue> mQueue;
    std::shared_ptr<Prompter> mPrevious;
};

// Tests: told of each message box a DeferredMessages keeps for later, at the moment it is asked for
// (its text). An empty function removes it.
void SetKeptBoxHook(std::function<void(const QString& text)> hook);

// The buttons a style shows, in order, as answers.
QList<int> ButtonsOf(int style);
// The answer of the default button of a style.
int DefaultAnswerOf(int style);

}  // namespace platform
