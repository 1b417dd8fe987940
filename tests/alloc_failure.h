#pragma once
// Arms the n-th allocation to fail for one scope: disarmed on every way out, so a failed
// assertion cannot leave the tests after it failing their allocations.
#include "hugebuffer.h"

#include <cstddef>

class ScopedAllocationFailure {
  public:
    explicit ScopedAllocationFailure(std::size_t n) { common::FailNthAllocation(n); }
    ~ScopedAllocationFailure() { common::FailNthAllocation(0); }
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};
