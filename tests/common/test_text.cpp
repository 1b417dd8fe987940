/*
 * Tests for TextLines, the line-marking kernels, HugeBuffer and HugeArray, saving, field
 * splitting, Trim and the path helpers. TextLines splits its text into lines on CR, LF or CRLF. A
 * list made by NotingLinesWith also records which lines hold a given text, and NextHolding finds
 * those lines. Most line tests check a TextLines against ReferenceLines, a byte-by-byte splitter,
 * by reading its lines forwards, backwards, in a scattered order and through NextHolding. Tests
 * whose bodies sit in OnBothPaths run those bodies through OnBothPaths, and file tests make their
 * own folder under the temporary directory and remove it afterwards.
 */
#include "../alloc_failure.h"
#include "../both_paths.h"
#include "../fifo_watchdog.h"
#include "errors.h"
#include "filepaths.h"
#include "hugebuffer.h"
#include "lines_kernels.h"
#include "savefile.h"
#include "stringlist.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace common;
namespace fs = std::filesystem;

namespace {

// Returns a fresh list each call, filled by Assign, so tests never share state through it.
TextLines Of(const std::string& text) {
    TextLines t;
    t.Assign(text);
    return t;
}

// Copies each line out with Line(i), so a whole result can be compared with EXPECT_EQ against a
// vector.
std::vector<std::string> LinesOf(const std::string& text) {
    const TextLines t = Of(text);
    std::vector<std::string> out;
    for (int64_t i = 0; i < t.Count(); ++i) out.emplace_back(t.Line(i));
    return out;
}

using Lines = std::vector<std::string>;

// CR, LF and CRLF each end one line, but "\n\r" is two ends (LF, then CR), so "a\n\rb" has an
// empty middle line. A final line end adds no empty line, and text after the last end still makes
// a line.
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

// An index outside 0..Count()-1, either 2 or -1 here, throws EStringListError with the index in
// its message. A missing file throws EFOpenError naming the path as given.
TEST(TextLines, ErrorsAndFiles) {
    TextLines t = Of("a\nb");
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

// The lines as the rules give them, byte by byte: the reference for the splitter.
Lines ReferenceLines(const std::string& text) {
    Lines out;
    std::string line;
    // Marks bytes read since the last line end, so the end of the text adds a last line only when
    // some are pending: "a\n" gives one line, "a" gives one too.
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            open = true;
            continue;
        }
        out.push_back(line);
        line.clear();
        open = false;
        // A CR directly followed by LF is one end, so the LF is skipped. Only CR then LF pairs up,
        // so "\n\r" stays two ends.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    if (open) out.push_back(line);
    return out;
}

// Short lines thick with CR, LF and "$", with a long line now and then.
std::string DenseText(std::mt19937& rng, std::size_t size) {
    std::string t;
    while (t.size() < size) {
        // With r in 0..99, 2% of steps add a run of 70 to 269 'x', and the rest add 'a' (38%), '$'
        // (25%), CR (18%) or LF (17%).
        const unsigned r = rng() % 100;
        if (r < 2)
            t.append(70 + rng() % 200, 'x');
        else
            t += r < 40 ? 'a' : r < 65 ? '$' : r < 83 ? '\r' : '\n';
    }
    // Cuts an overshooting run, so the text is exactly size bytes; size 0 gives an empty text.
    t.resize(size);
    return t;
}

// Every line read in order, backwards and in a scattered order, and the lines holding "$$$$".
void ExpectLines(const TextLines& t, const std::string& text, const std::string& what) {
    SCOPED_TRACE(what);
    const Lines ref = ReferenceLines(text);
    ASSERT_EQ(t.Count(), static_cast<int64_t>(ref.size()));
    for (std::size_t i = 0; i < ref.size(); ++i)
        ASSERT_EQ(t.LineAt(static_cast<int64_t>(i)), ref[i]) << "line " << i;
    for (std::size_t i = ref.size(); i-- > 0;)
        ASSERT_EQ(t.Line(static_cast<int64_t>(i)), ref[i]) << "line " << i;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        // Multiplying by 7919 modulo the count scatters the order of reads. It need not reach
        // every index, and the forward and backward passes already read them all.
        const std::size_t i = k * 7919 % ref.size();
        ASSERT_EQ(t.LineAt(static_cast<int64_t>(i)), ref[i]) << "line " << i;
    }
    std::vector<int64_t> holding, expected;
    // NextHolding(from, s) gives the first line at or after from that holds s, or Count() when
    // none does, which ends the loop.
    for (int64_t i = t.NextHolding(0, "$$$$"); i < t.Count(); i = t.NextHolding(i + 1, "$$$$"))
        holding.push_back(i);
    for (std::size_t i = 0; i < ref.size(); ++i)
        if (ref[i].find("$$$$") != std::string::npos) expected.push_back(static_cast<int64_t>(i));
    EXPECT_EQ(holding, expected);
}

