#include "platform/Prompter.h"

#include <cstdio>

namespace platform {
namespace {
std::shared_ptr<Prompter>& installed()
{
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

QList<int> ButtonsOf(int style)
{
    switch (style & mb::ButtonsMask) {
    case mb::OKCancel: return {mb::OK, mb::Cancel};
    case mb::AbortRetryIgnore: return {mb::Abort, mb::Retry, mb::Ignore};
    case mb::YesNoCancel: return {mb::Yes, mb::No, mb::Cancel};
    case mb::YesNo: return {mb::Yes, mb::No};
    case mb::RetryCancel: return {mb::Retry, mb::Cancel};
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
    return buttons.value(index, buttons.first());
}

}  // namespace platform
