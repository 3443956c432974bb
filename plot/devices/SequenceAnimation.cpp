/*
 * Turns the played frames of a sequence into pictures for an animated GIF, or into specimens for a
 * landmark file. Both ways start from PlayedShapes, which checks the frames and drops consecutive
 * repeats, so pictures and specimens match one to one. The drawing routine takes no coefficients
 * as an argument: SequencePictures puts each frame's into the shared `current` before calling it,
 * and KeptCoefficients restores them.
 */
#include "plot/devices/SequenceAnimation.h"

#include "core/ElmkException.h"
#include "io/SpecimenWriters.h"
#include "plot/devices/GifWriter.h"
#include "plot/layout/SeqPlayer.h"

#include <QImage>
#include <QPainter>

namespace {
// Coordinates must be exactly equal, so shapes that differ by rounding count as different, and one
// holding a NaN never equals another.
bool SameShape(const Txy& a, const Txy& b) {
    if (a.n() != b.n()) return false;
    for (int i = 1; i <= a.n(); ++i)
        if (a.GetXY(i).x != b.GetXY(i).x || a.GetXY(i).y != b.GetXY(i).y) return false;
    return true;
}

// The played frames, each checked to have its shape computed, less every frame with the shape of
// the frame before it.
std::vector<const TVisFrame*> PlayedShapes(const TVisSeqList& seq) {
    // The pointers lead into seq, which must stay alive and unchanged while they are used. Shapes
    // A, A, B, A give A, B, A, since a frame is compared with the last one kept.
    std::vector<const TVisFrame*> frames;
    for (int f : PlayedFrames(seq)) {
        const TVisFrame& frame = seq[f - 1];
        // Checked before the comparison, so a frame without a computed shape raises even where it
        // might have been skipped.
        if (!frame.ok)
            throw ElmkException("The shape of frame " + std::to_string(f) +
                                " of the sequence is not computed");
        if (!frames.empty() && SameShape(frames.back()->Coeff, frame.Coeff)) continue;
        frames.push_back(&frame);
    }
    if (frames.empty()) throw ElmkException("The sequence has no frame");
    return frames;
}

// Gives the coefficients back their value when it goes.
class KeptCoefficients {
public:
    // Takes a full copy at once but holds the original by reference, so the original must outlive
    // this object.
    explicit KeptCoefficients(Txy& current) : current_(current), kept_(current) {}
    ~KeptCoefficients() { current_ = kept_; }
    KeptCoefficients(const KeptCoefficients&) = delete;
    KeptCoefficients& operator=(const KeptCoefficients&) = delete;

private:
    Txy& current_;
    Txy kept_;
};
} // namespace

std::vector<QImage> SequencePictures(const TVisSeqList& seq, Txy& current,
                                     const TFrameDrawing& draw, int width, int height) {
    if (width < 1 || height < 1) throw ElmkException("The animation has no pixels");
    const std::vector<const TVisFrame*> frames = PlayedShapes(seq);
    // Set up before the first assignment to current, so that leaving the loop by an exception also
    // restores it.
    KeptCoefficients kept(current);
    std::vector<QImage> pictures;
    for (const TVisFrame* frame : frames) {
        current = frame->Coeff;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        draw(canvas, width, height);
        // The painter must let go of the image before the image is moved into the list.
        canvas.end();
        pictures.push_back(std::move(image));
    }
    return pictures;
}

void WriteSequenceAnimation(const std::string& path, const TVisSeqList& seq, Txy& current,
                            const TFrameDrawing& draw, int width, int height, int delayMs) {
    WriteAnimatedGif(path, SequencePictures(seq, current, draw, width, height), delayMs);
}

std::unique_ptr<TdataList> SequenceShapes(const TVisSeqList& seq, const TTreeShapeInputs& in) {
    const int n = in.shape.RefSpecimen->nLM();
    auto shapes = std::make_unique<TdataList>();
    int k = 0;
    for (const TVisFrame* frame : PlayedShapes(seq)) {
        auto T = std::make_unique<TSpecimen>(n, 2);
        MappedShape(in, frame->Coeff, *T);
        // Numbers count the kept shapes, not the frames: for shapes A, A, B the third frame
        // becomes "Seq. 2".
        T->setID("Seq. " + std::to_string(++k));
        T->setComment("computed by Arbolin");
        shapes->Add(std::move(T));
    }
    return shapes;
}

void WriteSequenceShapes(const std::string& path, const TVisSeqList& seq,
                         const TTreeShapeInputs& in) {
    std::unique_ptr<TdataList> shapes = SequenceShapes(seq, in);
    SaveSpecimens(path, *shapes);
}
