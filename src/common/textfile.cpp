#include "textfile.h"

#include "errors.h"
#include "lines_kernels.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

inline uint64_t Popcount(uint64_t v) {
#if defined(__POPCNT__)
    return static_cast<uint64_t>(std::popcount(v));
#else
    // Without the instruction std::popcount is a library call, too slow for a block's count.
    v = v - ((v >> 1) & 0x5555555555555555u);
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return (v * 0x0101010101010101u) >> 56;
#endif
}

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

ssize_t ReadSome(int fd, char* to, std::size_t n) {
    ssize_t r;
    do
        r = ::read(fd, to, n);
    while (r < 0 && errno == EINTR);
    return r;
}

constexpr std::size_t kMaxBytes = std::numeric_limits<uint32_t>::max() - 1; // offsets fit 32 bits

// Room for the line starts kept, one per `stride` lines, of a text of `bytes` bytes: guessed for
// lines of 32 bytes and more, with a little to spare; shorter lines grow it as they come.
std::size_t KeptStartsFor(std::size_t bytes, std::size_t stride) {
    constexpr std::size_t kShortLine = 32, kSpare = 16;
    return bytes / (stride * kShortLine) + kSpare;
}

} // namespace

TextLines TextLines::NotingLinesWith(std::string_view text) {
    TextLines t;
    if (text.find_first_of("\r\n") == std::string_view::npos) t.noted_ = text;
    return t;
}

void TextLines::LoadFromFile(const std::string& path) {
    // Opened without waiting (a FIFO would block for a writer), then judged by what was opened;
    // a terminal opened to be judged must not become the session's own.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        // A folder the user may not list still reads as empty.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            Clear();
            return;
        }
        throw EFOpenError(OpenFileMessage(path));
    }
    const FdCloser closer{fd};
    if (::fstat(fd, &st) != 0) throw EFOpenError(OpenFileMessage(path));
    if (S_ISDIR(st.st_mode)) {
        Clear();
        return;
    }
    // A FIFO, socket or device may never end: only regular files are read.
    if (!S_ISREG(st.st_mode)) throw EFOpenError(OpenFileMessage(path));
    if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw EFOpenError(OpenFileMessage(path));
    if (static_cast<uint64_t>(st.st_size) > kMaxBytes) throw EFOpenError(OpenFileMessage(path));
    // The old lines go once the file is open, not after the new ones are read: a reload never
    // holds two files at once, and a file that cannot be opened leaves the lines as they were.
    Clear();
    const auto fail = [&] {
        Clear();
        throw EFOpenError(OpenFileMessage(path));
    };
    const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    buf_ = HugeBuffer(expected > 0 ? expected : std::size_t{1} << 16);
    starts_.Reserve(KeptStartsFor(expected, kStride));
    starts_.PushBack(0);
    // Each piece is split while it is still in the cache; a file that grew since stat grows
    // the buffer, one that shrank is read as it is now.
    constexpr std::size_t kPiece = std::size_t{1} << 19;
    const std::size_t hold = std::max<std::size_t>(1, noted_.size());
    std::size_t got = 0, done = 0;
    for (;;) {
        ssize_t r;
        if (got < buf_.Size()) {
            r = ReadSome(fd, buf_.Data() + got, std::min(kPiece, buf_.Size() - got));
        } else {
            char more[1 << 16];
            r = ReadSome(fd, more, sizeof more);
            if (r > 0) {
                if (static_cast<std::size_t>(r) > kMaxBytes - got) fail();
                buf_.Grow(std::min(kMaxBytes, std::max(got * 2, got + static_cast<std::size_t>(r))), got);
                std::memcpy(buf_.Data() + got, more, static_cast<std::size_t>(r));
            }
        }
        if (r == 0) break;
        if (r < 0) fail();
        got += static_cast<std::size_t>(r);
        if (got > kMaxBytes) fail();
        // The last bytes wait: a CR there may begin a CR LF, a noted text may go on.
        if (got > done + hold) {
            Scan(done, got - hold, got);
            done = got - hold;
        }
    }
    Scan(done, got, got);
    size_ = got;
    Finish();
}

