/*
 * Connects windows of separate feature folders through shared opener objects, function hooks and
 * notices, so that a caller needs no direct knowledge of the window it opens. WireWindows stores
 * the openers and hooks first, then subscribes to the saved notices of the master data. Nothing is
 * opened or queried while wiring; the lambdas do their work when they are called later. Each
 * notice looks up the editor at that moment and does nothing when it isn't open.
 */
#include "shell/windows/WindowWiring.h"

#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "masterdata/windows/CodeListNotices.h"
#include "paperless/windows/BrowserOpeners.h"
#include "paperless/windows/frmPaperlessSetup.h"
#include "paperless/windows/frmSaveXml.h"
#include "paperless/windows/frmSend.h"
#include "reports/windows/frmPrnDoc3.h"
#include "schema/UpgradeRun.h"
#include "shortdecl/windows/EditorOpeners.h"
#include "shortdecl/windows/frmShort.h"
#include "ui/MyFuncWindows.h"

namespace shell {

namespace {

// The editor when it is open.
frmShort* openEditor()
{
    // The pointer alone isn't enough: it must be non-null and also pass isLoaded before a caller
    // may refresh the window through it.
    frmShort* editor = frmShort::Loaded();
    return editor && MyFunc::isLoaded(editor) ? editor : nullptr;
}

}  // namespace

void WireWindows()
{
    // Guards the connects below: a second run would connect each notice again, and one save would
    // then refresh the editor's list twice.
    static bool wired = false;
    if (wired)
        return;
    wired = true;

    // Taken by reference, because the openers must land in the shared object; assigning them to a
    // copy would be lost on return.
    auto& editor = shortdecl::editorOpeners();
    editor.shortShipmentForm = [](const QString& transno, QWidget* parent, bool modal) {
        frmPrnDoc3::ShowForm(transno, parent, modal);
    };
    editor.paperlessSetup = [] { frmPaperlessSetup::Open(); };
    editor.saveXml = [](const QString& transno) { frmSaveXml::Open(transno); };
    paperless::browserOpeners().shortShipmentForm = [](const QString& transno, QWidget* parent, bool modal) {
        frmPrnDoc3::ShowForm(transno, parent, modal);
    };

    // The send window needs the structure of this program: an older one (the upgrade declined) is
    // told in Thai with what to do.
    frmSend::OlderStructureText = [] { return UpgradeRun::OlderStructureText(QStringLiteral(u"ส่ง/รับข้อมูล XML")); };
    // Reads the lock row from the own database at each call, so the answer reflects the moment of
    // asking. No row, or one whose age is stale, gives nullopt, meaning no send to warn about.
    // Otherwise the text advises answering No until that workstation has finished.
    UpgradeRun::RunningSendText = []() -> std::optional<QString> {
        const std::optional<shortdecl::HandOver::LockRow> lock = shortdecl::HandOver::ReadLock(core::OwnConn());
        if (!lock || lock->age.stale())
            return std::nullopt;
        // One arg call fills both %1 places, since it replaces every occurrence of the
        // lowest-numbered marker.
        return QStringLiteral(u"ขณะนี้เครื่อง %1 กำลังส่ง/รับ ข้อมูลอยู่ ถ้า Update database ระหว่างนี้ การส่ง/รับ ข้อมูลของเครื่องนั้น"
                              u"อาจหยุดก่อนจบ (โปรแกรมที่ใช้โครงสร้างรุ่นก่อนไม่บันทึกลงฐานข้อมูลที่ Update แล้ว) "
                              u"ควรตอบ No แล้วรอให้เครื่อง %1 ส่ง/รับ ข้อมูลเสร็จก่อน จึง Update database")
            .arg(lock->workstation.trimmed());
    };

    auto& notices = masterdata::CodeListNotices::instance();
    // The lambdas capture nothing, so the connections stay valid when the editor is closed and
    // opened again.
    QObject::connect(&notices, &masterdata::CodeListNotices::companiesSaved, [] {
        if (frmShort* e = openEditor())
            e->SetTData2();
    });
    QObject::connect(&notices, &masterdata::CodeListNotices::packageUnitsSaved, [] {
        if (frmShort* e = openEditor())
            e->SetTDataRFPKG();
    });
    QObject::connect(&notices, &masterdata::CodeListNotices::goodsUnitsSaved, [] {
        if (frmShort* e = openEditor())
            e->SetAdodc1();
    });
}

}  // namespace shell
