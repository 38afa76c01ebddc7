/*
 * Checks two helpers that act when a scope ends: one runs a callable, the other puts a variable
 * back to an earlier value. Each test opens an inner block, lets it end normally or by an
 * exception, and then reads a local counter or variable to see what the destructor did. The
 * helpers refer to those locals, so the locals are declared outside the block and outlive them.
 */
#include "platform/core/ScopeGuard.h"
#include "platform/core/ValueRollback.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

TEST(ScopeGuard, RunsOnceWhenTheScopeEndsByReturnOrThrow) {
    int runs = 0;
    {
        auto guard = core::onScopeExit([&] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(
        {
            auto guard = core::onScopeExit([&] { ++runs; });
            throw std::runtime_error("body failed");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 2);
}

TEST(ScopeGuard, DismissedGuardDoesNothing) {
    int runs = 0;
    {
        auto guard = core::onScopeExit([&] { ++runs; });
        guard.dismiss();
        EXPECT_FALSE(guard.armed());
    }
    EXPECT_EQ(runs, 0);
}

TEST(ScopeGuard, AMovedGuardRunsOnlyFromWhereItWentTo) {
    int runs = 0;
    {
        auto first = core::onScopeExit([&] { ++runs; });
        {
            // The inner block ends first, so the count of 1 right after it comes from second. The
            // check after the outer block shows that first added nothing.
            auto second = std::move(first);
            EXPECT_FALSE(first.armed());
        }
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(runs, 1);
}

TEST(ValueRollback, PutsTheOldValueBackWhenTheScopeEndsOrThrows) {
    std::string state = "browse";
    {
        core::ValueRollback rollback(state, "calculating");
        EXPECT_EQ(state, "calculating");
        EXPECT_EQ(rollback.saved(), "browse");
    }
    EXPECT_EQ(state, "browse");

    int depth = 1;
    EXPECT_THROW(
        {
            core::ValueRollback rollback(depth);  // only remembers
            depth = 7;
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_EQ(depth, 1);
}

TEST(ValueRollback, CommitKeepsTheNewValue) {
    bool busy = false;
    {
        core::ValueRollback rollback(busy, true);
        rollback.commit();
    }
    EXPECT_TRUE(busy);
}

}  // namespace
