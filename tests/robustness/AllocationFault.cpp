/*
 * Replaces the global operator new and delete with versions built on malloc and free, so that one
 * allocation of a chosen size can be made to fail. An AllocationFault arms atomics shared by the
 * whole program, and the throwing forms of new check them in Allocate. The nothrow forms bypass
 * that check.
 */
#include "AllocationFault.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace pylo::test {
namespace {

std::atomic<size_t> gArmedSize{0}; // 0: nothing armed
std::atomic<void (*)()> gRaise{nullptr};
std::atomic<bool> gFired{false};

void* Allocate(size_t size) {
    size_t armed = size;
    // Matching and disarming are one atomic step, so the fault fires once, and allocations made
    // while raising cannot trigger it again. Size 0 is excluded because it would match the unarmed
    // state.
    if (size != 0 && gArmedSize.compare_exchange_strong(armed, 0)) {
        gFired = true;
        gRaise.load()();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

AllocationFault::AllocationFault(size_t size, void (*raise)()) {
    gFired = false;
    gRaise = raise;
    // Armed last, so that a matching allocation on another thread already finds the raise function
    // set.
    gArmedSize = size;
}

AllocationFault::~AllocationFault() {
    gArmedSize = 0;
}

bool AllocationFault::Fired() const {
    return gFired;
}

} // namespace pylo::test

// Every form that pairs with plain free() is replaced, so that allocations
// and releases always meet in the same allocator.
void* operator new(size_t size) {
    return pylo::test::Allocate(size);
}
void* operator new[](size_t size) {
    return pylo::test::Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
