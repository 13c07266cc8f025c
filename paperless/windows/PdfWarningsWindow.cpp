/*
 * Builds a non-modal dialog with a count line above a wrapping list and keeps it on the screen.
 * The constructor sizes it through fitScreen before the first show, SetRows may refill it as often
 * as needed, and showEvent corrects the position, which needs the frame's real size.
 */
#include "paperless/windows/PdfWarningsWindow.h"

#include "ui/WrappedList.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

PdfWarningsWindow::PdfWarningsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PdfWarningsWindow"));
    setWindowTitle(QStringLiteral(u"คำเตือนของไฟล์ PDF"));
    setModal(false);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setWordWrap(true);
    lstWarnings = new QListWidget(this);
    lstWarnings->setObjectName(QStringLiteral("lstWarnings"));
    lstWarnings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstWarnings->setAlternatingRowColors(true);
    ui::WrapRows(lstWarnings);
    cmdClose = new QPushButton(QStringLiteral(u"ปิด"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCount);
    layout->addWidget(lstWarnings, 1);
    layout->addLayout(buttons);
    fitScreen();
}

void PdfWarningsWindow::SetRows(const QStringList& rows, int warnings)
{
    // The count comes from the caller because the rows also hold lines that name a PDF, so the
    // number of rows is not the number of warnings.
    lblCount->setText(QStringLiteral(u"คำเตือนจากการสร้างไฟล์ PDF %1 รายการ (ข้อมูลที่ถูกตัดหรือเว้นว่างไว้)").arg(warnings));
    lstWarnings->clear();
    lstWarnings->addItems(rows);
}

void PdfWarningsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed over its parent, then moved wholly onto the screen.
    const QRect room = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // With a room 1024 wide from 0 and a frame 800 wide, the left edge is held between 0 and 224.
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires, when the frame is wider than the room.
    const int x = std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        move(pos() + QPoint(x - frame.left(), y - frame.top()));
}

void PdfWarningsWindow::fitScreen()
{
    // Wide enough to read a warning on two or three lines, never past the screen's free room.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // A free room of 800 by 600 gives a window of 720 by 480.
    resize(std::min(760, room.width() * 9 / 10), std::min(560, room.height() * 8 / 10));
    setMaximumSize(room.size());
}
