#include "core/Fine.h"
#include "platform/Db.h"
#include "shell/MDIForm1.h"
