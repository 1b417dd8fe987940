#pragma once
// String lists and field splitting.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Characters with codes 0..32.
inline bool IsBlankLike(char c) { return static_cast<unsigned char>(c) <= 32; }

// Without leading and trailing blank-like characters.
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);

// The fields of a line one at a time, split at the delimiter (blank, comma or colon), blanks
// also ending a field, double quotes grouping. Nothing is kept, so a line of millions of
// fields costs no more than its bytes.
class FieldCursor {
  public:
    FieldCursor(std::string_view line, char delimiter) : line_(line), delimiter_(delimiter) {}

    // The next field; false after the last. An unquoted field is a view into the line, a
    // quoted one lies in the cursor until the next call.
    bool Next(std::string_view& field);

  private:
    void SkipBlanks() {
        while (p_ < line_.size() && IsBlankLike(line_[p_]))
            ++p_;
    }

    std::string_view line_;
    char delimiter_;
    std::size_t p_ = 0;
    bool first_ = true;
    std::string quoted_;
};

// The first `most` fields of a line (all of them by default), split as FieldCursor splits
// it. `out` is reused: its strings keep their capacity. Returns the number of fields kept;
// out.size() is set to it.
std::size_t SplitFields(std::string_view line, char delimiter, std::vector<std::string>& out,
                        std::size_t most = SIZE_MAX);

// An ordered list of texts; positions count from 0.
class TStringList {
  public:
    char Delimiter = ' ';

    int64_t Count() const { return static_cast<int64_t>(items_.size()); }
    // Throws EStringListError for a position outside the list.
    const std::string& Strings(int64_t i) const;
    void Add(std::string s) { items_.push_back(std::move(s)); }
    void Clear() { items_.clear(); }
    // Replaces the content by the fields of the line.
    void SetDelimitedText(std::string_view line) { SplitFields(line, Delimiter, items_); }
    // Replaces the content by the file's lines. Throws EFOpenError.
    void LoadFromFile(const std::string& path);
    // Writes every line followed by LF. Throws EFCreateError.
    void SaveToFile(const std::string& path) const;

    const std::vector<std::string>& Items() const { return items_; }
    std::vector<std::string>& Items() { return items_; }

  private:
    std::vector<std::string> items_;
};

} // namespace common
