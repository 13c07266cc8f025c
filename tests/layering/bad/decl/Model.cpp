#include "decl/Fine.h"
#include <QtWidgets/QDialog>
#include <QSqlQuery>
