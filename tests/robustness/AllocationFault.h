#pragma once
#include <cstddef>

namespace pylo::test {

// A failure injected into the program's allocations: while armed, the first
// allocation by operator new of exactly `size` bytes calls `raise` instead,
// which throws. The program that links AllocationFault.cpp replaces the
// global operator new and delete; keep it to one test program.
class AllocationFault {
  public:
    AllocationFault(size_t size, void (*raise)());
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    bool Fired() const;
};

} // namespace pylo::test
