// The error box for failures that escape a handler.
#include "Application.h"
#include "Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// What the box and stderr say for each kind of failure; running out of memory gets plain words.
TEST(ErrorBox, SaysWhatFailed) {
    const struct {
        std::function<void()> fail;
        std::string text;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "Out of memory"},
        {[] { throw std::runtime_error("Unable to open file \"x\""); }, "Unable to open file \"x\""},
        {[] { throw 1; }, "Unknown exception"},
    };
    for (const auto& c : cases) {
        platform::RecordingDialogs dialogs;
        platform::ScopedDialogs scoped(dialogs);
        testing::internal::CaptureStderr();
        platform::Guarded(c.fail);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "TApplication.HandleException " + c.text + "\n");
        ASSERT_EQ(dialogs.Boxes.size(), 1u);
        EXPECT_EQ(dialogs.Boxes[0].Kind, "ErrorBox");
        EXPECT_EQ(dialogs.Boxes[0].Text, c.text);
    }
}

} // namespace
