#pragma once
// A text a piece of work gives at the moment the user is told something of it (what a stop on a
// busy database left, what a refused run had done before): while a scope lives on a thread, the
// innermost one of its kind counts. `Kind` only tells one kind of text from another.
#include <QString>
#include <functional>

namespace core {

template <class Kind> class InnermostText {
public:
    // `text` gives the text at the moment it is asked for ("" for nothing to say).
    explicit InnermostText(std::function<QString()> text) : mText(std::move(text)), mOuter(innermost())
    {
        innermost() = this;
    }
    ~InnermostText() { innermost() = mOuter; }
    InnermostText(const InnermostText&) = delete;
    InnermostText& operator=(const InnermostText&) = delete;

    // The text of the innermost scope of this kind living on this thread; "" when none lives.
    static QString Now()
    {
        const InnermostText* in = innermost();
        return in && in->mText ? in->mText() : QString();
    }

private:
    static InnermostText*& innermost()
    {
        thread_local InnermostText* in = nullptr;
        return in;
    }
    std::function<QString()> mText;
    InnermostText* mOuter;
};

}  // namespace core
