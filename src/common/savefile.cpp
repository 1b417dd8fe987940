#include "savefile.h"

#include "errors.h"
#include "hugebuffer.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The file a path names once every link is followed; a link to a file not yet there names
// that file (realpath fails for it). Empty when the links cannot be followed, as in a loop.
std::string FollowLinks(const std::string& path) {
    constexpr int kMaxLinks = 40; // as many as the kernel follows
    std::string name = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        if (links == kMaxLinks) return {};
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t len = ::readlink(name.c_str(), to.data(), to.size());
        if (len < 0 || static_cast<std::size_t>(len) >= to.size()) return {};
        to.resize(static_cast<std::size_t>(len));
        // A relative target starts in the link's folder.
        const std::size_t slash = name.rfind('/');
        if (slash != std::string::npos && (to.empty() || to[0] != '/')) to.insert(0, name, 0, slash + 1);
        name = std::move(to);
    }
}

// The target's folder, held open: the checks, the temporary file, the rename and the sync go
// by names inside it, so only each name's length counts, never the whole path's.
class Folder {
  public:
    explicit Folder(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
        readable_ = fd_ >= 0;
        // A folder this user may write but not read cannot be synced; it is still a place to save.
        if (fd_ < 0 && errno == EACCES) fd_ = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Opened() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Puts the folder's entries on disk. A file system that keeps no sync for folders (EINVAL)
    // has none to wait for.
    bool Sync() const { return !readable_ || ::fsync(fd_) == 0 || errno == EINVAL; }

  private:
    int fd_ = -1;
    bool readable_ = false;
};

// A new file in the folder, named after the target; the umask applies to its mode as to any
// new file. Closed, and removed unless kept, on every way out.
class TempFile {
  public:
    TempFile(const Folder& folder, const std::string& base) : folder_(folder.Fd()) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Cut so that the temporary name stays within the length a name may have.
            name_ = "." + base.substr(0, 200) + "." + std::to_string(::getpid()) + "." +
                    std::to_string(++counter);
            fd_ = ::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        made_ = fd_ >= 0;
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (made_ && !kept_) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Made() const { return made_; }
    int Fd() const { return fd_; }
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }
    // Renames the closed file to `to` in the same folder, which keeps it.
    bool MoveTo(const std::string& to) {
        kept_ = ::renameat(folder_, name_.c_str(), folder_, to.c_str()) == 0;
        return kept_;
    }

  private:
    int folder_;
    std::string name_;
    int fd_ = -1;
    bool made_ = false, kept_ = false;
};

void Save(const std::string& path, const std::vector<std::string>& lines) {
    if (path.empty()) Fail(path);
    // A link is followed: its target is the file replaced or made, the link stays.
    const std::string target = FollowLinks(path);
    if (target.empty()) Fail(path);
    const std::size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // A path ending in "/" names a folder, no file.
    if (base.empty()) Fail(path);
    const Folder folder(slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1));
    if (!folder.Opened()) Fail(path);
    bool replacing = false;
    struct stat st {};
    if (::fstatat(folder.Fd(), base.c_str(), &st, 0) == 0) {
        // A file the user may not write is not replaced behind his back; a folder is no file.
        if (!S_ISREG(st.st_mode) || ::faccessat(folder.Fd(), base.c_str(), W_OK, 0) != 0) Fail(path);
        replacing = true;
    }

    TempFile tmp(folder, base);
    if (!tmp.Made()) Fail(path);

    bool ok = true;
    if (replacing) {
        // The replaced file's owner (where allowed) and mode.
        struct stat mine {};
        if (::fstat(tmp.Fd(), &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) &&
            ::fchown(tmp.Fd(), st.st_uid, st.st_gid) != 0) {
            // Not allowed: the new file belongs to this user.
        }
        ok = ::fchmod(tmp.Fd(), st.st_mode & 07777) == 0;
    }
    if (ok) {
        std::size_t total = 0;
        for (const std::string& l : lines)
            total += l.size() + 1;
        HugeBuffer buf(total);
        char* p = buf.Data();
        for (const std::string& l : lines) {
            if (!l.empty()) std::memcpy(p, l.data(), l.size());
            p += l.size();
            *p++ = '\n';
        }
        ok = WriteAll(tmp.Fd(), buf.Data(), total);
    }
    if (ok) ok = ::fsync(tmp.Fd()) == 0;
    if (!tmp.Close()) ok = false;
    if (ok) ok = tmp.MoveTo(base);
    // The new file is in place, but the rename may not outlive a power cut until the folder is
    // on disk: a sync that fails is told as any other failure.
    if (ok) ok = folder.Sync();
    if (!ok) Fail(path);
}

} // namespace

void SaveLinesToFile(const std::string& path, const std::vector<std::string>& lines) {
    try {
        Save(path, lines);
    } catch (const EFCreateError&) {
        throw;
    } catch (...) {
        // Whatever stopped it (memory, say), the file was not created.
        Fail(path);
    }
}

} // namespace common
