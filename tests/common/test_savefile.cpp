// Saving a file whole or not at all.
#include "../alloc_failure.h"
#include "../full_disk.h"
#include "errors.h"
#include "hugebuffer.h"
#include "savefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
