/*
 * Keeps the one state behind a replaceable pointer; the connection getters and dialect() read it
 * afresh on each call.
 */
#include "core/ProgramState.h"

namespace core {
namespace {
// Returns the pointer itself by reference, so that ResetState() can put a new object in its place.
ProgramState*& instance()
{
    static ProgramState* s = new ProgramState;
    return s;
}
}  // namespace

ProgramState& state() { return *instance(); }

namespace {
platform::Connection& required(const platform::ConnectionPtr& conn)
{
    if (!conn)
        throw platform::Error(platform::err::ObjectRequired, QStringLiteral("Object required"));
    return *conn;
}
}  // namespace

platform::Connection& OwnConn() { return required(instance()->mConnOwn); }
platform::Connection& ExportConn() { return required(instance()->mConnExport); }
platform::Connection& RefConn() { return required(instance()->mConnRef); }
platform::Connection& GoodsConn() { return required(instance()->mConnGoods); }
platform::Connection& GoodsJetConn() { return required(instance()->mConnGoodsJet); }

platform::Dialect dialect() { return platform::Dialect(instance()->mDBFormat); }

// A reference taken from state() before this call dangles afterwards and must be fetched again.
void ResetState()
{
    delete instance();
    instance() = new ProgramState;
}

}  // namespace core
