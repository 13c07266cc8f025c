#pragma once
#include "reports/ReportFormat.h"
#include <QPrinter>
