#pragma once
// Buffers for the record columns: a large one is mapped with huge-page advice and given back
// in one piece, so that a million records cost a few page faults and one free each.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace results::detail {

class RawBuffer {
  public:
    RawBuffer() = default;
    RawBuffer(const RawBuffer&) = delete;
    RawBuffer& operator=(const RawBuffer&) = delete;
    RawBuffer(RawBuffer&& o) noexcept { *this = std::move(o); }
    RawBuffer& operator=(RawBuffer&& o) noexcept {
        if (this != &o) {
            Release();
            std::swap(p_, o.p_);
            std::swap(bytes_, o.bytes_);
            std::swap(mapped_, o.mapped_);
        }
        return *this;
    }
    ~RawBuffer() { Release(); }

    // Drops the content and holds `bytes` uninitialised bytes. Throws std::bad_alloc.
    void Allocate(std::size_t bytes);
    void Release() noexcept;
    void* Data() const { return p_; }
    std::size_t Bytes() const { return bytes_; }

  private:
    void* p_ = nullptr;
    std::size_t bytes_ = 0;
    bool mapped_ = false;
};

// A fixed number of uninitialised elements of a trivial type.
template <class T> class Column {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    void Reset(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        buf_.Allocate(n * sizeof(T));
        size_ = n;
    }
    void Release() noexcept {
        buf_.Release();
        size_ = 0;
    }
    // A column of n elements that keeps the first `keep` (keep <= both sizes).
    void Regrow(std::size_t n, std::size_t keep) {
        Column<T> next;
        next.Reset(n);
        if (keep > 0) std::memcpy(next.data(), data(), keep * sizeof(T));
        *this = std::move(next);
    }
    T* data() const { return static_cast<T*>(buf_.Data()); }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) const { return data()[i]; }

  private:
    RawBuffer buf_;
    std::size_t size_ = 0;
};

} // namespace results::detail
