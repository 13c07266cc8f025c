/*
 * Builds the whole window in the constructor, so a caller only has to show it.
 */
#include "ui/frmWait.h"

#include "platform/ProgramFolder.h"

#include <QLabel>
#include <QVBoxLayout>

// CustomizeWindowHint drops the default title-bar hints, so the window asks for a title but no
// close button.
frmWait::frmWait(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(platform::ProgramTitle());
    Label1 = new QLabel(QStringLiteral("กำลังปรับปรุงฐานข้อมูล ...  โปรดรอจนกว่าจะทำเสร็จ"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(Label1);
}
