#pragma once
// The dialogs on Qt: QMessageBox for the message and error boxes, Qt's own QFileDialog
// (not the desktop's) for choosing files.
#include "Dialogs.h"

#include <string>

namespace platform {

class QtDialogs : public Dialogs {
  public:
    void ShowMessage(const std::string& msg) override;
    int MessageDlg(const std::string& msg, MsgDlgType type, unsigned buttons) override;
    // Opens in the folder of fileName (the file chosen last in this dialog) when it is set,
    // else in options.InitialDir; gives back the chosen path with its symbolic links resolved.
    bool OpenFile(const OpenDialogOptions& options, std::string& fileName) override;
    bool ErrorBox(const std::string& msg) override;
};

// "Text (*.txt)|*.txt;*.TXT|All|*" as Qt name filters: "Text (*.txt) (*.txt *.TXT)", "All (*)".
std::string QtNameFilters(const std::string& filter);

} // namespace platform
