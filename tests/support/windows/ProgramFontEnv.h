#pragma once
// A test database environment whose windows are laid out in the program's own font, as the
// program sets it at start-up; the toolkit's font is put back afterwards.
#include "support/TestDatabases.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QFont>

namespace testing_support {

class ProgramFontEnv : public DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        mFont = QApplication::font();
        QApplication::setFont(ui::ProgramFont());
    }
    void TearDown() override
    {
        QApplication::setFont(mFont);
        DbEnv::TearDown();
    }

private:
    QFont mFont;
};

}  // namespace testing_support
