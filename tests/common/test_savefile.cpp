// Saving a file whole or not at all.
#include "../alloc_failure.h"
#include "../full_disk.h"
#include "errors.h"
#include "hugebuffer.h"
#include "savefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class SaveFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dravemon_save_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // The names in the folder: a failed or finished save leaves no temporary file behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void ExpectRefused(const std::string& path, const std::vector<std::string>& lines) {
        try {
            SaveLinesToFile(path, lines);
            ADD_FAILURE() << "saved " << path;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + path + "\"");
        }
    }
    fs::path dir;
};


} // namespace

TEST_F(SaveFile, WritesLfAfterEveryLineAndReplacesKeepingTheMode) {
    const fs::path f = dir / "out.csv";
    SaveLinesToFile(f.string(), {"x", "", "y z"});
    EXPECT_EQ(Read(f), "x\n\ny z\n");
    const mode_t mask = ::umask(022);
    SaveLinesToFile((dir / "new.txt").string(), {});
    ::umask(mask);
    EXPECT_EQ(Read(dir / "new.txt"), "");
    EXPECT_EQ(fs::status(dir / "new.txt").permissions(), fs::perms(0644));

    fs::permissions(f, fs::perms(0640));
    SaveLinesToFile(f.string(), {"again"});
    EXPECT_EQ(Read(f), "again\n");
    EXPECT_EQ(fs::status(f).permissions(), fs::perms(0640));
    EXPECT_EQ(Names(), (std::vector<std::string>{"new.txt", "out.csv"}));
    if (::geteuid() == 0) { // only the superuser saves another user's file
        ASSERT_EQ(::chown(f.c_str(), 1234, 1235), 0);
        SaveLinesToFile(f.string(), {"theirs"});
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 1235u);
    }

    // A link keeps pointing at the file it names, which gets the new text.
    fs::create_symlink(f, dir / "link.csv");
    SaveLinesToFile((dir / "link.csv").string(), {"via link"});
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(Read(f), "via link\n");
}

TEST_F(SaveFile, EveryFailureKeepsTheOldFile) {
    const fs::path old = dir / "ROC0.csv";
    Write(old, "old bytes\n");
    fs::create_directories(dir / "sub");
    // The error names the path as given; nothing else appears in the folder.
    ExpectRefused((dir / "missing" / "ROC0.csv").string(), {"x"});
    ExpectRefused((dir / "sub").string(), {"x"});
    ExpectRefused("", {"x"});
    if (::geteuid() != 0) { // the owner of every file may write them all
        fs::permissions(old, fs::perms(0444));
        ExpectRefused(old.string(), {"x"});
        fs::permissions(old, fs::perms(0644));
        fs::permissions(dir, fs::perms(0555));
        ExpectRefused(old.string(), {"x"});
        ExpectRefused((dir / "new.csv").string(), {"x"});
        fs::permissions(dir, fs::perms(0755));
    }
    EXPECT_EQ(Read(old), "old bytes\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"ROC0.csv", "sub"}));
}

// Many small lines over a limit that lets the first bytes through: the old file stays whole.
TEST_F(SaveFile, AFullDiskKeepsTheOldFile) {
    const fs::path f = dir / "Vote.txt";
    Write(f, "#SDF a.sdf\n");
    std::vector<std::string> lines(200, "123 1 0 0.75");
    {
        FullDisk full(1000);
        ExpectRefused(f.string(), lines);
        // Nothing larger than the limit, nothing at all when the limit is 0.
        FullDisk none(0);
        ExpectRefused(f.string(), {"x"});
    }
    EXPECT_EQ(Read(f), "#SDF a.sdf\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Vote.txt"}));
    {
        FullDisk room(1 << 20);
        SaveLinesToFile(f.string(), lines);
    }
    EXPECT_EQ(fs::file_size(f), 200u * 13u);
}

namespace {

std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

} // namespace

