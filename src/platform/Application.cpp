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
    std::fprintf(stderr, "TApplication.HandleException %s\n", msg.c_str());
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
