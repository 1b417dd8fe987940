#include "hugebuffer.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace common {

namespace {

constexpr std::size_t RoundUp(std::size_t v, std::size_t to) {
    return (v + to - 1) / to * to;
}

std::atomic<std::size_t> failIn{0};

// Counts one allocation down; true for the one armed to fail. A count at 0 stays there, also
// when two allocations meet it at once.
bool FailsNow() {
    std::size_t n = failIn.load(std::memory_order_relaxed);
    while (n != 0)
        if (failIn.compare_exchange_weak(n, n - 1)) return n == 1;
    return false;
}

} // namespace

void FailNthAllocation(std::size_t n) {
    failIn.store(n);
}

void HugeBuffer::Allocate(std::size_t bytes) {
    if (bytes == 0) return;
    if (FailsNow()) throw std::bad_alloc();
    if (bytes < kHugePage) {
        p_ = static_cast<char*>(std::malloc(bytes));
        if (!p_) throw std::bad_alloc();
        size_ = bytes;
        return;
    }
    if (bytes > SIZE_MAX / 2) throw std::bad_alloc();
    // Map one huge page more than needed and cut the ends away, so the block starts on a
    // huge-page boundary and every page of it can be huge.
    const std::size_t size = RoundUp(bytes, kHugePage);
    const std::size_t span = size + kHugePage;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    char* const base = static_cast<char*>(raw);
    char* const start = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(base), kHugePage));
    if (start > base) ::munmap(base, static_cast<std::size_t>(start - base));
    char* const end = start + size;
    if (end < base + span) ::munmap(end, static_cast<std::size_t>(base + span - end));
    // Advice only: without transparent huge pages the block still works with small pages.
    ::madvise(start, size, MADV_HUGEPAGE);
    p_ = start;
    size_ = size;
    mapped_ = true;
}

void HugeBuffer::Grow(std::size_t bytes, std::size_t keep) {
    if (bytes <= size_) return;
    HugeBuffer bigger(bytes);
    if (keep > size_) keep = size_;
    if (keep > 0) std::memcpy(bigger.p_, p_, keep);
    *this = std::move(bigger);
}

void HugeBuffer::Free() noexcept {
    if (p_) {
        if (mapped_)
            ::munmap(p_, size_);
        else
            std::free(p_);
    }
    p_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

} // namespace common
