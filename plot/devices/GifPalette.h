#pragma once
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <optional>
#include <vector>

// A frame as indices into its palette of at most 256 colours.
struct IndexedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // row by row
    std::vector<QRgb> palette;
};

// The colours of all the frames (32-bit RGB, see OpaqueImage) in order of appearance, when they are
// 256 or fewer.
std::optional<std::vector<QRgb>> SharedPalette(const std::vector<QImage>& frames);
// The frame indexed by a palette that holds every colour of it.
IndexedFrame IndexFrame(const QImage& frame, const std::vector<QRgb>& palette);
// The frame with its own palette: exact when it has 256 colours or fewer, else a median-cut
// quantization.
IndexedFrame QuantizeFrame(const QImage& frame);
