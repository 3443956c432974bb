/*
 * Draws a 40-character bar that is rewritten on one line, only when the whole percentage changes.
 */
#include "cli/TerminalProgress.h"

#include <algorithm>
#include <string>

void TerminalProgress::start(int max) {
    // At least 1, because draw divides by it.
    max_ = std::max(max, 1);
    // No percentage equals -1, so the bar at 0% gets drawn.
    shownPercent_ = -1;
    draw(0);
}

void TerminalProgress::position(int pos) {
    draw(pos);
}

void TerminalProgress::finish() {
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

void TerminalProgress::draw(int pos) {
    const int percent = std::clamp(pos * 100 / max_, 0, 100);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    const int width = 40;
    // 50% fills 20 places.
    const int filled = percent * width / 100;
    std::string bar = "\r[" + std::string(size_t(filled), '#') +
                      std::string(size_t(width - filled), ' ') + "] " + std::to_string(percent) +
                      "%";
    std::fputs(bar.c_str(), stderr);
    std::fflush(stderr);
}
