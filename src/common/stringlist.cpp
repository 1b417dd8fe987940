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

std::size_t SplitFields(std::string_view line, char delimiter, std::vector<std::string>& out) {
    std::size_t count = 0;
    auto next = [&]() -> std::string& {
        if (count == out.size()) out.emplace_back();
        std::string& f = out[count++];
        f.clear();
        return f;
    };
    const std::size_t n = line.size();
    std::size_t p = 0;
    bool first = true;
    auto skipBlanks = [&] {
        while (p < n && IsBlankLike(line[p])) ++p;
    };
    while (p < n) {
        if (!first && line[p] == delimiter) ++p;
        skipBlanks();
        if (p >= n) {
            if (!first) next();
        } else if (line[p] == '"') {
            std::string& f = next();
            ++p;
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        f.push_back('"');
                        p += 2;
                        continue;
                    }
                    ++p; // past the closing quote
                    break;
                }
                f.push_back(line[p++]);
            }
        } else {
            const std::size_t b = p;
            while (p < n && !IsBlankLike(line[p]) && line[p] != delimiter) ++p;
            next().assign(line.data() + b, p - b);
        }
        skipBlanks();
        first = false;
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
    items_.clear();
    items_.reserve(static_cast<std::size_t>(lines.Count()));
    for (int64_t i = 0; i < lines.Count(); ++i) items_.emplace_back(lines.LineAt(i));
}

void TStringList::SaveToFile(const std::string& path) const { SaveLinesToFile(path, items_); }

} // namespace common
