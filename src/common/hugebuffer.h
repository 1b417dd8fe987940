#pragma once
// Large blocks (a file's bytes, its line index) with huge-page advice, freed in one piece:
// on this system a first touch of a 4 KiB page costs far more than filling it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace common {

// Uninitialised bytes. Blocks of 2 MiB and more are aligned to 2 MiB, sized to whole huge
// pages and advised MADV_HUGEPAGE; smaller ones come from malloc. Throws std::bad_alloc.
class HugeBuffer {
  public:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    HugeBuffer() = default;
    explicit HugeBuffer(std::size_t bytes) { Allocate(bytes); }
    ~HugeBuffer() { Free(); }
    HugeBuffer(const HugeBuffer&) = delete;
    HugeBuffer& operator=(const HugeBuffer&) = delete;
    HugeBuffer(HugeBuffer&& o) noexcept { Take(o); }
    HugeBuffer& operator=(HugeBuffer&& o) noexcept {
        if (this != &o) {
            Free();
            Take(o);
        }
        return *this;
    }

    char* Data() { return p_; }
    const char* Data() const { return p_; }
    std::size_t Size() const { return size_; }

    // A block of at least `bytes` holding the first `keep` bytes of this one.
    void Grow(std::size_t bytes, std::size_t keep);
    void Free();

  private:
    void Allocate(std::size_t bytes);
    void Take(HugeBuffer& o) {
        p_ = std::exchange(o.p_, nullptr);
        size_ = std::exchange(o.size_, 0);
        mapped_ = std::exchange(o.mapped_, false);
    }

    char* p_ = nullptr;
    std::size_t size_ = 0; // usable bytes
    bool mapped_ = false;  // from mmap (else malloc)
};

// A growable array of trivially copyable values in a HugeBuffer.
template <class T> class HugeArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    std::size_t Count() const { return n_; }
    T* Data() { return reinterpret_cast<T*>(buf_.Data()); }
    const T* Data() const { return reinterpret_cast<const T*>(buf_.Data()); }
    T& operator[](std::size_t i) { return Data()[i]; }
    const T& operator[](std::size_t i) const { return Data()[i]; }

    void Reserve(std::size_t count) {
        if (count > Capacity()) buf_.Grow(count * sizeof(T), n_ * sizeof(T));
    }
    void PushBack(T v) {
        if (n_ == Capacity()) Expand(n_ + 1);
        Data()[n_++] = v;
    }
    // New elements are zero.
    void Resize(std::size_t count) {
        if (count > n_) {
            if (count > Capacity()) Expand(count);
            std::memset(static_cast<void*>(Data() + n_), 0, (count - n_) * sizeof(T));
        }
        n_ = count;
    }
    void Free() {
        buf_.Free();
        n_ = 0;
    }

  private:
    // Doubles the capacity at least, so that filling costs amortised constant time.
    void Expand(std::size_t count) {
        const std::size_t doubled = Capacity() < 512 ? 1024 : 2 * Capacity();
        Reserve(count > doubled ? count : doubled);
    }
    std::size_t Capacity() const { return buf_.Size() / sizeof(T); }

    HugeBuffer buf_;
    std::size_t n_ = 0;
};

} // namespace common
