/*
 * Turns 32-bit images into palette indices for a GIF. SharedPalette collects one exact palette
 * over a list of frames and gives up at the 257th colour, and IndexFrame maps a frame's pixels
 * onto such a palette. QuantizeFrame tries that pair on a single frame first and turns to giflib's
 * lossy quantizer only when there are too many colours. Rows are read as QRgb values, so the
 * images must have 32-bit pixels.
 */
#include "plot/devices/GifPalette.h"

#include "core/ElmkException.h"

#include <gif_lib.h>

#include <stdexcept>
#include <unordered_map>

namespace {
constexpr size_t MaxColors = 256;

QRgb Opaque(QRgb c) {
    // Pixels that differ only in the alpha byte count as one colour, provided that building the
    // palette and looking it up both go through here.
    return c | 0xff000000u;
}
} // namespace

std::optional<std::vector<QRgb>> SharedPalette(const std::vector<QImage>& frames) {
    std::vector<QRgb> palette;
    std::unordered_map<QRgb, size_t> seen;
    for (const QImage& frame : frames)
        for (int y = 0; y < frame.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb c = Opaque(row[x]);
                // The current size is the index a new colour would get, and emplace succeeds only
                // for a colour not seen before. The limit is tested after that, so repeats of the
                // 256 known colours still pass.
                if (seen.emplace(c, palette.size()).second) {
                    if (palette.size() == MaxColors) return std::nullopt;
                    palette.push_back(c);
                }
            }
        }
    return palette;
}

IndexedFrame IndexFrame(const QImage& frame, const std::vector<QRgb>& palette) {
    std::unordered_map<QRgb, uint8_t> index;
    // The index is stored in one byte, so the palette must not exceed 256 entries.
    for (size_t i = 0; i < palette.size(); ++i)
        index.emplace(palette[i], static_cast<uint8_t>(i));
    IndexedFrame out{frame.width(), frame.height(), {}, palette};
    out.pixels.reserve(static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height()));
    for (int y = 0; y < frame.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const auto it = index.find(Opaque(row[x]));
            // Reached when the palette was not built from this frame.
            if (it == index.end()) throw std::logic_error("colour missing from the GIF palette");
            out.pixels.push_back(it->second);
        }
    }
    return out;
}

IndexedFrame QuantizeFrame(const QImage& frame) {
    if (auto exact = SharedPalette({frame})) return IndexFrame(frame, *exact);
    const size_t n = static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height());
    std::vector<GifByteType> red(n), green(n), blue(n);
    size_t k = 0;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x, ++k) {
            red[k] = static_cast<GifByteType>(qRed(row[x]));
            green[k] = static_cast<GifByteType>(qGreen(row[x]));
            blue[k] = static_cast<GifByteType>(qBlue(row[x]));
        }
    }
    // Goes in as the number of colours wanted and comes back as the number used, which limits the
    // copy into the palette below.
    int size = static_cast<int>(MaxColors);
    std::vector<GifColorType> map(MaxColors);
    IndexedFrame out{frame.width(), frame.height(), std::vector<uint8_t>(n), {}};
    if (GifQuantizeBuffer(static_cast<unsigned>(frame.width()),
                          static_cast<unsigned>(frame.height()), &size, red.data(), green.data(),
                          blue.data(), out.pixels.data(), map.data()) != GIF_OK)
        throw ElmkException("Colour quantization failed");
    for (int i = 0; i < size; ++i)
        out.palette.push_back(qRgb(map[static_cast<size_t>(i)].Red,
                                   map[static_cast<size_t>(i)].Green,
                                   map[static_cast<size_t>(i)].Blue));
    return out;
}
