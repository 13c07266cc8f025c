/*
 * Ties a preview shell to one document: the constructor has the composer made on the shell's
 * canvas, the first show or activation loads the data, and DoDocument passes the window's state to
 * the document for composing. Page numbers live on both sides, so they are copied across at each
 * of these steps. A failed load shows a message and closes the window.
 */
#include "containerdocs/windows/ContainerDocWindow.h"

#include "platform/Prompter.h"

#include <QCloseEvent>

namespace {

PreviewShell::Options ShellOptions(const containerdocs::FormTexts& texts, bool pictureButtons)
{
    PreviewShell::Options o;
    o.formName = texts.formName;
    o.caption = texts.caption;
    o.documentName = texts.documentName;
    o.closeName = QStringLiteral("Command1");
    o.pictureButtons = pictureButtons;
    o.textButtonsInOneRow = !pictureButtons;
    o.initialPercentIndex = 2;  // 75%
    o.goToWritesBack = true;
    return o;
}

}  // namespace

ContainerDocWindow::ContainerDocWindow(const containerdocs::FormTexts& texts, bool pictureButtons, Composer make,
                                       QWidget* parent)
    : PreviewShell(ShellOptions(texts, pictureButtons), parent), mDoc(make(vp))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    vp.setFontName(QStringLiteral("CordiaUPC"));
    vp.setFontSize(10.5);
    vp.setFontBold(false);
    Form_Load();
}

ContainerDocWindow::~ContainerDocWindow() = default;

void ContainerDocWindow::Form_Load()
{
    // Clearing mLoaded makes the next Form_Activate load again. mDoc must exist by now, as its
    // offsets are reset here.
    mPrintPreForm = false;
    mPrinter = false;
    TPage = 0;
    mLoaded = false;
    mDoc->formOffsetX = 0;
    mDoc->formOffsetY = 0;
}

bool ContainerDocWindow::Form_Activate()
{
    if (mLoaded)
        return true;
    // Set before loading, because a message box below takes the activation away and gives it back;
    // changeEvent then calls in here again and must not start a second load.
    mLoaded = true;
    mDoc->mTransno = mTransno;
    using R = containerdocs::ContainerDocument::LoadResult;
    const R result = mDoc->Load();
    if (result == R::NotFound) {
        platform::MsgBox(mDoc->texts().notFoundMessage, platform::mb::OKOnly | platform::mb::Critical);
        close();
        return false;
    }
    if (result == R::NoLineCount) {
        platform::MsgBox(mDoc->LineCountMessage(), platform::mb::OKOnly);
        close();
        return false;
    }
    // DoDocument writes the window's TPage into the document, so the loaded count has to be taken
    // over before composing.
    TPage = mDoc->TPage;
    CurPage = 1;
    ComposeFirst();
    return true;
}

void ContainerDocWindow::DoDocument()
{
    mDoc->mTransno = mTransno;
    mDoc->mPrinter = mPrinter;
    mDoc->mPrintPreForm = mPrintPreForm;
    mDoc->TPage = TPage;
    mDoc->CurPage = CurPage;
    mDoc->DoDocument();
    // Composing may move the document's current page, so it is read back.
    CurPage = mDoc->CurPage;
}

void ContainerDocWindow::Form_Unload() { TPage = 0; }

void ContainerDocWindow::showEvent(QShowEvent* e)
{
    PreviewShell::showEvent(e);
    Form_Activate();
}

void ContainerDocWindow::changeEvent(QEvent* e)
{
    PreviewShell::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void ContainerDocWindow::closeEvent(QCloseEvent* e)
{
    PreviewShell::closeEvent(e);
    // A refused close leaves the window open, so its page count must stay.
    if (e->isAccepted())
        Form_Unload();
}
