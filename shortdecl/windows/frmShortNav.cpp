// Previous, next, search and find next.
#include "shortdecl/windows/frmShort.h"

#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "decl/EditorQueries.h"
#include "shortdecl/FormShortSupport.h"

#include <QComboBox>
#include <QLineEdit>

using namespace FormShortSupport;

// Moves the editor to another declaration: the previous one, the next one, or a search match. Each
// handler first lets saveBeforeMove store pending edits and gives up if that fails, then asks
// EditorQueries for a target. Only when one is found does mTransno change and GetData run.
// mChanged is cleared last, after the fields have been refilled.
bool frmShort::saveBeforeMove()
{
    // A locked record is left without saving, even with mChanged set.
    if (!mChanged || mLocked)
        return true;
    return SaveRecord();
}

void frmShort::SSCommand3_Click()
{
    if (!saveBeforeMove())
        return;
    std::optional<QString> target;
    // target stays empty unless the query completes with a record, and then the current record
    // stays shown.
    Step(Proc("SSCommand3_Click"), 10200, [&] { target = EditorQueries::PreviousTarget(OwnConn(), mTransno); });
    Text2->clear();
    if (target) {
        mTransno = *target;
        GetData();
    }
    mChanged = false;
}

void frmShort::SSCommand4_Click()
{
    if (!saveBeforeMove())
        return;
    std::optional<QString> target;
    Step(Proc("SSCommand4_Click"), 10205, [&] { target = EditorQueries::NextTarget(OwnConn(), mTransno); });
    Text2->clear();
    if (target) {
        mTransno = *target;
        GetData();
    }
    mChanged = false;
}

void frmShort::searchCommand(bool next)
{
    const QString procText = Proc(next ? "SSCommand11_Click" : "SSCommand8_Click");
    const QString field = TDBCombo2->currentText();
    if (Text2->text().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องป้อนข้อมูล ") + field + QStringLiteral(u" ที่ต้องการค้นหาก่อน"),
                         platform::mb::OKOnly | platform::mb::Exclamation);
        return;
    }
    if (field.isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องเลือกว่าจะค้นหาจากข้อมูลช่องไหนก่อน"),
                         platform::mb::OKOnly | platform::mb::Exclamation);
        return;
    }
    const std::optional<QString> column = EditorQueries::SearchColumn(field);
    if (!column)
        return;
    // Saved only after the input checks, so a refused search stores nothing.
    if (!saveBeforeMove())
        return;
    const QString value = Text2->text().trimmed();
    std::optional<QString> found;
    const bool read = Step(procText, next ? 10215 : 10210, [&] {
        if (next) {
            // "New" is a placeholder and not a stored number, so the search gets an empty key
            // instead.
            const QString after = mTransno == QLatin1String("New") ? QString() : mTransno;
            found = EditorQueries::SearchNext(OwnConn(), after, *column, value);
        } else {
            found = EditorQueries::SearchFirst(OwnConn(), *column, value);
        }
    });
    // A failed query also leaves found empty, but does not show that no match exists, so read is
    // tested too.
    if (read && !found)
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล"), platform::mb::OKOnly | platform::mb::Exclamation);
    if (found) {
        mTransno = *found;
        GetData();
    }
    mChanged = false;
}

void frmShort::SSCommand8_Click() { searchCommand(false); }
void frmShort::SSCommand11_Click() { searchCommand(true); }
