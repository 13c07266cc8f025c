/*
 * Previews the short-shipment form of one declaration in a single shared window. ShowForm finds or
 * creates that window, sets the reference number and calls Form_Activate, which loads the
 * declaration and composes it twice, first to count the pages and then with the count known.
 * DoDocument hands the window's options and page state to the form for a composition. TPage is 0
 * while nothing is composed, and the activation and option handlers test it.
 */
#include "reports/windows/frmPrnDoc3.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"
#include "ui/PageView.h"
#include "ui/WindowFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>

namespace {

// A QPointer turns null by itself when the window is destroyed, so Loaded() cannot return a
// deleted one.
QPointer<frmPrnDoc3> gLoaded;

const QString kApp = QStringLiteral("WEXIL_VORNA");
const QString kSection = QStringLiteral("FORM1");
const QString kKey = QStringLiteral("TOTALFOC");

PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrnDoc3");
    o.caption = reports::ShortShipmentForm::title();
    o.closeName = QStringLiteral("Command1");
    o.pictureButtons = true;
    o.initialPercentIndex = 3;
    return o;
}

}  // namespace

frmPrnDoc3::frmPrnDoc3(QWidget* parent) : PreviewShell(ShellOptions(), parent), form(vp)
{
    // The form is laid out for the narrow Thai face of the customs forms: its 14-point rows lie
    // 0.7 cm apart and its captions sit a short way before their values.
    vp.setFontName(QStringLiteral("Cordia New"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    chkfob_vf = new QCheckBox(QStringLiteral(u"แสดงค่าเงิน FOB ต่างประเทศ"), this);
    chkfob_vf->setObjectName(QStringLiteral("chkfob_vf"));
    Check1 = new QCheckBox(QStringLiteral(u"รวมรายการที่เป็น FOC ด้วย"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeAt(chkfob_vf, 9500, 0, 3300, 300);
    placeAt(Check1, 9500, 330, 3300, 300);
    connect(Check1, &QCheckBox::clicked, this, &frmPrnDoc3::Check1_Click);
    connect(chkfob_vf, &QCheckBox::clicked, this, &frmPrnDoc3::chkfob_vf_Click);
    // A zoom the user picks is kept.
    connect(cmbPercent, &QComboBox::activated, this, [this] { mOpeningZoom = false; });
    connect(cmbZoomMode, &QComboBox::activated, this, [this] { mOpeningZoom = false; });
    gLoaded = this;
}

frmPrnDoc3::~frmPrnDoc3() = default;

frmPrnDoc3* frmPrnDoc3::Loaded() { return gLoaded.data(); }

void frmPrnDoc3::Form_Load()
{
    mPrintPreForm = false;
    TPage = 0;
    offsetX2 = 0;
    offsetY2 = 0;
    chkfob_vf->setVisible(core::state().bPrintFobF);
    chkfob_vf->setChecked(false);
    // Any stored value but "0" ticks the box, an empty one included. setChecked does not emit
    // clicked, so loading neither saves the setting nor composes.
    Step(QStringLiteral("(Form) frmPrnDoc3::Sub Form_Load"), 10005,
         [&] { Check1->setChecked(platform::GetSetting(kApp, kSection, kKey) != QLatin1String("0")); });
}

bool frmPrnDoc3::Form_Activate()
{
    if (TPage != 0)
        return true;
    // Marks the form as active before the load, so that a nested call returns at the top. The
    // not-found path puts it back to 0.
    TPage = 1;
    form.mTransno = mTransno;
    if (!form.LoadDeclaration()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล แบบแสดงรายการสินค้าที่ส่งออกไม่ครบตามจำนวนที่สำแดง"),
                         platform::mb::OKOnly | platform::mb::Critical);
        TPage = 0;
        close();
        return false;
    }
    CurPage = 1;
    offsetX = 0.8f;
    offsetY = 0;
    mCountedPages = 0;
    form.mCountedPages = 0;
    // Hidden during the counting pass, so that pages composed without a total are not seen.
    vp.setVisible(false);
    view->setVisible(false);
    vp.setDocumentName(windowTitle());
    Compose();
    // If the first pass gives 3 pages, both counts become 3 and ComposeFirst composes again with
    // that total.
    TPage = qint16(vp.pageCount());
    mCountedPages = TPage;
    view->setVisible(true);
    vp.setVisible(true);
    ComposeFirst();
    mOpeningZoom = true;
    // Does nothing while the window is not yet visible; showEvent and resizeEvent try again.
    FitOpeningZoom();
    return true;
}

void frmPrnDoc3::FitOpeningZoom()
{
    if (!mOpeningZoom || !isVisible() || vp.pageCount() == 0 || cmbZoomMode->currentIndex() > 0)
        return;
    const double dpi = view->logicalDpiX() > 0 ? view->logicalDpiX() : 96;
    // A page 21 cm wide at 96 dpi and 100 % is about 794 pixels. With the gaps it needs 814, so a
    // viewport of 800 switches to page width and one of 900 does not.
    const double pageWidthPx = vp.document().pages[0].widthCm / 2.54 * dpi * view->zoomPercent() / 100.0;
    // The preview keeps a gap of 10 pixels on each side of the page.
    if (pageWidthPx + 20 > view->viewport()->width()) {
        cmbZoomMode->setCurrentIndex(PageView::PageWidth);
        // A change made in code does not emit activated, so the flag is cleared here. When the
        // page fits, it stays set and a later, narrower size is still judged.
        mOpeningZoom = false;
    }
}

void frmPrnDoc3::DoDocument()
{
    // The form keeps its own copies of these values, so a change in the window reaches the page at
    // the next composition.
    form.mTransno = mTransno;
    form.Check1 = Check1->isChecked();
    form.chkfob_vf = chkfob_vf->isChecked();
    form.TPage = TPage;
    form.mCountedPages = mCountedPages;
    form.mPrinter = mPrinter;
    form.mPrintPreForm = mPrintPreForm;
    form.offsetX = offsetX;
    form.offsetY = offsetY;
    form.offsetX2 = offsetX2;
    form.offsetY2 = offsetY2;
    form.DoDocument();
}

void frmPrnDoc3::Check1_Click()
{
    if (TPage == 0)
        return;
    platform::SaveSetting(kApp, kSection, kKey, Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Compose();
}

void frmPrnDoc3::chkfob_vf_Click()
{
    if (TPage == 0)
        return;
    Compose();
}

void frmPrnDoc3::Form_Unload()
{
    // The test keeps a window that is no longer the shared one from clearing the pointer to its
    // successor.
    if (gLoaded == this)
        gLoaded = nullptr;
}

void frmPrnDoc3::showEvent(QShowEvent* e)
{
    PreviewShell::showEvent(e);
    // mLoading holds this back until ShowForm has set the reference number.
    if (TPage == 0 && !mLoading)
        Form_Activate();
    FitOpeningZoom();
}

void frmPrnDoc3::resizeEvent(QResizeEvent* e)
{
    PreviewShell::resizeEvent(e);
    FitOpeningZoom();
}

void frmPrnDoc3::closeEvent(QCloseEvent* e)
{
    PreviewShell::closeEvent(e);
    if (e->isAccepted()) {
        // Done at once, because deleteLater leaves the object alive for a while and ShowForm could
        // otherwise pick up a window that is going away.
        Form_Unload();
        deleteLater();
    }
}

void frmPrnDoc3::ShowForm(const QString& transno, QWidget* parent, bool modal)
{
    frmPrnDoc3* w = Loaded();
    if (w && w->TPage != 0 && w->mTransno != transno) {
        // Another Ref. No. for the open form: load and compose it from the start.
        w->TPage = 0;
        w->mTransno = transno;
        if (!w->Form_Activate())
            return;
    }
    if (!w) {
        w = new frmPrnDoc3(parent);
        ui::MakeOwnedWindow(*w);
        w->mLoading = true;
        w->Form_Load();
        w->mTransno = transno;
        w->mLoading = false;
        // On failure the message has been shown and close() called, so there is nothing to bring
        // forward.
        if (!w->Form_Activate())
            return;
    }
    if (modal) {
        RunModal(*w, parent);
        w->Form_Unload();
        w->deleteLater();
        return;
    }
    w->showMaximized();
    w->raise();
    w->activateWindow();
}
