#pragma once
#include <functional>
#include <string>

// Services of the user interface that the analysis layers call without knowing about any
// window: the warning box, the message pump, the progress gauge and the busy cursor. Each does
// nothing (or prints to standard error) until a front end installs its own.

// The warning box of the readers: the caller goes on after it.
using WarningHook = std::function<void(const std::string&)>;
// An empty hook restores the default (standard error). Returns the hook it replaces, so a reader
// can hold warnings back for a while and put the previous hook back afterwards.
WarningHook SetWarningHook(WarningHook hook);
void ErrorBox(const std::string& message);

// Lets the interface process pending events during long computations.
void SetMessagePump(std::function<void()> pump);
void ProcessMessages();

// The progress gauge.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void start(int max) = 0;
    virtual void position(int pos) = 0;
    virtual void finish() = 0;
};
void SetProgressSink(ProgressSink* sink); // not owned; nullptr disables
ProgressSink* CurrentProgressSink();

// Shows the gauge for its lifetime.
class ProgressScope {
public:
    explicit ProgressScope(int max);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void position(int pos);
};

// The busy (hourglass) cursor: PushCursor shows it, PopCursor restores the previous one.
struct CursorHooks {
    std::function<void()> push;
    std::function<void()> pop;
};
void SetCursorHooks(CursorHooks hooks);
void PushCursor();
void PopCursor();

// Shows the busy cursor for its lifetime, also when an exception leaves the scope.
class BusyCursor {
public:
    BusyCursor() { PushCursor(); }
    ~BusyCursor() { PopCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