// Memory running out while the lines are gathered: the create-file error, the old file as it
// was, no temporary file and no descriptor left behind.
TEST_F(SaveFile, OutOfMemoryKeepsTheOldFile) {
    const fs::path f = dir / "ROC1.csv";
    Write(f, "old\n");
    const std::size_t open = OpenDescriptors();
    {
        const ScopedAllocationFailure failing(1);
        ExpectRefused(f.string(), {"a;b", "c;d"});
    }
    EXPECT_EQ(OpenDescriptors(), open);
    EXPECT_EQ(Read(f), "old\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"ROC1.csv"}));
}

// A link to a file not yet there makes that file and stays a link: relative targets start in
// the link's folder, and a chain is followed to its end. A loop of links is refused.
TEST_F(SaveFile, ALinkToAFileNotYetThereMakesIt) {
    fs::create_directories(dir / "sub");
    struct Case {
        std::vector<std::pair<std::string, std::string>> links; // link, what it points to
        std::string saved, made;
    };
    const std::string abs = (dir / "abs.txt").string();
    const std::vector<Case> cases = {
        {{{"rel.lnk", "rel.txt"}}, "rel.lnk", "rel.txt"},
        {{{"sub/up.lnk", "../up.txt"}}, "sub/up.lnk", "up.txt"},
        {{{"abs.lnk", abs}}, "abs.lnk", "abs.txt"},
        {{{"a.lnk", "sub/b.lnk"}, {"sub/b.lnk", "chain.txt"}}, "a.lnk", "sub/chain.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, dir / link);
        SaveLinesToFile((dir / c.saved).string(), {"new"});
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_FALSE(fs::is_symlink(dir / c.made));
        EXPECT_EQ(Read(dir / c.made), "new\n");
    }
    fs::create_symlink("loop2.lnk", dir / "loop1.lnk");
    fs::create_symlink("loop1.lnk", dir / "loop2.lnk");
    ExpectRefused((dir / "loop1.lnk").string(), {"x"});
    EXPECT_TRUE(fs::is_symlink(dir / "loop1.lnk"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.lnk", "abs.lnk", "abs.txt", "loop1.lnk", "loop2.lnk",
                                                 "rel.lnk", "rel.txt", "sub", "up.txt"}));
}

namespace {

// Sees every folder this program syncs while it lives, and answers with the error its sync
// should fail with (0: synced as usual), as a failing disk would.
class FolderSyncSpy {
  public:
    explicit FolderSyncSpy(std::function<int(const struct stat&)> onSync) : onSync_(std::move(onSync)) {
        current = this;
    }
    ~FolderSyncSpy() { current = nullptr; }
    FolderSyncSpy(const FolderSyncSpy&) = delete;
    FolderSyncSpy& operator=(const FolderSyncSpy&) = delete;

    static inline FolderSyncSpy* current = nullptr;
    int OnSync(const struct stat& folder) const { return onSync_(folder); }

  private:
    std::function<int(const struct stat&)> onSync_;
};

} // namespace

// Every fsync of this test program comes here before the C library's.
extern "C" int fsync(int fd) {
    struct stat st {};
    if (FolderSyncSpy::current && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        if (const int error = FolderSyncSpy::current->OnSync(st); error != 0) {
            errno = error;
            return -1;
        }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

// The rename lasts through a power cut only once the folder is synced after it. A folder
// whose sync fails gives the create-file error, though the new file is in place by then; a
// file system that cannot sync a folder at all (EINVAL) does not stop the save.
TEST_F(SaveFile, TheFolderIsSyncedAfterTheRename) {
    const fs::path f = dir / "Vote.txt";
    Write(f, "old\n");
    struct stat folder {};
    ASSERT_EQ(::stat(dir.c_str(), &folder), 0);
    std::vector<std::string> atSync; // the file as it was at each sync of its folder
    int error = 0;
    const FolderSyncSpy spy([&](const struct stat& st) {
        if (st.st_dev == folder.st_dev && st.st_ino == folder.st_ino) atSync.push_back(Read(f));
        return error;
    });
    SaveLinesToFile(f.string(), {"new"});
    EXPECT_EQ(atSync, (std::vector<std::string>{"new\n"}));
    error = EIO;
    ExpectRefused(f.string(), {"newer"});
    EXPECT_EQ(Read(f), "newer\n");
    error = EINVAL;
    SaveLinesToFile(f.string(), {"last"});
    EXPECT_EQ(Read(f), "last\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Vote.txt"}));
    if (::geteuid() != 0) { // the superuser reads every folder
        // A folder this user may write but not read cannot be synced by him: saved all the same.
        atSync.clear();
        error = 0;
        fs::permissions(dir, fs::perms(0333));
        SaveLinesToFile(f.string(), {"blind"});
        fs::permissions(dir, fs::perms(0755));
        EXPECT_EQ(Read(f), "blind\n");
        EXPECT_EQ(atSync, std::vector<std::string>{});
    }
}

// Only the names count, not the path: a path just under the system's limit is saved whole,
// though a temporary file's path beside it would be longer than the limit.
TEST_F(SaveFile, APathJustUnderTheLengthLimitIsSaved) {
    // Folders of 200-character names down to a path of kLength characters, each made inside
    // the one before by its name alone.
    constexpr std::size_t kLength = PATH_MAX - 6, kFileName = 40;
    std::string path = dir.string();
    std::size_t room = kLength - path.size() - (1 + kFileName); // for "/" and a name per folder
    ASSERT_GT(room, 1u);
    int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (char c = 'a'; room > 0; ++c) {
        // Never a last room of one character: a name needs one besides its "/".
        std::size_t n = std::min<std::size_t>(200, room - 1);
        if (room - (n + 1) == 1) --n;
        const std::string name(n, c);
        room -= n + 1;
        path += "/" + name;
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0) << path.size();
        const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = inner;
        ASSERT_GE(folder, 0);
    }
    ::close(folder);
    const std::string deepest = path;
    path += "/" + std::string(kFileName, 'f');
    ASSERT_EQ(path.size(), kLength);

    const std::vector<std::string> lines(300, std::string(70, 'x') + ";0.5");
    SaveLinesToFile(path, lines);
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    EXPECT_EQ(Read(path), text);
    // Replaced, keeping its mode.
    fs::permissions(path, fs::perms(0600));
    SaveLinesToFile(path, {"a;b", "c;d"});
    EXPECT_EQ(Read(path), "a;b\nc;d\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(deepest))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{std::string(kFileName, 'f')});
}
