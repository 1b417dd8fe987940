#pragma once
// Text files as lines: read whole, split at CR LF, LF or CR without an allocation per line.
#include "hugebuffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The file's bytes in one huge-page buffer, and every 8th line's start: a line is found from
// the start before it, and a cursor makes reading lines in order cost one scan of each.
// Not for readers on several threads (the cursor).
class TextLines {
  public:
    TextLines() = default;
    TextLines(const TextLines& o) : noted_(o.noted_) { AssignBytes(o.Buffer()); }
    // Copied aside first: a copy that runs out of memory leaves the lines, their noted text and
    // its marks as they were.
    TextLines& operator=(const TextLines& o) {
        if (this != &o) *this = TextLines(o);
        return *this;
    }
    // The source is left empty: its counts must not outlive its buffer.
    TextLines(TextLines&& o) noexcept;
    TextLines& operator=(TextLines&& o) noexcept;
    // Lines that note, while they split, which lines hold the text: NextHolding then finds
    // them without reading the lines again. A text with CR or LF is not noted.
    static TextLines NotingLinesWith(std::string_view text);

    // Replaces the content by the lines of the file; a folder gives no lines. Anything but a
    // regular file (a FIFO, a device) is refused without waiting. Throws EFOpenError.
    void LoadFromFile(const std::string& path);
    // Replaces the content by the lines of the text.
    void Assign(std::string text);
    void Clear();

    int64_t Count() const { return count_; }
    // Throws EStringListError for a position outside 0..Count()-1.
    std::string_view Line(int64_t i) const;
    // Unchecked; the caller guarantees 0 <= i < Count().
    std::string_view LineAt(int64_t i) const;
    // The first line from `from` on that holds the text, Count() when none does.
    int64_t NextHolding(int64_t from, std::string_view text) const;

    std::string_view Buffer() const { return {buf_.Data(), size_}; }

  private:
    friend struct LineSplitter;
    void AssignBytes(std::string_view text);
    // Splits the bytes [from, to) of buf_; `avail` bytes are in the buffer (a CR at to - 1
    // looks at the byte after it when there is one).
    void Scan(std::size_t from, std::size_t to, std::size_t avail);
    void Finish();
    std::size_t NextStart(std::size_t start) const;

    static constexpr int kStride = 8; // lines per kept start

    HugeBuffer buf_;
    std::size_t size_ = 0;
    int64_t count_ = 0;
    uint64_t ends_ = 0;              // line ends met while scanning
    bool hasCr_ = false;             // lines may end at CR: LF alone cannot find their ends
    std::string noted_;              // text whose lines are noted, empty for none
    HugeArray<uint32_t> starts_;     // start of lines 0, kStride, 2 kStride, ...
    HugeArray<uint64_t> notedLines_; // bit per line: holds the noted text
    // The line read last and the start of the one after it (a line at most 4 GiB - 2 from 0).
    mutable int64_t curLine_ = -1;
    mutable uint32_t curStart_ = 0, curNext_ = 0;
};

} // namespace common
