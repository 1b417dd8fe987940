/*
 * Splits and resolves path text, taking "\" as a separator like "/". ExpandFileName rebuilds an
 * absolute path from its parts, dropping empty parts, "." and each part that a ".." cancels.
 * FileExists only asks stat.
 */
#include "filepaths.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace common {

std::string ExtractFileExt(std::string_view path) {
    // Searching for separators as well means a dot in a folder name is not taken. For "a.b/c" the
    // last match is "/", giving empty; for "f.tar.gz" it gives ".gz".
    const std::size_t pos = path.find_last_of(".\\/");
    if (pos == std::string_view::npos || path[pos] != '.') return {};
    return std::string(path.substr(pos));
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t pos = path.find_last_of("\\/");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

static std::string CurrentDir() {
    std::vector<char> buf(4096);
    // On any failure the buffer doubles from 4096; once it is above 1 MiB the result is "/".
    while (!::getcwd(buf.data(), buf.size())) {
        if (buf.size() > (1u << 20)) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string ExpandFileName(std::string_view path) {
    std::string full(path);
    for (char& c : full)
        if (c == '\\') c = '/';
    if (full.empty()) return CurrentDir() + "/";
    if (full[0] == '~' && (full.size() == 1 || full[1] == '/')) {
        const char* home = std::getenv("HOME");
        std::string h = home ? home : "";
        // Dropping HOME's trailing "/" keeps "~/x" from becoming "//x". A lone "~" keeps it.
        if (!h.empty() && h.back() == '/' && full.size() > 1) h.pop_back();
        full = h + full.substr(1);
    }
    if (full.empty() || full[0] != '/') full = CurrentDir() + "/" + full;

    // Resolve ".", ".." and repeated separators.
    std::vector<std::string> parts;
    std::size_t i = 0;
    // i runs one past the end so that the part after the final "/" is read too. For "/a/../b/" the
    // parts end as "b", and out is "/b/".
    while (i <= full.size()) {
        std::size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        const std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts) {
        out += '/';
        out += p;
    }
    if (out.empty()) out = "/";
    if (full.back() == '/' && out != "/") out += '/';
    return out;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

} // namespace common
