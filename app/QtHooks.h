#pragma once
#include "core/Hooks.h"

class QProgressBar;
class QWidget;
class TUserDialogs;

// The progress gauge of the main window: shown while a computation reports progress.
class TGaugeSink : public ProgressSink {
public:
    explicit TGaugeSink(QProgressBar& bar) : bar_(bar) {}
    void start(int max) override;
    void position(int pos) override;
    void finish() override;

private:
    QProgressBar& bar_;
};

// Installs the desktop program's warning box, message pump, gauge and busy cursor for the
// lifetime of the object, and puts the defaults back afterwards.
class TQtHooks {
public:
    TQtHooks(TUserDialogs& dialogs, QWidget* owner, ProgressSink* gauge);
    ~TQtHooks();
    TQtHooks(const TQtHooks&) = delete;
    TQtHooks& operator=(const TQtHooks&) = delete;
};
