#include "shortdecl/CellChecks.h"
#include "shortdecl/windows/frmShort.h"
