#include "textfile.h"

#include "errors.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace common {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file for reading; a folder gives no handle (it reads as empty). Throws EFOpenError.
FileHandle OpenForReading(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) throw EFOpenError(OpenFileMessage(path));
    if (S_ISDIR(st.st_mode)) return nullptr;
    FileHandle f(std::fopen(path.c_str(), "rb"));
    if (!f) throw EFOpenError(OpenFileMessage(path));
    return f;
}

std::string ReadOpened(FileHandle f, const struct stat& st, const std::string& path) {
    std::string data;
    if (!f) return data;
    if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        data.append(chunk, n);
    if (std::ferror(f.get()) != 0) throw EFOpenError(OpenFileMessage(path));
    return data;
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    struct stat st {};
    FileHandle f = OpenForReading(path, st);
    return ReadOpened(std::move(f), st, path);
}

void TextLines::LoadFromFile(const std::string& path) {
    struct stat st {};
    FileHandle f = OpenForReading(path, st);
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) >= std::numeric_limits<uint32_t>::max())
        throw EFOpenError(OpenFileMessage(path));
    // The old lines go once the file is open, not after the new ones are read: a reload never
    // holds two files at once, and a file that cannot be opened leaves the lines as they were.
    Clear();
    std::string data = ReadOpened(std::move(f), st, path);
    if (data.size() >= std::numeric_limits<uint32_t>::max()) throw EFOpenError(OpenFileMessage(path));
    Assign(std::move(data));
}

void TextLines::Assign(std::string text) {
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        throw EFOpenError("Text of " + std::to_string(text.size()) + " bytes is too large");
    buf_ = std::move(text);
    starts_.clear();
    const std::size_t n = buf_.size();
    if (n == 0) return;
    const char* const data = buf_.data();
    if (std::memchr(data, '\r', n) == nullptr) {
        // Only LF ends lines: memchr finds them far faster than a test of every byte.
        const auto nextLf = [data, n](const char* p) {
            return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(data + n - p)));
        };
        std::size_t lines = 1;
        for (const char* p = nextLf(data); p; p = nextLf(p + 1))
            ++lines;
        starts_.reserve(lines + 1);
        starts_.push_back(0);
        for (const char* p = nextLf(data); p; p = nextLf(p + 1)) {
            const auto next = static_cast<std::size_t>(p + 1 - data);
            if (next < n) starts_.push_back(static_cast<uint32_t>(next));
        }
        starts_.push_back(static_cast<uint32_t>(n)); // sentinel
        return;
    }
    // One pass; a line end at the very end starts no further line.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = buf_[i];
        if (c == '\n' || (c == '\r' && !(i + 1 < n && buf_[i + 1] == '\n'))) ++lines;
    }
    starts_.reserve(lines + 1);
    starts_.push_back(0);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = buf_[i];
        if (c == '\r') {
            if (i + 1 < n && buf_[i + 1] == '\n') ++i;
        } else if (c != '\n') {
            continue;
        }
        if (i + 1 < n) starts_.push_back(static_cast<uint32_t>(i + 1));
    }
    starts_.push_back(static_cast<uint32_t>(n)); // sentinel
}

void TextLines::Clear() {
    buf_.clear();
    buf_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
}

std::string_view TextLines::Line(int64_t i) const {
    if (i < 0 || i >= Count()) ThrowStringListIndex(i);
    return LineAt(i);
}

std::string_view TextLines::LineAt(int64_t i) const {
    const std::size_t b = starts_[static_cast<std::size_t>(i)];
    std::size_t e = starts_[static_cast<std::size_t>(i) + 1];
    // Strip this line's end: CR LF, LF or CR. A CR inside a line cannot occur, it always ends one.
    if (e > b && buf_[e - 1] == '\n') {
        --e;
        if (e > b && buf_[e - 1] == '\r') --e;
    } else if (e > b && buf_[e - 1] == '\r') {
        --e;
    }
    return std::string_view(buf_).substr(b, e - b);
}

} // namespace common
