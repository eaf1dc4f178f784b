/*
 * Checks that a failed ZOR_REQUIRE raises zorcore::Error with a fixed text, level, group and code,
 * while a condition that holds raises nothing.
 */
#include "zorcore/Contract.h"
#include "zorcore/Error.h"

#include <gtest/gtest.h>

namespace {
void NeedsValue(const void* p) {
    ZOR_REQUIRE(p != nullptr, "ContractTest");
}
} // namespace

TEST(Contract, FailedCheckRaisesTheContractError) {
    int value = 0;
    EXPECT_NO_THROW(NeedsValue(&value));
    try {
        NeedsValue(nullptr);
        FAIL() << "no error raised";
    } catch (const zorcore::Error& e) {
        EXPECT_EQ(e.Text(), u"An input contract violation has occurred!");
        EXPECT_EQ(e.Level(), 0);
        EXPECT_EQ(e.Group(), 105);
        EXPECT_EQ(e.Code(), 25);
    }
}