TextLines::TextLines(TextLines&& o) noexcept {
    *this = std::move(o);
}

TextLines& TextLines::operator=(TextLines&& o) noexcept {
    if (this != &o) {
        buf_ = std::move(o.buf_);
        size_ = o.size_;
        count_ = o.count_;
        ends_ = o.ends_;
        hasCr_ = o.hasCr_;
        noted_ = std::move(o.noted_);
        starts_ = std::move(o.starts_);
        notedLines_ = std::move(o.notedLines_);
        curLine_ = o.curLine_;
        curStart_ = o.curStart_;
        curNext_ = o.curNext_;
        o.noted_.clear();
        o.Clear();
    }
    return *this;
}

void TextLines::Assign(std::string text) {
    AssignBytes(text);
}

void TextLines::AssignBytes(std::string_view text) {
    if (text.size() > kMaxBytes)
        throw EFOpenError("Text of " + std::to_string(text.size()) + " bytes is too large");
    const std::size_t n = text.size();
    HugeBuffer copy(n);
    if (n > 0) std::memcpy(copy.Data(), text.data(), n);
    Clear();
    buf_ = std::move(copy);
    starts_.Reserve(KeptStartsFor(n, kStride));
    starts_.PushBack(0);
    Scan(0, n, n);
    size_ = n;
    Finish();
}

void TextLines::Clear() {
    buf_.Free();
    size_ = 0;
    count_ = 0;
    ends_ = 0;
    hasCr_ = false;
    starts_.Free();
    notedLines_.Free();
    curLine_ = -1;
}

// A line ends at LF, at CR LF (counted at the LF) or at a lone CR; the next line starts after
// its end. One pass over the bytes, 64 at a time: the line ends are counted, every kStride-th
// line's start kept, and the lines that hold the noted text marked.
struct LineSplitter {
    TextLines& t;
    const char* const d;
    const std::size_t avail;
    const uint64_t notedMask; // all ones while noting: the kernel marks a byte even when none is noted
    // The line ends met so far and the count at which the next start is kept, in registers
    // while the blocks go by.
    uint64_t ends = t.ends_;
    uint64_t nextKept = (ends / TextLines::kStride + 1) * TextLines::kStride;

    // The len bytes at base, with the marks of their LF, CR and the noted text's first byte.
    [[gnu::always_inline]] void Block(std::size_t base, unsigned len, const lines::Marks& m) {
        const uint64_t lf = m.lf, cr = m.cr;
        uint64_t nt = m.noted & notedMask;
        uint64_t lineEnds = lf, count = m.lfCount;
        if (cr != 0) {
            t.hasCr_ = true;
            const std::size_t after = base + len;
            const uint64_t lfAfter = after < avail && d[after] == '\n' ? 1 : 0;
            lineEnds |= cr & ~((lf >> 1) | lfAfter << (len - 1));
            count = Popcount(lineEnds);
        }
        while (nt != 0) {
            const int b = std::countr_zero(nt);
            nt &= nt - 1;
            const std::size_t at = base + static_cast<std::size_t>(b);
            if (t.noted_.size() > avail - at || std::memcmp(d + at, t.noted_.data(), t.noted_.size()) != 0)
                continue;
            const uint64_t line = ends + Popcount(lineEnds & ((uint64_t{1} << b) - 1));
            const auto word = static_cast<std::size_t>(line >> 6);
            if (word >= t.notedLines_.Count()) t.notedLines_.Resize(word + 1);
            t.notedLines_[word] |= uint64_t{1} << (line & 63);
        }
        if (ends + count >= nextKept) {
            uint64_t e = lineEnds;
            for (uint64_t c = ends; e != 0; e &= e - 1)
                if (++c % TextLines::kStride == 0)
                    t.starts_.PushBack(
                        static_cast<uint32_t>(base + static_cast<std::size_t>(std::countr_zero(e)) + 1));
            nextKept = ((ends + count) / TextLines::kStride + 1) * TextLines::kStride;
        }
        ends += count;
    }
};

