/*
 * Runs the event loop around the main window; the inner scope destroys that window first, since
 * widgets need a living QApplication.
 */
#include "app/GuiMain.h"

#include "app/FileDialogs.h"
#include "app/MainWindow.h"

#include <QApplication>

int GuiMain(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Arbolin");
    QApplication::setApplicationDisplayName("Arbolin");
    int status = 0;
    {
        TArbolinF main(std::make_shared<TQtDialogs>(), QApplication::arguments());
        main.show();
        status = QApplication::exec();
    }
    return status;
}