TEST(TextLines, SplitsAnyMixOfLineEndsAsTheRulesSay) {
    OnBothPaths([&] {
        std::mt19937 rng(7);
        for (int round = 0; round < 300; ++round) {
            const std::string text = DenseText(rng, rng() % 400);
            ExpectLines(Of(text), text, "plain, round " + std::to_string(round));
            // The noting list is checked on the same text as the plain one, so the marks it keeps
            // while assigning must give the same lines and the same NextHolding answers.
            TextLines noting = TextLines::NotingLinesWith("$$$$");
            noting.Assign(text);
            ExpectLines(noting, text, "noting, round " + std::to_string(round));
        }
        // Only LF ends lines here: the lines are found another way.
        std::string lf = DenseText(rng, 5000);
        // Replacing every CR with 'b' leaves LF as the only line end.
        std::replace(lf.begin(), lf.end(), '\r', 'b');
        ExpectLines(Of(lf), lf, "LF only");
    });
}

// Each instruction set's line marks are the plain kernel's, for every byte value and for a
// noted byte of any value.
TEST(LineMarks, EveryKernelMarksAsThePlainOne) {
    std::mt19937 rng(3);
    std::string bytes(64 * 70, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i < 256 ? i : i % 3 == 0 ? "\r\n$\0"[rng() % 4] : rng());
    std::vector<std::pair<const char*, lines::MarkFn>> kernels;
#if defined(__x86_64__)
    kernels.emplace_back("SSE2", lines::MarkSse2);
    if (WideInstructions()) kernels.emplace_back("AVX2", lines::MarkAvx2);
#endif
    // 64 * 70 bytes make 70 blocks, and each Marks holds 64-bit masks for LF, CR and the noted
    // byte, plus the block's LF count.
    const std::size_t blocks = bytes.size() / 64;
    // The noted byte also takes NUL, LF and 0xff, so it is tested where it is also a line end and
    // at the top byte value.
    for (const char noted : {'$', '\0', '\n', '\xff'}) {
        std::vector<lines::Marks> plain(blocks), wide(blocks);
        lines::MarkPlain(bytes.data(), blocks, noted, plain.data());
        // Bit k of a mask stands for byte k of its block. This checks the plain kernel itself on
        // block 0's LF bits and block 1's noted bits.
        for (std::size_t k = 0; k < 64; ++k) {
            EXPECT_EQ(plain[0].lf >> k & 1, bytes[k] == '\n' ? 1u : 0u);
            EXPECT_EQ(plain[1].noted >> k & 1, bytes[64 + k] == noted ? 1u : 0u);
        }
        for (std::size_t b = 0; b < blocks; ++b)
            ASSERT_EQ(plain[b].lfCount, static_cast<uint64_t>(std::popcount(plain[b].lf)));
        for (const auto& [name, mark] : kernels) {
            SCOPED_TRACE(name);
            mark(bytes.data(), blocks, noted, wide.data());
            for (std::size_t b = 0; b < blocks; ++b) {
                ASSERT_EQ(wide[b].lf, plain[b].lf) << b;
                ASSERT_EQ(wide[b].cr, plain[b].cr) << b;
                ASSERT_EQ(wide[b].noted, plain[b].noted) << b;
                ASSERT_EQ(wide[b].lfCount, plain[b].lfCount) << b;
            }
        }
    }
    // The last bytes of a text are marked in a zeroed copy: its zeros are no text.
    OnBothPaths([&] {
        const std::string text("a\nb\0\0\nc", 8);
        TextLines t = TextLines::NotingLinesWith(std::string("\0\0\0", 3));
        t.Assign(text);
        EXPECT_EQ(t.NextHolding(0, std::string("\0\0\0", 3)), 3);
        t.Assign(text + std::string("\0\0\0", 3));
        EXPECT_EQ(t.NextHolding(0, std::string("\0\0\0", 3)), 2);
    });
}

