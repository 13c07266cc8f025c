#pragma once
// The columns and rows of a master-file grid as plain values: what the stores read and write and
// the grid model shows.
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace masterdata {

struct GridColumn {
    QString caption;
    int maxLength = 0;  // characters the cell editor takes; 0: no limit
    bool editable = true;
};

struct GridRow {
    QVariantList values;
    QVariant key;        // stored key; Null: not stored yet
    bool dirty = false;  // edited since read
};

}  // namespace masterdata
