#pragma once
// Controls of the air-document dialogs, named as the windows' code knows them.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace decprint {

inline QPushButton* AirButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A text box holding at most `max` characters (0: no limit).
inline QLineEdit* AirEdit(QWidget* parent, const char* name, int max)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

inline QComboBox* AirCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    return c;
}

}  // namespace decprint
