/*
 * Checks that the five connection accessors raise error 424, "Object required", while no
 * connection is set, and that RefConn then hands out the very object held in the program state.
 */
#include "core/ProgramState.h"
#include "platform/Error.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ConnectionAccessTest, AMissingConnectionIsObjectRequired)
{
    // The program state outlives a single test, so it is cleared before the checks and again after
    // them.
    core::ResetState();
    const std::pair<const char*, std::function<platform::Connection&()>> accessors[] = {
        {"own", core::OwnConn},     {"export", core::ExportConn},      {"ref", core::RefConn},
        {"goods", core::GoodsConn}, {"goods jet", core::GoodsJetConn},
    };
    for (const auto& [name, access] : accessors) {
        SCOPED_TRACE(name);
        try {
            access();
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 424);
            EXPECT_EQ(e.description(), QStringLiteral("Object required"));
        }
    }
    core::state().mConnRef = std::make_shared<platform::Connection>();
    EXPECT_EQ(&core::RefConn(), core::state().mConnRef.get());
    core::ResetState();
}

}  // namespace
