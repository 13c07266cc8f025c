#include "masterdata/windows/frmCompany.h"
#include "ui/CodeEntry.h"
#include <QDialog>
#include "shortdecl/windows/frmShort.h"
