#pragma once
// What the master-file windows tell after a save that changes a code list other windows show
// (the customer list, the package units, the goods units). The shell connects these signals to
// the windows that show the lists; no master-file window reaches into another folder's window.
#include <QObject>

namespace masterdata {

class CodeListNotices : public QObject {
    Q_OBJECT
public:
    static CodeListNotices& instance();

signals:
    void companiesSaved();
    void packageUnitsSaved();
    void goodsUnitsSaved();
};

}  // namespace masterdata
