/*
 * Turns a plot's drawing routine, or pixels already at hand, into the bytes of a picture file.
 * WritePicture takes the format from the path and then goes one of two ways: raster formats pass
 * an image through RasterPicture, while vector formats run the drawing routine on an SVG, EMF or
 * PDF device through VectorPicture. Either way the bytes are complete in memory before WriteBytes
 * opens the file, so a drawing that fails does not touch the disk.
 */
#include "plot/devices/PictureFile.h"

#include "core/ElmkException.h"
#include "core/SafeFile.h"
#include "plot/devices/EmfDevice.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <array>
#include <cmath>

namespace {
struct FormatInfo {
    TPictureFormat format;
    const char* extension;
};
// The order of the rows is also the order in which PictureFormatOf names the extensions in its
// error message. A new format needs a row here, and IsRaster and VectorPicture decide how it is
// encoded.
constexpr std::array<FormatInfo, 5> kFormats = {{{TPictureFormat::Bmp, "bmp"},
                                                 {TPictureFormat::Emf, "emf"},
                                                 {TPictureFormat::Png, "png"},
                                                 {TPictureFormat::Svg, "svg"},
                                                 {TPictureFormat::Pdf, "pdf"}}};

QByteArray SvgPicture(int width, int height, const TDrawRoutine& draw, const TPictureTitle& t) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    // With a view box equal to the size, one unit of the drawing is one pixel of the picture.
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(PictureDpi);
    svg.setTitle(t.title);
    svg.setDescription(t.application);
    QPainter p;
    if (!p.begin(&svg)) throw ElmkException("Cannot draw an SVG picture");
    draw(p, width, height);
    // The generator completes the document when painting ends, so the buffer must be read after
    // this.
    p.end();
    return buffer.data();
}

QByteArray EmfPicture(int width, int height, const TDrawRoutine& draw, const TPictureTitle& t) {
    EmfDevice emf(width, height, t.application, t.title);
    QPainter p;
    if (!p.begin(&emf)) throw ElmkException("Cannot draw an EMF picture");
    draw(p, width, height);
    p.end();
    return emf.data();
}

QByteArray PdfPicture(int width, int height, const TDrawRoutine& draw, const TPictureTitle& t) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(PictureDpi);
    pdf.setCreator(t.application);
    pdf.setTitle(t.title);
    // Page sizes are whole points: the page is rounded up, never cutting the drawing.
    const QSizeF points(std::ceil(width * 72.0 / PictureDpi),
                        std::ceil(height * 72.0 / PictureDpi));
    // At 96 dots per inch a width of 100 pixels is exactly 75 points, while 101 pixels are 75.75
    // points and become 76. Zero margins put the drawing's origin in the corner of the page.
    pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&pdf)) throw ElmkException("Cannot draw a PDF picture");
    draw(p, width, height);
    // Ending the painter writes the closing part of the PDF; before this the buffer holds an
    // unfinished file.
    p.end();
    return buffer.data();
}

void WriteBytes(const std::string& path, const QByteArray& bytes) {
    SafeFile f(path);
    f.out().write(bytes.constData(), bytes.size());
    f.commit();
}
} // namespace

TPictureFormat PictureFormatOf(const std::string& path) {
    const std::string ext = UpperExt(path);
    for (const FormatInfo& f : kFormats)
        if (ext == UpperCase(std::string(".") + f.extension)) return f.format;
    // The separator depends on the position: none before the first extension, " or " before the
    // last (k = 4 of five rows) and a comma before those between.
    std::string accepted;
    for (size_t k = 0; k < kFormats.size(); ++k)
        accepted += (k == 0                     ? ""
                     : k + 1 == kFormats.size() ? " or "
                                                : ", ") +
                    std::string(".") + kFormats[k].extension;
    throw ElmkException("Unsupported file type for pictures of screen: use " + accepted);
}

// The comparison is exact, so "PNG" and ".png" both give nullopt, unlike the case-blind
// PictureFormatOf.
std::optional<TPictureFormat> PictureFormatNamed(std::string_view name) {
    for (const FormatInfo& f : kFormats)
        if (name == f.extension) return f.format;
    return std::nullopt;
}

const char* PictureExtension(TPictureFormat format) {
    for (const FormatInfo& f : kFormats)
        if (f.format == format) return f.extension;
    return "";
}

bool IsRaster(TPictureFormat format) {
    return format == TPictureFormat::Bmp || format == TPictureFormat::Png;
}

QImage DrawnImage(int width, int height, const TDrawRoutine& draw) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) throw ElmkException("Not enough memory for a picture of this size");
    // A new QImage has uninitialised pixels, so whatever the routine leaves undrawn needs this
    // white.
    image.fill(Qt::white);
    QPainter p(&image);
    draw(p, width, height);
    return image;
}

// Any format other than Bmp is encoded as PNG, so the caller settles with IsRaster that the format
// is a raster one.
QByteArray RasterPicture(const QImage& image, TPictureFormat format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const char* kind = format == TPictureFormat::Bmp ? "BMP" : "PNG";
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, kind))
        throw ElmkException(std::string("Cannot write the picture as ") + kind);
    return buffer.data();
}

QByteArray VectorPicture(TPictureFormat format, int width, int height, const TDrawRoutine& draw,
                         const TPictureTitle& title) {
    switch (format) {
    case TPictureFormat::Emf:
        return EmfPicture(width, height, draw, title);
    case TPictureFormat::Svg:
        return SvgPicture(width, height, draw, title);
    case TPictureFormat::Pdf:
        return PdfPicture(width, height, draw, title);
    // Bmp and Png end here, as they have no vector form.
    default:
        throw ElmkException(std::string("No vector picture as ") + PictureExtension(format));
    }
}

void WritePicture(const std::string& path, const TPicture& picture) {
    // Comes first so that an unsupported extension raises before any drawing is done.
    const TPictureFormat format = PictureFormatOf(path);
    if (picture.width <= 0 || picture.height <= 0)
        throw ElmkException("The plot is empty: there is no picture to save");
    QByteArray bytes;
    if (IsRaster(format)) {
        // Pixels supplied by the caller are cut to the picture's size from the top left corner.
        // The drawing routine is not called in that case; in the others it must be set.
        const QImage pixels = picture.pixels
                                  ? picture.pixels().copy(0, 0, picture.width, picture.height)
                                  : DrawnImage(picture.width, picture.height, picture.draw);
        bytes = RasterPicture(pixels, format);
    } else {
        bytes = VectorPicture(format, picture.width, picture.height, picture.draw, picture.title);
    }
    WriteBytes(path, bytes);
}
