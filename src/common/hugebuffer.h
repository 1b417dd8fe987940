#pragma once
// Large blocks (a file's bytes, its line index) with huge-page advice, freed in one piece:
// on this system a first touch of a 4 KiB page costs far more than filling it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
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
    void Free() noexcept;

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

// Tests only: the n-th HugeBuffer allocation from now on (1: the next) throws std::bad_alloc,
// so that running out of memory can be shown at any step; 0 disarms.
void FailNthAllocation(std::size_t n);

// An array of trivially copyable values in a HugeBuffer: grown one by one (PushBack, Resize),
// or given a fixed count of uninitialised elements at once (Reset). A moved-from array is empty.
template <class T> class HugeArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    HugeArray() = default;
    HugeArray(HugeArray&& o) noexcept : buf_(std::move(o.buf_)), n_(std::exchange(o.n_, 0)) {}
    HugeArray& operator=(HugeArray&& o) noexcept {
        if (this != &o) {
            buf_ = std::move(o.buf_);
            n_ = std::exchange(o.n_, 0);
        }
        return *this;
    }

    std::size_t Count() const { return n_; }
    T* data() { return reinterpret_cast<T*>(buf_.Data()); }
    const T* data() const { return reinterpret_cast<const T*>(buf_.Data()); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }

    void Reserve(std::size_t count) {
        if (count > Capacity()) buf_.Grow(Bytes(count), n_ * sizeof(T));
    }
    void PushBack(T v) {
        if (n_ == Capacity()) Expand(n_ + 1);
        data()[n_++] = v;
    }
    // New elements are zero.
    void Resize(std::size_t count) {
        if (count > n_) {
            if (count > Capacity()) Expand(count);
            std::memset(static_cast<void*>(data() + n_), 0, (count - n_) * sizeof(T));
        }
        n_ = count;
    }
    // Drops the content for `count` uninitialised elements; on failure the array is unchanged.
    void Reset(std::size_t count) {
        buf_ = HugeBuffer(Bytes(count));
        n_ = count;
    }
    void Free() noexcept {
        buf_.Free();
        n_ = 0;
    }

  private:
    static std::size_t Bytes(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return count * sizeof(T);
    }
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
