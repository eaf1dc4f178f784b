#include "plugin/PyloInterfaceTemplate.h"
#include "pylo/host/PyloEntry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int gReadersAlive = 0;

struct CountingReader {
    CountingReader() { ++gReadersAlive; }
    ~CountingReader() { --gReadersAlive; }
};
struct NoWriter {};

using Interface = pylo::PyloInterfaceTemplate<CountingReader, NoWriter>;

} // namespace

TEST(CloseReader, DestroysTheHandleAndItsReader) {
    // Allocated with plain new because the close call takes ownership; deleting it here as well
    // would free it twice.
    auto* handle = new Interface::ReadHandle{std::make_unique<CountingReader>()};
    ASSERT_EQ(gReadersAlive, 1);
    Interface interface;
    EXPECT_EQ(interface.DispatchSelector(pylo::host::kSelectorCloseReader, handle, nullptr), 0);
    EXPECT_EQ(gReadersAlive, 0);
}

TEST(CloseReader, NullHandleIsRefusedByTheDispatcherOnly) {
    Interface interface;
    int hostObject = 0;
    EXPECT_EQ(interface.DispatchSelector(pylo::host::kSelectorCloseReader, nullptr, &hostObject),
              -6);
    // Called directly, CloseReader accepts null and reports success; the -6 comes from the
    // dispatcher.
    EXPECT_EQ(interface.CloseReader(nullptr), 0);
}
