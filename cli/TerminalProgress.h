#pragma once
#include "core/Hooks.h"

#include <cstdio>

// A progress bar on standard error, redrawn in place; used when standard error is a terminal.
class TerminalProgress : public ProgressSink {
public:
    void start(int max) override;
    void position(int pos) override;
    void finish() override;

private:
    void draw(int pos);
    int max_ = 0;
    int shownPercent_ = -1;
};
