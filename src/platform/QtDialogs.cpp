/*
 * Shows each Dialogs call as a modal Qt dialog parented on the active window. QtNameFilters turns
 * a "description|pattern" filter into Qt's ";;"-joined form, and OpenFile splits that back into a
 * list. OpenFile reads fileName as the previous choice and writes the new one into it only when
 * the dialog is accepted.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {

namespace {

// Strings are decoded as UTF-8 here, unlike the canvas, which reads them as Latin-1.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// When no window is active this is null and the box has no parent.
QWidget* BoxParent() {
    return QApplication::activeWindow();
}

// Empty pieces are kept and there is always at least one: "a||b" gives "a", "", "b", and "" gives
// one empty piece.
std::vector<std::string> SplitAt(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

} // namespace

// Traced: "Text|*.txt;*.TXT|All|*" splits into four parts and gives "Text (*.txt *.TXT);;All (*)".
// A trailing description without a pattern gets "*", and an empty filter gives an empty string, so
// OpenFile sets no filters.
std::string QtNameFilters(const std::string& filter) {
    if (filter.empty()) return {};
    const std::vector<std::string> parts = SplitAt(filter, '|');
    std::string out;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string patterns = i + 1 < parts.size() ? parts[i + 1] : "*";
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

void QtDialogs::ShowMessage(const std::string& msg) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), Q(msg), QMessageBox::Ok,
                    BoxParent());
    box.exec();
}

// The type picks the icon and title; mtCustom keeps no icon and the application name.
int QtDialogs::MessageDlg(const std::string& msg, MsgDlgType type, unsigned buttons) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = QApplication::applicationName();
    switch (type) {
    case MsgDlgType::mtWarning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Warning");
        break;
    case MsgDlgType::mtError:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Error");
        break;
    case MsgDlgType::mtInformation:
        icon = QMessageBox::Information;
        title = QStringLiteral("Information");
        break;
    case MsgDlgType::mtConfirmation:
        icon = QMessageBox::Question;
        title = QStringLiteral("Confirmation");
        break;
    case MsgDlgType::mtCustom:
        break;
    }
    QMessageBox box(icon, title, Q(msg), QMessageBox::NoButton, BoxParent());
    struct Pair {
        unsigned bit;
        QMessageBox::StandardButton button;
        int result;
    };
    const Pair pairs[] = {{mbYes, QMessageBox::Yes, mrYes},
                          {mbNo, QMessageBox::No, mrNo},
                          {mbOK, QMessageBox::Ok, mrOk},
                          {mbCancel, QMessageBox::Cancel, mrCancel}};
    // No buttons asked for means OK alone, so the box always has a button.
    if (buttons == 0) buttons = mbOK;
    for (const Pair& p : pairs)
        if (buttons & p.bit) box.addButton(p.button);
    // exec returns the StandardButton value of the pressed button, which is matched back to its
    // ModalResult.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Pair& p : pairs)
        if (pressed == p.button) return p.result;
    // A result that matches none of the buttons counts as Cancel when Cancel was offered, else as
    // mrNone.
    return (buttons & mbCancel) ? mrCancel : mrNone;
}

bool QtDialogs::OpenFile(const OpenDialogOptions& options, std::string& fileName) {
    QFileDialog dlg(BoxParent(), Q(options.Title));
    // Qt's own dialog is used instead of the desktop's.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    // A link is read as a link: the path the user picked, not its target.
    dlg.setOption(QFileDialog::DontResolveSymlinks, true);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt wants the suffix without its dot, so ".txt" becomes "txt", and "txt" stays as it is.
    if (!options.DefaultExt.empty())
        dlg.setDefaultSuffix(Q(options.DefaultExt).mid(options.DefaultExt[0] == '.' ? 1 : 0));
    const std::string filters = QtNameFilters(options.Filter);
    if (!filters.empty()) dlg.setNameFilters(Q(filters).split(QStringLiteral(";;")));
    // A previous choice reopens its folder with that file selected and takes precedence over
    // InitialDir.
    if (!fileName.empty()) {
        const QFileInfo last(Q(fileName));
        dlg.setDirectory(last.absolutePath());
        dlg.selectFile(last.fileName());
    } else if (!options.InitialDir.empty()) {
        dlg.setDirectory(Q(options.InitialDir));
    }
    // When the dialog is rejected or nothing is selected, fileName keeps its old value.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    fileName = QFileInfo(dlg.selectedFiles().first()).absoluteFilePath().toStdString();
    return true;
}

bool QtDialogs::ErrorBox(const std::string& msg) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    Q(msg) + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                                            "Press Cancel to kill the program."),
                    QMessageBox::Ok | QMessageBox::Cancel, BoxParent());
    // Enter presses OK and Escape presses Cancel, and only OK gives true. In HandleException,
    // false ends the program.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

} // namespace platform
