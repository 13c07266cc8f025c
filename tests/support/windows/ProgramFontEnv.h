#pragma once
// Windows laid out in the program's own font, as the program sets it at start-up; the toolkit's font
// is put back afterwards.
#include "support/TestDatabases.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QFont>
#include <optional>

namespace testing_support {

// While one lives, the application's font is the program's own.
class InProgramFont {
public:
    InProgramFont() : mToolkit(QApplication::font()) { QApplication::setFont(ui::ProgramFont()); }
    ~InProgramFont() { QApplication::setFont(mToolkit); }
    InProgramFont(const InProgramFont&) = delete;
    InProgramFont& operator=(const InProgramFont&) = delete;

private:
    QFont mToolkit;
};

// A test database environment whose windows are laid out in the program's own font.
class ProgramFontEnv : public DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        mFont.emplace();
    }
    void TearDown() override
    {
        mFont.reset();
        DbEnv::TearDown();
    }

private:
    std::optional<InProgramFont> mFont;
};

}  // namespace testing_support
