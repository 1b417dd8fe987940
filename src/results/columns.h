#pragma once
// Buffers for the record columns: a large one is a huge-page block given back in one piece, so
// that a million records cost a few page faults and one free each.
#include "hugebuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace results::detail {

// A fixed number of uninitialised elements of a trivial type.
template <class T> class Column {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    // Drops the content and holds n elements. Throws std::bad_alloc.
    void Reset(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        buf_ = common::HugeBuffer(n * sizeof(T));
        size_ = n;
    }
    void Release() noexcept {
        buf_.Free();
        size_ = 0;
    }
    // A column of n elements that keeps the first `keep` (keep <= both sizes).
    void Regrow(std::size_t n, std::size_t keep) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        common::HugeBuffer next(n * sizeof(T));
        if (keep > 0) std::memcpy(next.Data(), buf_.Data(), keep * sizeof(T));
        buf_ = std::move(next);
        size_ = n;
    }
    // The table hands out writable views from its const methods, as it did with its records.
    T* data() const { return reinterpret_cast<T*>(buf_.Data()); }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) const { return data()[i]; }

  private:
    mutable common::HugeBuffer buf_;
    std::size_t size_ = 0;
};

} // namespace results::detail
