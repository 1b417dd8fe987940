// DRAVEMON_PLAIN_PATHS runs the readers on the plain kernels alone, as a processor other than
// x86-64 runs them; without it every dispatch takes the widest kernel the processor has.
#include "../plain_paths.h"
#include "cpu.h"
#include "lines_kernels.h"
#include "txtline_kernels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using common::Kernels;
namespace lines = common::lines;
namespace txt = results::txt;

// What every dispatch chooses.
struct Chosen {
    lines::MarkFn mark;
    txt::ClassifyFn classify;
    txt::NumberBytesFn number;
    txt::DecimalsFn decimals;
};

Chosen Dispatched() {
    return {lines::Marker(), txt::Classifier(), txt::NumberClassifier(), txt::DecimalConverter()};
}

void ExpectChosen(const Chosen& expected) {
    const Chosen now = Dispatched();
    EXPECT_EQ(now.mark, expected.mark);
    EXPECT_EQ(now.classify, expected.classify);
    EXPECT_EQ(now.number, expected.number);
    EXPECT_EQ(now.decimals, expected.decimals);
}

// The variable and the kernels in use are put back as they were.
class PlainPaths : public testing::Test {
  protected:
    static constexpr const char* kVariable = "DRAVEMON_PLAIN_PATHS";

    void TearDown() override {
        if (saved_)
            setenv(kVariable, saved_->c_str(), 1);
        else
            unsetenv(kVariable);
        common::UseKernels(before_);
    }

  private:
    static std::optional<std::string> Saved() {
        const char* v = std::getenv(kVariable);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    const std::optional<std::string> saved_ = Saved();
    const Kernels before_ = common::KernelsInUse();
};

TEST_F(PlainPaths, TheSwitchMakesEveryDispatchChooseThePlainKernel) {
    const Chosen plain{lines::MarkPlain, txt::ClassifyPlain, txt::NumberBytesPlain, txt::DecimalsPlain};
    Chosen widest = plain;
#if defined(__x86_64__)
    const bool avx2 = common::WideInstructions();
    widest = {avx2 ? lines::MarkAvx2 : lines::MarkSse2, avx2 ? txt::ClassifyAvx2 : txt::ClassifySse2,
              txt::NumberBytesSse2, txt::DecimalsSse2};
#endif
    struct Case {
        const char* value; // nullptr: not set
        bool plain;
    };
    for (const Case c :
         {Case{"1", true}, Case{"yes", true}, Case{"0", false}, Case{"", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.value ? std::string("\"") + c.value + "\"" : "not set");
        common::UseKernels(Kernels::Avx2); // the widest the processor has, as at start-up
        if (c.value)
            setenv(kVariable, c.value, 1);
        else
            unsetenv(kVariable);
        ChoosePathsFromEnvironment();
        ExpectChosen(c.plain ? plain : widest);
    }
}

} // namespace
