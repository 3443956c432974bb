#include "PlotTestShapes.h"
#include "TestSupport.h"

#include "core/ElmkException.h"
#include "io/Loaders.h"
#include "plot/devices/SequenceAnimation.h"

#include <QImage>
#include <QPainter>

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {
// The spline that moves the kite by (dx, 0).
Txy Shift(double dx) {
    Txy W(7);
    IdentityCoefficients(W);
    W.PutXY(5, {dx, 0});
    return W;
}

// Frames at x 10, 50, 50, 90, 130 moving the kite by 1, 2, 3, 4, 4: the third shares the place
// of the second, so playback shows frames 1, 2, 4 and 5, the last two with one shape.
TVisSeqList Path() {
    TVisSeqList seq;
    const int xs[] = {10, 50, 50, 90, 130};
    const double shifts[] = {1, 2, 3, 4, 4};
    for (int k = 1; k <= 5; ++k) {
        auto f = std::make_unique<TVisFrame>(4);
        f->X = xs[k - 1];
        f->Coeff = Shift(shifts[k - 1]);
        f->ok = true;
        seq.Add(std::move(f));
    }
    return seq;
}

// A drawing whose grey level tells the shift it was drawn with.
TFrameDrawing GreyOf(const Txy& current) {
    return [&current](QPainter& canvas, int width, int height) {
        const int level = 40 * int(current.GetXY(5).x);
        canvas.fillRect(0, 0, width, height, QColor(level, level, level));
    };
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

QRgb FirstPixel(const GifFileType* gif, int frame) {
    const SavedImage& img = gif->SavedImages[frame];
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    const GifColorType c = map->Colors[img.RasterBits[0]];
    return qRgb(c.Red, c.Green, c.Blue);
}
} // namespace

TEST(SequenceAnimation, OneGifFramePerShapePlayed) {
    TVisSeqList seq = Path();
    Txy current = Shift(6);
    TempDir dir;
    const std::string path = dir.file("sequence.gif");
    WriteSequenceAnimation(path, seq, current, GreyOf(current), 30, 20, 250);
    EXPECT_EQ(current.GetXY(5).x, 6); // given back

    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    ASSERT_TRUE(gif) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 3);
    EXPECT_EQ(gif->SWidth, 30);
    EXPECT_EQ(gif->SHeight, 20);
    const int levels[] = {40, 80, 160};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FirstPixel(gif.get(), k), qRgb(levels[k], levels[k], levels[k])) << k;
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), k, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, 25);
    }
}

TEST(SequenceAnimation, UncomputedFrameOrFailedDrawingLeavesTheCoefficients) {
    TVisSeqList seq = Path();
    Txy current = Shift(6);
    int drawn = 0;
    auto failing = [&](QPainter&, int, int) {
        if (++drawn == 2) throw ElmkException("Invalid floating point operation");
    };
    EXPECT_THROW(SequencePictures(seq, current, failing, 10, 10), ElmkException);
    EXPECT_EQ(current.GetXY(5).x, 6);
    seq[3].ok = false;
    EXPECT_THROW(SequencePictures(seq, current, GreyOf(current), 10, 10), ElmkException);
    EXPECT_EQ(current.GetXY(5).x, 6);
}

// One configuration per shape played, as in the GIF: the last two played frames share theirs.
TEST(SequenceAnimation, LmkHoldsTheMappedShapeOfEveryPlayedFrame) {
    TSpecimen kite = Kite();
    TTreeShapeInputs in;
    in.shape.RefSpecimen = &kite;
    TempDir dir;
    const std::string path = dir.file("sequence.lmk");
    WriteSequenceShapes(path, Path(), in);

    TLoadedSpecimens read = LoadSpecimenFile(path);
    ASSERT_TRUE(read.ok) << read.message;
    ASSERT_EQ(read.list->Count(), 3);
    const double shifts[] = {1, 2, 4};
    for (int k = 0; k < 3; ++k) {
        const TSpecimen& s = (*read.list)[k];
        EXPECT_EQ(s.ID(), "Seq. " + std::to_string(k + 1));
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NEAR(s.GetXY(i).x, kite.GetXY(i).x + shifts[k], 1e-6) << k << "," << i;
            EXPECT_NEAR(s.GetXY(i).y, kite.GetXY(i).y, 1e-6) << k << "," << i;
        }
    }
}
