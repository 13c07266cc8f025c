#include "core/ProgramState.h"

namespace core {
namespace {
ProgramState*& instance()
{
    static ProgramState* s = new ProgramState;
    return s;
}
}  // namespace

ProgramState& state() { return *instance(); }

platform::Dialect dialect() { return platform::Dialect(instance()->mDBFormat); }

void ResetState()
{
    delete instance();
    instance() = new ProgramState;
}

}  // namespace core
