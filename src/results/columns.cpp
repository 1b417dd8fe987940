#include "columns.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace results::detail {
namespace {

// Below this a buffer comes from the heap, where the sanitizers watch its bounds.
constexpr std::size_t kMapFrom = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

void RawBuffer::Allocate(std::size_t bytes) {
    Release();
    if (bytes == 0) return;
    if (bytes >= kMapFrom) {
        // Mapped on a huge-page boundary, so that every part of it can be a huge page.
        const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start) ::munmap(raw, aligned - start);
        if (const std::size_t tail = start + size + kHugePage - (aligned + size); tail > 0)
            ::munmap(reinterpret_cast<void*>(aligned + size), tail);
        void* p = reinterpret_cast<void*>(aligned);
        ::madvise(p, size, MADV_HUGEPAGE); // advice only: without huge pages it still works
        p_ = p;
        bytes_ = size;
        mapped_ = true;
        return;
    }
    p_ = std::malloc(bytes);
    if (!p_) throw std::bad_alloc();
    bytes_ = bytes;
    mapped_ = false;
}

void RawBuffer::Release() noexcept {
    if (p_) {
        if (mapped_)
            ::munmap(p_, bytes_);
        else
            std::free(p_);
    }
    p_ = nullptr;
    bytes_ = 0;
    mapped_ = false;
}

} // namespace results::detail
