#include "errors.h"
#include "filepaths.h"
#include "savefile.h"
#include "stringlist.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace common;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    TextLines t(text);
    std::vector<std::string> out;
    for (int64_t i = 0; i < t.Count(); ++i) out.emplace_back(t.Line(i));
    return out;
}

using Lines = std::vector<std::string>;

TEST(TextLines, LineEnds) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\n", {"a"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"\r\r", {"", ""}},
        {"x\r\n\r\ny", {"x", "", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LinesOf(c.text), c.lines);
    }
}

TEST(TextLines, ErrorsAndFiles) {
    TextLines t("a\nb");
    EXPECT_EQ(t.Line(1), "b");
    try {
        t.Line(2);
        ADD_FAILURE();
    } catch (const EStringListError& e) {
        EXPECT_STREQ(e.what(), "List index (2) out of bounds");
    }
    EXPECT_THROW(t.Line(-1), EStringListError);

    try {
        t.LoadFromFile("/nonexistent/x.txt");
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), "Unable to open file \"/nonexistent/x.txt\"");
    }
    // A folder exists and reads as a file without lines.
    t.LoadFromFile(fs::temp_directory_path().string());
    EXPECT_EQ(t.Count(), 0);
}

TEST(TextLines, SaveWritesLfAfterEveryLine) {
    const fs::path dir = fs::temp_directory_path() / ("dravemon_text_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "out.txt").string();
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    SaveLinesToFile(file, {"x", "y"});
    EXPECT_EQ(read(), "x\ny\n");
    TStringList list;
    list.SaveToFile(file);
    EXPECT_EQ(read(), "");
    list.LoadFromFile((dir / "out.txt").string());
    EXPECT_EQ(list.Count(), 0);

    try {
        SaveLinesToFile((dir / "missing" / "f.txt").string(), {"x"});
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + (dir / "missing" / "f.txt").string() + "\"");
    }
    fs::remove_all(dir);
}

TEST(Fields, Splitting) {
    const struct {
        std::string line;
        char delimiter;
        Lines fields;
    } cases[] = {
        {"12  0 1\t0.5 ", ' ', {"12", "0", "1", "0.5"}},
        {"  ", ' ', {}},
        {"", ',', {}},
        {" \t ", ':', {}},
        {"#SDF \"my dir/a b.sdf\"", ' ', {"#SDF", "my dir/a b.sdf"}},
        {"1,2:b,2:b,,0.9", ',', {"1", "2:b", "2:b", "", "0.9"}},
        {"1,2:a,1:a,,", ',', {"1", "2:a", "1:a", "", ""}},
        {"a,", ',', {"a", ""}},
        {",a", ',', {"", "a"}},
        {"a, ,b", ',', {"a", "", "b"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a b,c", ',', {"a", "b", "c"}},
        {"2:active", ':', {"2", "active"}},
        {"\"say \"\"hi\"\"\" x", ' ', {"say \"hi\"", "x"}},
        {"a \"open quote to the end", ' ', {"a", "open quote to the end"}},
        {"\"q\"rest", ' ', {"q", "rest"}},
    };
    std::vector<std::string> out{"stale", "values", "here", "and", "more", "than", "needed"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitFields(c.line, c.delimiter, out), c.fields.size());
        EXPECT_EQ(out, c.fields);
    }
    TStringList list;
    list.Delimiter = ',';
    list.SetDelimitedText("a,b");
    EXPECT_EQ(list.Strings(1), "b");
    EXPECT_THROW(list.Strings(2), EStringListError);
}

TEST(Fields, Trim) {
    EXPECT_EQ(Trim(" \t\r a b \n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
}

TEST(Paths, PartsAndExpansion) {
    EXPECT_EQ(ExtractFileExt("/a/b.TXT"), ".TXT");
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(ExtractFileExt("c:\\x.y\\z"), "");
    EXPECT_EQ(ExtractFileExt("noext"), "");
    EXPECT_EQ(ExtractFilePath("/a/b/c.sdf"), "/a/b/");
    EXPECT_EQ(ExtractFilePath("c.sdf"), "");
    EXPECT_EQ(ExtractFilePath("d\\c.sdf"), "d\\");

    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(ExpandFileName(""), cwd + "/");
    EXPECT_EQ(ExpandFileName("a\\b.sdf"), cwd + "/a/b.sdf");
    EXPECT_EQ(ExpandFileName("."), cwd);
    EXPECT_EQ(ExpandFileName("x/../y.sdf"), cwd + "/y.sdf");
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
    EXPECT_EQ(ExpandFileName("/.."), "/");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(ExpandFileName("~/m.sdf"), ExpandFileName(std::string(home) + "/m.sdf"));
    }

    EXPECT_TRUE(FileExists(cwd));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("/nonexistent/file"));
}

} // namespace