void TextLines::Scan(std::size_t from, std::size_t to, std::size_t avail) {
    const char* const d = buf_.Data();
    const bool noting = !noted_.empty();
    const char noted = noting ? noted_[0] : '\0';
    LineSplitter split{*this, d, avail, noting ? ~uint64_t{0} : 0};
    const lines::MarkFn mark = lines::Marker();
    // Blocks marked at one call: their marks are read back from the cache.
    constexpr std::size_t kBatch = 64;
    lines::Marks marks[kBatch];
    std::size_t pos = from;
    while (to - pos >= 64) {
        const std::size_t blocks = std::min(kBatch, (to - pos) / 64);
        mark(d + pos, blocks, noted, marks);
        for (std::size_t b = 0; b < blocks; ++b, pos += 64)
            split.Block(pos, 64, marks[b]);
    }
    if (pos < to) {
        // The last bytes, fewer than 64, are marked in a copy.
        const auto len = static_cast<unsigned>(to - pos);
        char last[64] = {};
        std::memcpy(last, d + pos, len);
        lines::Marks m;
        mark(last, 1, noted, &m);
        const uint64_t inside = (uint64_t{1} << len) - 1;
        split.Block(pos, len, {m.lf & inside, m.cr & inside, m.noted & inside, m.lfCount});
    }
    ends_ = split.ends;
}

void TextLines::Finish() {
    // A last line without a line end still counts; a line end at the very end starts none.
    const bool open = size_ > 0 && buf_.Data()[size_ - 1] != '\n' && buf_.Data()[size_ - 1] != '\r';
    count_ = static_cast<int64_t>(ends_) + (open ? 1 : 0);
    curLine_ = -1;
}

std::size_t TextLines::NextStart(std::size_t s) const {
    const char* const d = buf_.Data();
    if (!hasCr_) {
        const void* lf = std::memchr(d + s, '\n', size_ - s);
        return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - d) + 1 : size_;
    }
    while (s < size_ && d[s] != '\n' && d[s] != '\r')
        ++s;
    if (s < size_) s += d[s] == '\r' && s + 1 < size_ && d[s + 1] == '\n' ? 2 : 1;
    return s;
}

std::string_view TextLines::Line(int64_t i) const {
    if (i < 0 || i >= Count()) ThrowStringListIndex(i);
    return LineAt(i);
}

std::string_view TextLines::LineAt(int64_t i) const {
    int64_t line = i / kStride * kStride;
    std::size_t s = starts_[static_cast<std::size_t>(i / kStride)];
    if (curLine_ == i) {
        line = i;
        s = curStart_;
    } else if (curLine_ >= line && curLine_ < i) {
        line = curLine_ + 1;
        s = curNext_;
    }
    for (; line < i; ++line)
        s = NextStart(s);
    const std::size_t next = NextStart(s);
    // Strip this line's end: CR LF, LF or CR (every CR ends a line).
    const char* const d = buf_.Data();
    std::size_t e = next;
    if (e > s && d[e - 1] == '\n') --e;
    if (e > s && d[e - 1] == '\r') --e;
    curLine_ = i;
    curStart_ = static_cast<uint32_t>(s);
    curNext_ = static_cast<uint32_t>(next);
    return {d + s, e - s};
}

int64_t TextLines::NextHolding(int64_t from, std::string_view text) const {
    if (from < 0) from = 0;
    if (text.empty() || noted_.empty() || text != noted_) {
        while (from < count_ && LineAt(from).find(text) == std::string_view::npos)
            ++from;
        return std::min(from, count_);
    }
    if (from >= count_) return count_;
    auto word = static_cast<std::size_t>(from >> 6);
    if (word >= notedLines_.Count()) return count_;
    uint64_t bits = notedLines_[word] & (~uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++word >= notedLines_.Count()) return count_;
        bits = notedLines_[word];
    }
    return std::min(count_,
                    static_cast<int64_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
}

} // namespace common
