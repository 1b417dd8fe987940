#include "Application.h"

#include "Dialogs.h"

#include <cstdio>
#include <new>
#include <unistd.h>

namespace platform {

namespace {
bool boxShown = false;
}

void HandleException(const std::string& msg) {
    // Written whole: a NUL byte from a quoted field must not end the line early.
    static constexpr char kHead[] = "TApplication.HandleException ";
    std::fwrite(kHead, 1, sizeof kHead - 1, stderr);
    std::fwrite(msg.data(), 1, msg.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (boxShown) return;
    boxShown = true;
    bool goOn = true;
    try {
        goOn = CurrentDialogs().ErrorBox(msg);
    } catch (...) {
        goOn = true;
    }
    boxShown = false;
    if (!goOn) {
        // Cancel kills the program at once: nothing of the broken state is saved or freed.
        std::fflush(stdout);
        _exit(1);
    }
}

void HandleCurrentException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        HandleException("Out of memory");
    } catch (const common::Exception& e) {
        HandleException(e.Message());
    } catch (const std::exception& e) {
        HandleException(e.what());
    } catch (...) {
        HandleException("Unknown exception");
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
    }
    return false;
}

} // namespace platform
