#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QPainter;

// Pictures of plots as files and clipboard data. Raster formats (BMP, PNG) store pixels; vector
// formats (EMF, SVG, PDF) call the plot's drawing routine on their own device, so they hold the
// plot alone at any zoom.
enum class TPictureFormat { Bmp, Emf, Png, Svg, Pdf };

// The format of a file by its extension, compared in upper case; any other extension raises
// ElmkException "Unsupported file type for pictures of screen: use .bmp, .emf, .png, .svg or .pdf".
TPictureFormat PictureFormatOf(const std::string& path);
// The format of a lower-case name as the batch front end takes it ("png"); none for others.
std::optional<TPictureFormat> PictureFormatNamed(std::string_view name);
// The lower-case file extension of a format, without the point ("png").
const char* PictureExtension(TPictureFormat format);
bool IsRaster(TPictureFormat format);

// A plot's drawing routine: the whole plot on a canvas of width x height pixels.
using TDrawRoutine = std::function<void(QPainter& canvas, int width, int height)>;

// The creator and title that vector pictures carry in their description.
struct TPictureTitle {
    QString application;
    QString title;
};

// The resolution of the vector pictures, that of the screen the plots are drawn for: one pixel
// of the drawing is one pixel at 96 dots per inch, and fonts get their screen size.
constexpr int PictureDpi = 96;

// The plot drawn on a new image of width x height pixels.
QImage DrawnImage(int width, int height, const TDrawRoutine& draw);
// BMP or PNG file contents of an image.
QByteArray RasterPicture(const QImage& image, TPictureFormat format);
// EMF, SVG or PDF file contents of a drawing of width x height pixels.
QByteArray VectorPicture(TPictureFormat format, int width, int height, const TDrawRoutine& draw,
                         const TPictureTitle& title);

// A picture of a plot: its size and drawing routine and, for the raster formats, the pixels to
// store (what the window shows); without them the raster formats are drawn afresh.
struct TPicture {
    int width = 0;
    int height = 0;
    TDrawRoutine draw;
    std::function<QImage()> pixels;
    TPictureTitle title;
};

// Writes the picture in the format of the file's extension. The extension is checked before
// anything is drawn, and the file is replaced only when the whole picture was written, so a
// refused or failed save leaves an existing file as it was. Errors raise ElmkException.
void WritePicture(const std::string& path, const TPicture& picture);
