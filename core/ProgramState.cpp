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

void ResetState()
{
    delete instance();
    instance() = new ProgramState;
}

}  // namespace core
