#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "plot/layout/FrameWeights.h"
#include "plot/layout/VisFrames.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;

// Draws the shape of the current coefficients on a canvas of width x height pixels: a window's
// or the batch's visualization drawing.
using TFrameDrawing = std::function<void(QPainter& canvas, int width, int height)>;

// The pictures of the frames that playback shows (PlayedFrames), in order, one per shape: a
// frame with the shape of the frame before it (a path over the top reaches the node they share
// more than once) is not drawn again. Before each is drawn,
// `current` (the coefficients the drawing reads) becomes that frame's Coeff; afterwards it is
// given back its own value, also when a drawing fails. Every frame's Coeff must be computed
// (ElmkException otherwise).
std::vector<QImage> SequencePictures(const TVisSeqList& seq, Txy& current,
                                     const TFrameDrawing& draw, int width, int height);

// Those pictures as an animated GIF that loops forever, delayMs milliseconds between frames.
void WriteSequenceAnimation(const std::string& path, const TVisSeqList& seq, Txy& current,
                            const TFrameDrawing& draw, int width, int height, int delayMs);

// The mapped configuration (MappedShape) of every frame that playback shows, one per shape as
// the pictures, with the IDs "Seq. 1", "Seq. 2", ...: the shapes in the reference's frame.
std::unique_ptr<TdataList> SequenceShapes(const TVisSeqList& seq, const TTreeShapeInputs& in);

// Those configurations as an LMK file.
void WriteSequenceShapes(const std::string& path, const TVisSeqList& seq,
                         const TTreeShapeInputs& in);
