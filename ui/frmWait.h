#pragma once
// The wait window shown while the database structure is being upgraded: one label, no code of
// its own. Shown modeless by the upgrade and unloaded at its end.
#include <QWidget>

class QLabel;

class frmWait : public QWidget {
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
};
