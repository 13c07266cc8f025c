#pragma once
// The open connection a program-wide pointer holds; error 424 ("Object required") when there is
// none or it is closed, so that a missing connection is reported rather than dereferenced.
#include "platform/Db.h"

inline platform::Connection& ConnectionOf(const platform::ConnectionPtr& c)
{
    if (!c || !c->IsOpen())
        throw platform::Error(platform::err::ObjectRequired, QStringLiteral("Object required"));
    return *c;
}