// Files are read and split in pieces: line ends and separators that straddle a piece's end,
// at every offset.
TEST(TextLines, FilesReadInPiecesGiveTheSameLines) {
    OnBothPaths([&] {
        const fs::path dir = fs::temp_directory_path() / ("dravemon_pieces_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string file = (dir / "big.sdf").string();
        std::mt19937 rng(11);
        // A piece of 512 KiB, the size of the first read.
        const std::size_t piece = std::size_t{1} << 19; // the first read's size
        std::string core = DenseText(rng, piece + 3000);
        // Around the piece's end the bytes repeat "$$$$\r\n", and shifts 0 to 5 move that pattern
        // one byte at a time. Every part of a separator or a CRLF thus meets the boundary.
        for (std::size_t i = piece - 24; i < piece + 24; ++i)
            core[i] = "$$$$\r\n"[i % 6];
        TextLines plain;
        TextLines noting = TextLines::NotingLinesWith("$$$$");
        for (std::size_t shift = 0; shift < 6; ++shift) {
            const std::string text = std::string(shift, 'x') + core;
            {
                std::ofstream out(file, std::ios::binary);
                out << text;
            }
            plain.LoadFromFile(file);
            ExpectLines(plain, text, "plain, shift " + std::to_string(shift));
            noting.LoadFromFile(file);
            ExpectLines(noting, text, "noting, shift " + std::to_string(shift));
        }
        // The text of a copy is its own.
        TextLines copy = noting;
        noting.Assign("other");
        EXPECT_EQ(copy.Count(), static_cast<int64_t>(ReferenceLines(std::string(5, 'x') + core).size()));
        EXPECT_EQ(noting.Line(0), "other");
        fs::remove_all(dir);
    });
}

TEST(TextLines, RefusedFilesKeepTheLinesHeld) {
    const fs::path dir = fs::temp_directory_path() / ("dravemon_refused_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Two held lines that every refused load below must leave in place.
    TextLines t = Of("kept\r\nlines");
    // 4 GiB, all a hole: refused before a byte is read.
    const std::string huge = (dir / "huge.sdf").string();
    {
        std::ofstream out(huge, std::ios::binary);
    }
    // A file of 2^32 bytes, made only by setting its size.
    fs::resize_file(huge, uint64_t{1} << 32);
    // Only regular files are read: a FIFO with no writer, a device, a link to one, at once.
    const std::string fifo = (dir / "pipe.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = (dir / "device.sdf").string();
    fs::create_symlink("/dev/null", device);
    for (const std::string& path : {(dir / "missing.txt").string(), huge, fifo, device, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        // The watchdog watches the FIFO during each load. Stop() returning true fails the check
        // with "waited for a writer".
        FifoWatchdog watchdog(fifo);
        try {
            t.LoadFromFile(path);
            ADD_FAILURE();
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path + "\"");
        }
        EXPECT_FALSE(watchdog.Stop()) << "waited for a writer";
        EXPECT_EQ(t.Count(), 2);
        EXPECT_EQ(t.Line(1), "lines");
    }
    // A folder is opened, so the lines go.
    t.LoadFromFile(dir.string());
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.NextHolding(0, "x"), 0);
    fs::remove_all(dir);
}

// A terminal named as a file is refused as any device is, and opening it never makes it the
// controlling terminal of a session that has none (a program started without one).
TEST(TextLines, ATerminalIsRefusedWithoutBecomingTheControllingOne) {
    // O_NOCTTY keeps the master from becoming this process's controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) GTEST_SKIP() << "no pseudo-terminals here";
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const char* const name = ::ptsname(master);
    ASSERT_NE(name, nullptr);
    const std::string terminal = name;
    // The child leads a session of its own without a terminal: the one place where an open
    // can give it one.
    const char* const outcomes[] = {"refused", "no session of its own", "read", "another error",
                                    "became the controlling terminal"};
    // The fork keeps setsid and any terminal the load might take away from the test process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setsid fails when the process already leads a process group, and exit code 1 reports
        // that.
        if (::setsid() < 0) ::_exit(1);
        int outcome = 0;
        try {
            TextLines t;
            t.LoadFromFile(terminal);
            outcome = 2;
        } catch (const EFOpenError& e) {
            if (std::string(e.what()) != "Unable to open file \"" + terminal + "\"") outcome = 3;
        } catch (...) {
            outcome = 3;
        }
        // Without a controlling terminal, opening /dev/tty fails with ENXIO. A success or any
        // other error counts as outcome 4.
        if (outcome == 0 && (::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC) >= 0 || errno != ENXIO))
            outcome = 4;
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    const int outcome = WEXITSTATUS(status);
    // The exit code indexes outcomes, so it is bounded before use.
    ASSERT_LT(outcome, 5);
    EXPECT_EQ(outcome, 0) << terminal << ": " << outcomes[outcome];
}

// A moved-from list holds no lines, not counts without a buffer.
TEST(TextLines, MovedFromIsEmpty) {
    TextLines a = TextLines::NotingLinesWith("$$$$");
    a.Assign("x\n$$$$\ny");
    TextLines b(std::move(a));
    TextLines c = Of("p\nq");
    c = std::move(b);
    // Both a, moved by construction, and b, moved by assignment, must act as empty lists and take
    // a new text.
    for (TextLines* moved : {&a, &b}) {
        EXPECT_EQ(moved->Count(), 0);
        EXPECT_EQ(moved->Buffer(), "");
        EXPECT_THROW(moved->Line(0), EStringListError);
        EXPECT_EQ(moved->NextHolding(0, "$$$$"), 0);
        moved->Assign("again");
        EXPECT_EQ(moved->Line(0), "again");
    }
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Line(2), "y");
    EXPECT_EQ(c.NextHolding(0, "$$$$"), 1);
}

