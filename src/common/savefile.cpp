#include "savefile.h"

#include "errors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

[[noreturn]] void Fail(const std::string& path) {
    throw EFCreateError(CreateFileMessage(path));
}

bool WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// A new file beside the target, named after it; the umask applies to its mode as to any new file.
int CreateTemp(const std::string& dir, const std::string& base, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Cut so that the temporary name stays within the length a name may have.
        name = dir + "." + base.substr(0, 200) + "." + std::to_string(::getpid()) + "." +
               std::to_string(++counter);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

void SaveLinesToFile(const std::string& path, const std::vector<std::string>& lines) {
    if (path.empty()) Fail(path);
    // A link is followed: its target is the file replaced, the link stays.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    bool replacing = false;
    if (::stat(target.c_str(), &st) == 0) {
        // A file the user may not write is not replaced behind his back; a folder is no file.
        if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) Fail(path);
        replacing = true;
    }

    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmp;
    const int fd = CreateTemp(dir, base, tmp);
    if (fd < 0) Fail(path);

    bool ok = true;
    if (replacing) {
        // The replaced file's owner (where allowed) and mode.
        struct stat mine {};
        if (::fstat(fd, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed: the new file belongs to this user.
        }
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    if (ok) {
        std::string buf;
        std::size_t total = 0;
        for (const std::string& l : lines)
            total += l.size() + 1;
        buf.reserve(total);
        for (const std::string& l : lines) {
            buf += l;
            buf += '\n';
        }
        ok = WriteAll(fd, buf.data(), buf.size());
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        Fail(path);
    }
}

} // namespace common
