#include "TestSupport.h"

#include "core/ElmkException.h"
#include "plot/devices/GifWriter.h"

#include <QImage>
#include <QPainter>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

GifFile ReadGif(const std::string& path) {
    int error = 0;
    GifFile gif(DGifOpenFileName(path.c_str(), &error));
    EXPECT_TRUE(gif) << GifErrorString(error);
    if (gif) {
        EXPECT_EQ(DGifSlurp(gif.get()), GIF_OK) << GifErrorString(gif->Error);
    }
    return gif;
}

QRgb PixelOf(const GifFileType* gif, int frame, int x, int y) {
    const SavedImage& img = gif->SavedImages[frame];
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    const GifByteType index = img.RasterBits[y * img.ImageDesc.Width + x];
    const GifColorType c = map->Colors[index];
    return qRgb(c.Red, c.Green, c.Blue);
}

bool LoopsForever(const GifFileType* gif) {
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& app = first.ExtensionBlocks[i];
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3)
            return data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
    return false;
}

// A plot-like frame: white, a black frame line and a coloured square that moves.
QImage PlotFrame(int k) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 39, 29);
    p.fillRect(QRect(5 + 10 * k, 10, 8, 8), QColor::fromHsv(120 * k, 255, 200));
    return img;
}

TEST(GifWriter, FramesDelayLoopAndExactColours) {
    TempDir dir;
    const std::vector<QImage> frames = {PlotFrame(0), PlotFrame(1), PlotFrame(2)};
    const std::string path = dir.file("sequence.gif");
    WriteAnimatedGif(path, frames, 250);
    const GifFile gif = ReadGif(path);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 30);
    ASSERT_EQ(gif->ImageCount, 3);
    EXPECT_TRUE(LoopsForever(gif.get()));
    for (int k = 0; k < 3; ++k) {
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), k, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, 25); // hundredths of a second
        EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
        EXPECT_EQ(gif->SavedImages[k].ImageDesc.Width, 40);
        EXPECT_EQ(gif->SavedImages[k].ImageDesc.Height, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(PixelOf(gif.get(), k, x, y), frames[static_cast<size_t>(k)].pixel(x, y))
                    << "frame " << k << " at " << x << "," << y;
    }
}

TEST(GifWriter, FramesTooColourfulTogetherKeepExactPalettesOfTheirOwn) {
    // 200 colours a frame, 400 in all: each frame has its own exact palette.
    std::vector<QImage> frames;
    for (int k = 0; k < 2; ++k) {
        QImage img(20, 10, QImage::Format_RGB32);
        for (int i = 0; i < 200; ++i)
            img.setPixel(i % 20, i / 20, qRgb(i, k * 100, 255 - i));
        frames.push_back(img);
    }
    TempDir dir;
    const std::string path = dir.file("two.gif");
    WriteAnimatedGif(path, frames, 40);
    const GifFile gif = ReadGif(path);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(gif->SavedImages[k].ImageDesc.ColorMap);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(PixelOf(gif.get(), k, x, y), frames[static_cast<size_t>(k)].pixel(x, y));
    }
}

TEST(GifWriter, ManyColoursAreQuantizedClosely) {
    // 64 x 64 with 4096 colours: over the format's 256, so each frame gets its own palette.
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.setPixel(x, y, qRgb(4 * x, 4 * y, (x * y) % 256));
    TempDir dir;
    const std::string path = dir.file("many.gif");
    WriteAnimatedGif(path, {img, img.mirrored(true, false)}, 100);
    const GifFile gif = ReadGif(path);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 2);
    EXPECT_TRUE(gif->SavedImages[0].ImageDesc.ColorMap);
    long worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb got = PixelOf(gif.get(), 0, x, y), want = img.pixel(x, y);
            worst = std::max({worst, std::labs(qRed(got) - qRed(want)),
                              std::labs(qGreen(got) - qGreen(want)),
                              std::labs(qBlue(got) - qBlue(want))});
        }
    EXPECT_LE(worst, 48);
}

TEST(GifWriter, RefusesWithoutWriting) {
    TempDir dir;
    EXPECT_THROW(WriteAnimatedGif(dir.file("none.gif"), {}, 100), ElmkException);
    EXPECT_THROW(WriteAnimatedGif(dir.file("null.gif"), {QImage()}, 100), ElmkException);
    EXPECT_THROW(WriteAnimatedGif(dir.file("missing/a.gif"), {PlotFrame(0)}, 100), ElmkException);
    EXPECT_TRUE(dir.files().empty());
}
} // namespace
