/*
 * Every box goes to whichever implementation CurrentDialogs returns: the one installed through
 * SetDialogs or ScopedDialogs, both of which write the same file-local pointer, or else a
 * file-local silent one. ScopedDialogs keeps the pointer it replaced and puts it back when
 * destroyed. RecordingDialogs appends one Box per call and answers from its public fields, which a
 * test sets beforehand.
 */
#include "Dialogs.h"

#include <cstdio>

namespace platform {
namespace {

// Each call writes its text to stderr. MessageDlg answers mrOk whatever buttons were asked for,
// ErrorBox answers true (go on), and OpenFile answers false without touching fileName.
class SilentDialogs : public Dialogs {
  public:
    void ShowMessage(const std::string& msg) override { std::fprintf(stderr, "%s\n", msg.c_str()); }
    int MessageDlg(const std::string& msg, MsgDlgType, unsigned) override {
        std::fprintf(stderr, "%s\n", msg.c_str());
        return mrOk;
    }
    bool OpenFile(const OpenDialogOptions&, std::string&) override { return false; }
    bool ErrorBox(const std::string& msg) override {
        std::fprintf(stderr, "%s\n", msg.c_str());
        return true;
    }
};

SilentDialogs silent;
Dialogs* installed = nullptr;

} // namespace

// While nothing is installed, or after SetDialogs(nullptr), calls fall back to the silent object.
Dialogs& CurrentDialogs() { return installed ? *installed : silent; }
void SetDialogs(Dialogs* d) { installed = d; }

void RecordingDialogs::ShowMessage(const std::string& msg) {
    Boxes.push_back({"ShowMessage", msg, MsgDlgType::mtCustom, mbOK});
}

int RecordingDialogs::MessageDlg(const std::string& msg, MsgDlgType type, unsigned buttons) {
    Boxes.push_back({"MessageDlg", msg, type, buttons});
    return MessageDlgAnswer;
}

bool RecordingDialogs::OpenFile(const OpenDialogOptions& options, std::string& fileName) {
    // The title stands in Text and Buttons is 0; the call is recorded even when the queue is empty
    // and the answer is a cancel.
    Boxes.push_back({"OpenFile", options.Title, MsgDlgType::mtCustom, 0});
    OpenRequests.push_back(options);
    if (FilesToPick.empty()) return false;
    fileName = FilesToPick.front();
    FilesToPick.pop_front();
    return true;
}

bool RecordingDialogs::ErrorBox(const std::string& msg) {
    Boxes.push_back({"ErrorBox", msg, MsgDlgType::mtError, mbOK | mbCancel});
    return ErrorBoxAnswer;
}

std::vector<std::string> RecordingDialogs::Texts() const {
    std::vector<std::string> out;
    for (const Box& b : Boxes) out.push_back(b.Text);
    return out;
}

// Guards must end in reverse order: with A and then B installed, B's destructor restores A, and
// A's destructor restores what was there before A.
ScopedDialogs::ScopedDialogs(Dialogs& d) : previous_(installed) { installed = &d; }
ScopedDialogs::~ScopedDialogs() { installed = previous_; }

} // namespace platform
