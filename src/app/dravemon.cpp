// The program entry: the application, its dialogs, the main window, the event loop.
#include "Application.h"
#include "QtDialogs.h"
#include "unitconfqvfrm.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    platform::QtDialogs dialogs;
    platform::ScopedDialogs installed(dialogs);
    window::TConfQvFrm ConfQvFrm;
    ConfQvFrm.show();
    return app.exec();
}