// A copy that runs out of memory at any of its allocations leaves the target as it was: its
// lines, the text it notes and the marks of the lines holding it.
TEST(TextLines, AFailedCopyKeepsTheTarget) {
    TextLines source = TextLines::NotingLinesWith("##");
    source.Assign("##\nx\ny ##");
    // Failing allocation 1, then 2 and so on reaches every allocation of the copy in turn, until
    // one attempt goes through. Twenty attempts are the limit.
    for (std::size_t failing = 1;; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        ASSERT_LT(failing, 20u) << "the copy never got through";
        TextLines t = TextLines::NotingLinesWith("$$$$");
        t.Assign("a\n$$$$\nb");
        bool failed = false;
        {
            const ScopedAllocationFailure armed(failing);
            try {
                t = source;
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        }
        if (!failed) {
            EXPECT_EQ(t.Buffer(), source.Buffer());
            EXPECT_EQ(t.NextHolding(1, "##"), 2);
            break;
        }
        EXPECT_EQ(t.Buffer(), "a\n$$$$\nb");
        ASSERT_EQ(t.Count(), 3);
        EXPECT_EQ(t.Line(1), "$$$$");
        EXPECT_EQ(t.NextHolding(0, "$$$$"), 1);
        // A search from 2 returns 3, the count: no later line holds "$$$$".
        EXPECT_EQ(t.NextHolding(2, "$$$$"), 3);
        // After the failed copy the target holds no line with "##", so the search returns the
        // count, 3.
        EXPECT_EQ(t.NextHolding(0, "##"), 3);
    }
}

TEST(HugeBuffer, GrowsKeepingItsContent) {
    HugeArray<uint32_t> a;
    // Three million pushes make the array grow many times, and the loop below checks every 997th
    // value survived.
    for (uint32_t v = 0; v < 3'000'000; ++v)
        a.PushBack(v * 3);
    ASSERT_EQ(a.Count(), 3'000'000u);
    for (uint32_t v = 0; v < 3'000'000; v += 997)
        ASSERT_EQ(a[v], v * 3);
    // New elements added by Resize read as zero.
    a.Resize(3'000'010);
    EXPECT_EQ(a[3'000'009], 0u);
    EXPECT_EQ(a[2'999'999], 2'999'999u * 3);

    // A 5 MiB request comes back as 6 MiB, starting on a kHugePage boundary. Growing to 7 MiB
    // gives 8 MiB and keeps the first byte.
    HugeBuffer big(5 << 20);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big.Data()) % HugeBuffer::kHugePage, 0u);
    EXPECT_EQ(big.Size(), std::size_t{6} << 20);
    big.Data()[0] = 'a';
    big.Grow(std::size_t{7} << 20, 1);
    EXPECT_EQ(big.Data()[0], 'a');
    HugeBuffer moved = std::move(big);
    // A moved-from buffer holds no data pointer.
    EXPECT_EQ(big.Data(), nullptr);
    EXPECT_EQ(moved.Size(), std::size_t{8} << 20);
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
    // An empty list saves an empty file, and loading it back gives no lines.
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
    // Spaces and tabs separate fields whatever the delimiter, and blanks beside a delimiter
    // vanish. Fields between delimiters, or at the ends, stay even when empty. Quotes group text,
    // a doubled quote inside them gives one quote, and an unclosed quote runs to the line's end.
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
    // Stale entries show that SplitFields replaces the vector's contents rather than adding to
    // them.
    std::vector<std::string> out{"stale", "values", "here", "and", "more", "than", "needed"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitFields(c.line, c.delimiter, out), c.fields.size());
        EXPECT_EQ(out, c.fields);
        // A limit keeps the first fields as they are without it.
        for (std::size_t most = 0; most <= c.fields.size() + 1; ++most) {
            const std::size_t kept = std::min(most, c.fields.size());
            EXPECT_EQ(SplitFields(c.line, c.delimiter, out, most), kept);
            EXPECT_EQ(out, Lines(c.fields.begin(), c.fields.begin() + static_cast<std::ptrdiff_t>(kept)));
        }
        // One at a time, the same fields.
        FieldCursor cursor(c.line, c.delimiter);
        Lines one;
        for (std::string_view f; cursor.Next(f);)
            one.emplace_back(f);
        EXPECT_EQ(one, c.fields);
        std::string_view f;
        EXPECT_FALSE(cursor.Next(f));
    }
    // A line of millions of fields: only the fields asked for are stored.
    std::string many(std::size_t{8} << 20, ',');
    many[0] = '"';
    many[2] = '"';
    std::vector<std::string> few;
    EXPECT_EQ(SplitFields(many, ',', few, 3), 3u);
    EXPECT_EQ(few, (Lines{",", "", ""}));
    // A capacity of at most 4 shows the millions of further fields were never stored.
    EXPECT_LE(few.capacity(), 4u);
    TStringList list;
    list.Delimiter = ',';
    list.SetDelimitedText("a,b");
    EXPECT_EQ(list.Strings(1), "b");
    EXPECT_THROW(list.Strings(2), EStringListError);
}

