#pragma once
// The on-screen mirror of an XmlTree: one item per node, in the tree's shape, with the node's
// text, its picture and its expanded state. The item keeps the node's key (Qt::UserRole).
#include "paperless/XmlTree.h"

#include <QIcon>

class QTreeWidget;

namespace XmlTreeWidget {

// The picture of a picture key ("attribute", "comment", "node", "text", "procinstr").
QIcon Picture(const QString& pictureKey);
// Replaces the widget's items by the tree's nodes.
void Mirror(QTreeWidget& view, const XmlTree& tree);

}  // namespace XmlTreeWidget
