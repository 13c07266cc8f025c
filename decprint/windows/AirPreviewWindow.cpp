/*
 * Adds a page jump and whole-document printing to the preview shell. Both work on the document
 * already held in vp: a jump only moves the view and then refreshes the scroller, and printing
 * hands the same pages to the printer, so composing has to come first.
 */
#include "decprint/windows/AirPreviewWindow.h"

#include "core/modAutoErrHandler.h"
#include "decprint/air/AirDocLayout.h"
#include "platform/Prompter.h"
#include "ui/PageView.h"
#include "ui/PrintOutput.h"

#include <QPrinter>
#include <QPushButton>
#include <QStyle>

namespace decprint {

AirPreviewWindow::AirPreviewWindow(const Options& options, QWidget* parent) : PreviewShell(options, parent)
{
    cmdGoto = new QPushButton(this);
    cmdGoto->setObjectName(QStringLiteral("cmdGoto"));
    cmdGoto->setToolTip(QStringLiteral("Go to Page"));
    cmdGoto->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    cmdGoto->setAutoDefault(false);
    placeAt(cmdGoto, 9480, 0, 615, 615);
    connect(cmdGoto, &QPushButton::clicked, this, &AirPreviewWindow::cmdGoto_Click);
}

int AirPreviewWindow::shownPage() const { return view->pageShown(); }

void AirPreviewWindow::cmdGoto_Click()
{
    // Disabled while the prompt is open so a second click cannot stack another one. The early
    // return below leaves only the lambda, so the button is enabled again on that path too.
    cmdGoto->setEnabled(false);
    Step(proc("cmdGoto_Click"), 10, [&] {
        const std::optional<QString> answer =
            platform::prompter().inputBox(QStringLiteral("Go to Page"), QString(), QString::number(shownPage()));
        // A cancelled prompt is passed on as empty text; page 0 means stay where we are.
        const int page = AirGoToPage(answer.value_or(QString()), vp.pageCount());
        if (page == 0)
            return;
        view->setPageShown(page);
        UpdateScroller();
    });
    cmdGoto->setEnabled(true);
}

void AirPreviewWindow::PrintCopies(int copies)
{
    Step(proc("OKButton_Click"), 10, [&] {
        printer().setDocName(windowTitle());
        for (int k = 0; k < copies; ++k)
            if (vp.pageCount() > 0)
                PrintOutput::print(vp.document(), printer(), 1, vp.pageCount());
    });
}

void AirPreviewWindow::TellCompositionWarnings() { TellWarnings(mDocumentTitle, CompositionWarnings()); }

void AirPreviewWindow::PrintWithoutPreview(int copies)
{
    TellCompositionWarnings();
    PrintCopies(copies);
}

}  // namespace decprint
