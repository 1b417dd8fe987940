#pragma once
// What the fuzz targets share: silent message boxes, the input as a file, and the fault report.
#include "Dialogs.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Answers every box as its default button would and shows nothing; counts the boxes.
class SilentDialogs : public platform::Dialogs {
  public:
    int Boxes = 0;
    void ShowMessage(const std::string&) override { ++Boxes; }
    int MessageDlg(const std::string&, platform::MsgDlgType, unsigned) override {
        ++Boxes;
        return platform::mrOk;
    }
    bool OpenFile(const platform::OpenDialogOptions&, std::string&) override { return false; }
    bool ErrorBox(const std::string&) override {
        ++Boxes;
        return true;
    }
};

// Writes the bytes to a file of the given name in a folder of this process's own and
// returns its path; the folder is removed when the process ends normally.
std::string WriteInputFile(const std::string& name, const uint8_t* data, std::size_t size);

// A broken invariant: the message goes to stderr, then the process aborts, so that the
// fuzzer keeps the input and the replay test fails.
[[noreturn]] void Fault(const std::string& what);

} // namespace fuzz
