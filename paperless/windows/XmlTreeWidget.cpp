/*
 * Copies a tree into a widget in two passes over the node indexes, first the items and then their
 * expanded states. A picture key without a case of its own gets the folder icon, as "node" does.
 */
#include "paperless/windows/XmlTreeWidget.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace XmlTreeWidget {

QIcon Picture(const QString& pictureKey)
{
    QStyle* style = QApplication::style();
    if (pictureKey == QLatin1String("attribute"))
        return style->standardIcon(QStyle::SP_FileDialogInfoView);
    if (pictureKey == QLatin1String("comment"))
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    if (pictureKey == QLatin1String("text"))
        return style->standardIcon(QStyle::SP_FileIcon);
    if (pictureKey == QLatin1String("procinstr"))
        return style->standardIcon(QStyle::SP_ComputerIcon);
    return style->standardIcon(QStyle::SP_DirIcon);
}

void Mirror(QTreeWidget& view, const XmlTree& tree)
{
    view.clear();
    // Slot 0 stays null because nodes count from 1. A parent has a lower index than its children,
    // so its item exists when a child asks for it.
    QVector<QTreeWidgetItem*> items(tree.Count() + 1, nullptr);
    for (int i = 1; i <= tree.Count(); ++i) {
        const XmlTree::Node& node = tree.At(i);
        auto* item = node.parent ? new QTreeWidgetItem(items[node.parent]) : new QTreeWidgetItem(&view);
        item->setText(0, node.text);
        item->setIcon(0, Picture(node.picture));
        item->setData(0, Qt::UserRole, node.key);
        items[i] = item;
    }
    // Done after the items are built, so that a node is expanded with its children already below
    // it.
    for (int i = 1; i <= tree.Count(); ++i)
        items[i]->setExpanded(tree.At(i).expanded);
}

}  // namespace XmlTreeWidget
