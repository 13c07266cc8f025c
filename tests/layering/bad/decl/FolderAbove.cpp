#include "decl/ShortRecord.h"
#include "paperless/SendRun.h"
