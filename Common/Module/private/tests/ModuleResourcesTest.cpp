/*
 * Exercises the attach and detach hook, then the singletons through start-up, shutdown and misuse.
 * The instance and the singletons are process-wide state, so the fixture detaches after each test,
 * and a test that builds the singletons has to release them itself.
 */
#include "module/ModuleResources.h"
#include "module/ModuleInstance.h"
#include "zorcore/Error.h"

#include <gtest/gtest.h>

using namespace pylo::module;

namespace {

// Only its address is used, as a non-null module handle.
int gInstance = 0;

class ModuleResources : public ::testing::Test {
  protected:
    void TearDown() override { SetModuleInstance(nullptr, kProcessDetach, nullptr); }
};

void ExpectContractError(void (*operation)()) {
    try {
        operation();
        // Records the failure without throwing, so the handler below sees only what the operation
        // raised.
        ADD_FAILURE() << "no contract error";
    } catch (const zorcore::Error& e) {
        EXPECT_EQ(e.Text(), u"An input contract violation has occurred!");
    }
}

} // namespace

TEST_F(ModuleResources, InstanceFollowsAttachAndDetachOnly) {
    EXPECT_TRUE(SetModuleInstance(&gInstance, kProcessAttach, nullptr));
    EXPECT_EQ(GetModuleInstance(), &gInstance);
    // Reasons 2 and 3 match neither constant, so the null passed with them must not replace the
    // recorded handle.
    EXPECT_TRUE(SetModuleInstance(nullptr, 2, nullptr)); // thread attach
    EXPECT_TRUE(SetModuleInstance(nullptr, 3, nullptr)); // thread detach
    EXPECT_EQ(GetModuleInstance(), &gInstance);
    EXPECT_TRUE(SetModuleInstance(&gInstance, kProcessDetach, nullptr));
    EXPECT_EQ(GetModuleInstance(), nullptr);
}

TEST_F(ModuleResources, InitializeBuildsTheSingletonsAndReleaseClearsThem) {
    SetModuleInstance(&gInstance, kProcessAttach, nullptr);
    InitializeModule();
    // Stops the test here on null, since the checks below dereference the provider.
    ASSERT_NE(GetImageProvider(), nullptr);
    EXPECT_EQ(GetResourceManager()->ModuleInstance(), &gInstance);
    EXPECT_EQ(GetImageProvider()->Resources(), GetResourceManager());
    EXPECT_EQ(GetImageProvider()->DrawingSupplier(), GetDrawingSupplier());
    ReleaseModule();
    EXPECT_EQ(GetImageProvider(), nullptr);
    ExpectContractError([] { GetResourceManager(); });
}

TEST_F(ModuleResources, MissingSingletonsRaiseTheContractError) {
    ExpectContractError(CreateResourceManager); // no module instance
    // Releasing the absent image provider passes quietly; the error comes from the resource
    // manager's release.
    ExpectContractError(ReleaseModule);         // shut down before start-up
    ExpectContractError(ReleaseResourceManager);
    ExpectContractError([] { GetResourceManager(); });
}
