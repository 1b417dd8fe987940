#pragma once
// Every message box, information box, warning, error box and open-file dialog goes
// through one replaceable interface, so tests answer them without blocking.
// This header has no Qt: the Qt implementation lives in QtDialogs.h.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button set of MessageDlg, and the modal results.
enum MsgDlgBtn : unsigned { mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3 };
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct OpenDialogOptions {
    std::string Title;      // dialog title
    std::string Filter;     // "Text|*.txt|All|*" pairs of description and pattern
    std::string InitialDir; // may be empty
    std::string DefaultExt; // ".txt": added to a typed name that has no extension
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Modal box with the text and one OK button.
    virtual void ShowMessage(const std::string& msg) = 0;
    // Modal box of a type with a set of buttons; returns the ModalResult of the button pressed.
    virtual int MessageDlg(const std::string& msg, MsgDlgType type, unsigned buttons) = 0;
    // Open-file dialog; true with the chosen path, false when cancelled.
    virtual bool OpenFile(const OpenDialogOptions& options, std::string& fileName) = 0;
    // The application's error box: message, then the two lines on OK and Cancel.
    // True for OK (go on), false for Cancel (end the program).
    virtual bool ErrorBox(const std::string& msg) = 0;
};

// The installed implementation; a silent one (writes to stderr, answers OK, picks nothing)
// until the program or a test installs another.
Dialogs& CurrentDialogs();
// Installs d (not owned); nullptr restores the silent one.
void SetDialogs(Dialogs* d);

inline void ShowMessage(const std::string& msg) { CurrentDialogs().ShowMessage(msg); }
inline int MessageDlg(const std::string& msg, MsgDlgType type, unsigned buttons) {
    return CurrentDialogs().MessageDlg(msg, type, buttons);
}

// For tests: records every box and answers from queues.
class RecordingDialogs : public Dialogs {
  public:
    struct Box {
        std::string Kind; // "ShowMessage", "MessageDlg", "ErrorBox", "OpenFile"
        std::string Text; // the message, or the dialog's title
        MsgDlgType Type = MsgDlgType::mtCustom;
        unsigned Buttons = 0;
    };
    std::vector<Box> Boxes;
    std::deque<std::string> FilesToPick;   // OpenFile answers; empty queue = cancel
    std::vector<OpenDialogOptions> OpenRequests; // what each OpenFile was asked with
    bool ErrorBoxAnswer = true;            // OK
    int MessageDlgAnswer = mrOk;

    void ShowMessage(const std::string& msg) override;
    int MessageDlg(const std::string& msg, MsgDlgType type, unsigned buttons) override;
    bool OpenFile(const OpenDialogOptions& options, std::string& fileName) override;
    bool ErrorBox(const std::string& msg) override;

    std::vector<std::string> Texts() const;
    void Clear() { Boxes.clear(); }
};

// Installs a dialogs object for the lifetime of the guard and restores the previous one.
class ScopedDialogs {
  public:
    explicit ScopedDialogs(Dialogs& d);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

  private:
    Dialogs* previous_;
};

} // namespace platform
