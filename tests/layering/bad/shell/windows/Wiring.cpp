// The shell may tie any windows together.
#include "masterdata/windows/frmCompany.h"
#include "shortdecl/windows/frmShort.h"
#include <QMainWindow>