TEST(Fields, Trim) {
    // Trim strips spaces, tabs, CR, LF and NULs from both ends and keeps inner blanks.
    EXPECT_EQ(Trim(" \t\r a b \n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
}

TEST(Paths, PartsAndExpansion) {
    // Only the last path component is searched, after either '/' or '\\', so a dot in a folder
    // name gives no extension.
    EXPECT_EQ(ExtractFileExt("/a/b.TXT"), ".TXT");
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(ExtractFileExt("c:\\x.y\\z"), "");
    EXPECT_EQ(ExtractFileExt("noext"), "");
    // The folder part keeps its closing separator, and a bare name has none.
    EXPECT_EQ(ExtractFilePath("/a/b/c.sdf"), "/a/b/");
    EXPECT_EQ(ExtractFilePath("c.sdf"), "");
    EXPECT_EQ(ExtractFilePath("d\\c.sdf"), "d\\");

    const std::string cwd = fs::current_path().string();
    // Relative names start at the current folder, and backslashes become '/'. "." and ".." are
    // resolved, and ".." at the root stays "/".
    EXPECT_EQ(ExpandFileName(""), cwd + "/");
    EXPECT_EQ(ExpandFileName("a\\b.sdf"), cwd + "/a/b.sdf");
    EXPECT_EQ(ExpandFileName("."), cwd);
    EXPECT_EQ(ExpandFileName("x/../y.sdf"), cwd + "/y.sdf");
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
    EXPECT_EQ(ExpandFileName("/.."), "/");
    // The "~" expansion is checked only when HOME is set.
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(ExpandFileName("~/m.sdf"), ExpandFileName(std::string(home) + "/m.sdf"));
    }

    // A folder counts as existing, and the empty name does not.
    EXPECT_TRUE(FileExists(cwd));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("/nonexistent/file"));
}

} // namespace
