#pragma once
// Text files as lines: read whole in one read, split at CR LF, LF or CR without
// an allocation per line, and written back with LF after every line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Reads the whole file (a folder reads as empty). Throws EFOpenError.
std::string ReadWholeFile(const std::string& path);

// One buffer with the start of every line; a line's end is found from the next start.
class TextLines {
  public:
    TextLines() = default;
    explicit TextLines(std::string text) { Assign(std::move(text)); }

    // Replaces the content by the lines of the file. Throws EFOpenError.
    void LoadFromFile(const std::string& path);
    // Replaces the content by the lines of the text.
    void Assign(std::string text);
    void Clear();

    int64_t Count() const { return starts_.empty() ? 0 : static_cast<int64_t>(starts_.size()) - 1; }
    // Throws EStringListError for a position outside 0..Count()-1.
    std::string_view Line(int64_t i) const;
    // Unchecked; the caller guarantees 0 <= i < Count().
    std::string_view LineAt(int64_t i) const;

    const std::string& Buffer() const { return buf_; }

  private:
    std::string buf_;
    // Start of every line plus one sentinel at the buffer's end; 32-bit offsets
    // keep the index at 4 bytes a line (files of 4 GiB and more are refused).
    std::vector<uint32_t> starts_;
};

} // namespace common
