/*
 * Connects the core's hooks to Qt: warnings become message boxes, progress drives a bar, and long
 * commands keep the windows painted. The dialogs, the owner and the gauge must outlive TQtHooks,
 * since the hooks refer to them until its destructor clears them.
 */
#include "app/QtHooks.h"

#include "app/FileDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QProgressBar>

void TGaugeSink::start(int max) {
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    bar_.setRange(0, max > 0 ? max : 1);
    bar_.setValue(0);
    bar_.show();
    QCoreApplication::processEvents();
}

void TGaugeSink::position(int pos) {
    bar_.setValue(pos);
}

void TGaugeSink::finish() {
    bar_.hide();
}

TQtHooks::TQtHooks(TUserDialogs& dialogs, QWidget* owner, ProgressSink* gauge) {
    SetWarningHook([&dialogs, owner](const std::string& m) {
        dialogs.messageBox(owner, "Error", QString::fromStdString(m));
    });
    // Painting goes on during long commands; input waits, so no command starts inside another.
    SetMessagePump([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    SetProgressSink(gauge);
    SetCursorHooks({[] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                    [] { QApplication::restoreOverrideCursor(); }});
}

TQtHooks::~TQtHooks() {
    SetWarningHook(nullptr);
    SetMessagePump(nullptr);
    SetProgressSink(nullptr);
    SetCursorHooks({});
}
