/*
 * Splits text into fields and keeps lists of lines: FieldCursor walks a line's fields one call at
 * a time, SplitFields copies them into a reused vector, and TStringList fills itself from a file
 * through TextLines and writes through SaveLinesToFile.
 */
#include "stringlist.h"

#include "errors.h"
#include "savefile.h"
#include "textfile.h"

namespace common {

std::string_view TrimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlankLike(s[b])) ++b;
    while (e > b && IsBlankLike(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

bool FieldCursor::Next(std::string_view& field) {
    const std::size_t n = line_.size();
    if (p_ >= n) return false;
    const bool first = first_;
    first_ = false;
    // Every call but the first steps over one delimiter: with ',' the line "a, ,b" gives "a", ""
    // and "b".
    if (!first && line_[p_] == delimiter_) ++p_;
    SkipBlanks();
    if (p_ >= n) {
        // A delimiter ends the line: one empty field after it.
        if (first) return false;
        field = {};
        return true;
    }
    if (line_[p_] == '"') {
        quoted_.clear();
        ++p_;
        // A quote left open takes the rest of the line.
        while (p_ < n) {
            if (line_[p_] == '"') {
                if (p_ + 1 < n && line_[p_ + 1] == '"') {
                    quoted_.push_back('"');
                    p_ += 2;
                    continue;
                }
                ++p_; // past the closing quote
                break;
            }
            quoted_.push_back(line_[p_++]);
        }
        field = quoted_;
    } else {
        const std::size_t b = p_;
        while (p_ < n && !IsBlankLike(line_[p_]) && line_[p_] != delimiter_)
            ++p_;
        field = line_.substr(b, p_ - b);
    }
    SkipBlanks();
    return true;
}

std::size_t SplitFields(std::string_view line, char delimiter, std::vector<std::string>& out,
                        std::size_t most) {
    FieldCursor fields(line, delimiter);
    std::size_t count = 0;
    std::string_view f;
    while (count < most && fields.Next(f)) {
        // Strings already in out are overwritten with assign, so their capacity is reused; a new
        // one is added only past the end.
        if (count == out.size()) out.emplace_back();
        out[count++].assign(f);
    }
    out.resize(count);
    return count;
}

const std::string& TStringList::Strings(int64_t i) const {
    if (i < 0 || i >= Count()) ThrowStringListIndex(i);
    return items_[static_cast<std::size_t>(i)];
}

void TStringList::LoadFromFile(const std::string& path) {
    TextLines lines;
    lines.LoadFromFile(path);
    // Cleared only once the file is read: a load that throws leaves the list as it was.
    items_.clear();
    items_.reserve(static_cast<std::size_t>(lines.Count()));
    // Copied out: the views point into lines, which goes away on return.
    for (int64_t i = 0; i < lines.Count(); ++i) items_.emplace_back(lines.LineAt(i));
}

void TStringList::SaveToFile(const std::string& path) const { SaveLinesToFile(path, items_); }

} // namespace common
