/*
 * Holds the installed hooks in file-wide variables and forwards each call to the one in place at
 * that moment. An empty slot makes the call do nothing, except for warnings, which go to standard
 * error.
 */
#include "core/Hooks.h"

#include <iostream>
#include <utility>

namespace {
WarningHook gWarning;
std::function<void()> gPump;
ProgressSink* gProgress = nullptr;
CursorHooks gCursor;
} // namespace

WarningHook SetWarningHook(WarningHook hook) {
    // After the swap the parameter holds the replaced hook, ready to be returned.
    std::swap(gWarning, hook);
    return hook;
}

void ErrorBox(const std::string& message) {
    if (gWarning)
        gWarning(message);
    else
        std::cerr << "Warning: " << message << '\n';
}

void SetMessagePump(std::function<void()> pump) {
    gPump = std::move(pump);
}

void ProcessMessages() {
    if (gPump) gPump();
}

void SetProgressSink(ProgressSink* sink) {
    gProgress = sink;
}
ProgressSink* CurrentProgressSink() {
    return gProgress;
}

// The sink is looked up again at each step, not remembered by the scope.
ProgressScope::ProgressScope(int max) {
    if (gProgress) gProgress->start(max);
}

ProgressScope::~ProgressScope() {
    if (gProgress) gProgress->finish();
}

void ProgressScope::position(int pos) {
    if (gProgress) gProgress->position(pos);
}

void SetCursorHooks(CursorHooks hooks) {
    gCursor = std::move(hooks);
}

void PushCursor() {
    if (gCursor.push) gCursor.push();
}

void PopCursor() {
    if (gCursor.pop) gCursor.pop();
}
