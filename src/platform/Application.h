#pragma once
// The application frame and its error box: any exception that escapes an event handler
// is written to stderr as "TApplication.HandleException " and its message, then shown in a
// modal box; OK goes back to the window, Cancel ends the program.
#include "errors.h"

#include <QApplication>

#include <exception>
#include <string>
#include <utility>

namespace platform {

// Reports one escaped failure. While the box is up, a further failure goes to stderr only,
// so a handler or a paint that fails again cannot stack boxes.
void HandleException(const std::string& msg);
// Reports the exception being handled; called from a catch block. Running out of memory
// reads "Out of memory".
void HandleCurrentException();

// Runs fn and reports what escapes it; the handler ends where it failed.
template <class F> void Guarded(F&& fn) {
    try {
        std::forward<F>(fn)();
    } catch (...) {
        HandleCurrentException();
    }
}

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
