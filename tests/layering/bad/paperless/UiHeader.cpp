#include "paperless/SendRun.h"
#include "ui/ModalDialog.h"
