#pragma once
// The module of shared functions: one namespace, MyFunc, declared across these headers.
#include "core/MyFuncConn.h"    // connection strings
#include "core/MyFuncSql.h"     // SQL literals and field readers
#include "core/MyFuncFormat.h"  // number and date formatting
#include "core/MyFuncWords.h"   // amount in English words
#include "core/MyFuncFiles.h"   // text, file and workbook helpers
#include "core/MyFuncRef.h"     // reference lookups
