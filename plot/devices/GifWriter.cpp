/*
 * Writes images as an endlessly looping GIF through giflib. WriteAnimatedGif makes the frames
 * opaque, chooses one global palette if all their colours fit and a palette for each frame
 * otherwise, and then drives GifEncoder in the order the format requires: screen, loop extension,
 * frames, close. Failures are thrown as exceptions, so the file is committed only after the
 * encoder has closed without error.
 */
#include "plot/devices/GifWriter.h"

#include "core/ElmkException.h"
#include "core/SafeFile.h"
#include "plot/devices/GifPalette.h"
#include "plot/devices/OpaqueImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

namespace {
int WriteToStream(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::ostream*>(gif->UserData);
    out->write(reinterpret_cast<const char*>(bytes), length);
    // A count other than the requested length tells giflib that the write failed, and check() then
    // turns that into an exception.
    return *out ? length : 0;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// A colour map of a power-of-two size, as the format requires; unused entries are black.
ColorMap MakeColorMap(const std::vector<QRgb>& palette) {
    // Doubles until the palette fits: 5 colours give 8 entries, and one colour still gives 2.
    int size = 2;
    while (size < static_cast<int>(palette.size()))
        size *= 2;
    std::vector<GifColorType> colors(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i)
        colors[i] = {static_cast<GifByteType>(qRed(palette[i])),
                     static_cast<GifByteType>(qGreen(palette[i])),
                     static_cast<GifByteType>(qBlue(palette[i]))};
    return ColorMap(GifMakeMapObject(size, colors.data()));
}

// Writes through giflib, closing the handle whatever happens.
class GifEncoder {
public:
    GifEncoder(std::ostream& out, const std::string& path) : path_(path) {
        int error = 0;
        // giflib keeps the stream's address as UserData, so the stream must outlive the encoder.
        gif_ = EGifOpen(&out, WriteToStream, &error);
        // A throwing constructor skips the destructor, which is fine here because there is no
        // handle to close.
        if (!gif_) fail(error);
        // Selects GIF89a, which the extensions need. It has to precede screen(), where the version
        // is written out.
        EGifSetGifVersion(gif_, true);
    }
    ~GifEncoder() {
        // Runs only if close() was not reached, as after an exception. The error is dropped
        // because a destructor must not throw.
        if (gif_) EGifCloseFile(gif_, nullptr);
    }
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    // With a null global map, each frame has to bring a local one.
    void screen(int width, int height, const ColorMapObject* global) {
        check(EGifPutScreenDesc(gif_, width, height, 8, 0, global));
    }

    // The application extension that makes players loop the animation forever.
    void loopForever() {
        static const GifByteType Id[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType Loop[] = {1, 0, 0}; // sub-block 1, count 0 = forever
        check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(gif_, sizeof Id, Id));
        check(EGifPutExtensionBlock(gif_, sizeof Loop, Loop));
        check(EGifPutExtensionTrailer(gif_));
    }

    void frame(const IndexedFrame& f, const ColorMapObject* local, int delayCs) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const auto n = EGifGCBToExtension(&gcb, ext);
        // The control block applies to the image that follows it, so it must come before the image
        // descriptor.
        check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext));
        check(EGifPutImageDesc(gif_, 0, 0, f.width, f.height, false, local));
        // EGifPutLine wants a writable row and the frame is const, so each row is copied into this
        // buffer.
        std::vector<GifPixelType> row(static_cast<size_t>(f.width));
        for (int y = 0; y < f.height; ++y) {
            const auto start = f.pixels.begin() + static_cast<ptrdiff_t>(y) * f.width;
            std::copy(start, start + f.width, row.begin());
            check(EGifPutLine(gif_, row.data(), f.width));
        }
    }

    void close() {
        int error = 0;
        GifFileType* gif = gif_;
        // Cleared before closing, so that if the close fails and throws, the destructor does not
        // close the same handle again.
        gif_ = nullptr;
        if (EGifCloseFile(gif, &error) != GIF_OK) fail(error);
    }

private:
    void check(int status) {
        if (status != GIF_OK) fail(gif_ ? gif_->Error : 0);
    }
    [[noreturn]] void fail(int error) {
        const char* why = GifErrorString(error);
        // GifErrorString returns null for a code it does not know, and the message then ends at
        // the path.
        throw ElmkException("Error writing file " + path_ + (why ? std::string(": ") + why : ""));
    }

    std::string path_;
    GifFileType* gif_ = nullptr;
};
} // namespace

void WriteAnimatedGif(const std::string& path, const std::vector<QImage>& frames, int delayMs) {
    if (frames.empty()) throw ElmkException("No frames to write to " + path);
    std::vector<QImage> opaque;
    int width = 0, height = 0;
    for (const QImage& f : frames) {
        if (f.isNull()) throw ElmkException("Empty frame for " + path);
        opaque.push_back(OpaqueImage(f));
        width = std::max(width, f.width());
        height = std::max(height, f.height());
    }
    // The format stores widths and heights in 16 bits.
    if (width > 65535 || height > 65535) throw ElmkException("Frames too large for " + path);
    // GIF delays count hundredths of a second, rounded here to the nearest: 33 ms gives 3 and 35
    // ms gives 4. Negative delays become 0.
    const int delayCs = std::clamp((delayMs + 5) / 10, 0, 65535);
    // All frames together must stay within 256 colours; otherwise each is indexed separately, even
    // those that would fit alone.
    const std::optional<std::vector<QRgb>> shared = SharedPalette(opaque);
    const ColorMap global = shared ? MakeColorMap(*shared) : nullptr;

    SafeFile file(path);
    {
        GifEncoder gif(file.out(), path);
        gif.screen(width, height, global.get());
        gif.loopForever();
        for (const QImage& f : opaque) {
            if (shared) {
                gif.frame(IndexFrame(f, *shared), nullptr, delayCs);
            } else {
                const IndexedFrame indexed = QuantizeFrame(f);
                const ColorMap local = MakeColorMap(indexed.palette);
                gif.frame(indexed, local.get(), delayCs);
            }
        }
        // Closed explicitly because the trailer is written now, and an error at this point must
        // prevent the commit.
        gif.close();
    }
    file.commit();
}
