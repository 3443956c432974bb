#pragma once
#include "plot/options/PlotPens.h"

#include <QString>

#include <cstdint>

class TIniFile;

// The look of a plot: colours, line styles, sizes and margins, each kept under its key in one
// section of the settings file. Besides the settings, the options carry the working scale of
// the last drawing (data box and pixels per data unit), which the drawing routines set and read.
//
// Each class has two constructors: from a section name alone (every field at its default) and
// from the settings file (every key read, a missing key giving the default). Reading a key that
// holds no number raises ElmkException.
class TOptions {
public:
    explicit TOptions(QString section);
    TOptions(const TIniFile& ini, QString section);
    virtual ~TOptions() = default;
    TOptions(const TOptions&) = default;
    TOptions& operator=(const TOptions&) = default;

    // Writes every persisted field to the section `name`: the base fields first, then the
    // class's own.
    void Save(TIniFile& ini) const;

    QString name;
    TColor PointColor = 0;
    int radius = 3;
    bool PointFill = false;
    int PointWidth = 1;
    bool LabelPoints = false;
    int LabelSize = 10;
    TColor LabelColor = 0;
    int xMargin = 5;
    int yMargin = 5;
    TColor BackgroundColor = 16777215;
    // the working scale of the last drawing
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    double FactX = 0, FactY = 0;
    double range_x = 0, range_y = 0;
    // Read from the key "Image" but never written; no drawing consults it.
    bool ShowImage = false;

protected:
    virtual void SaveOwn(TIniFile& ini) const = 0;
};

// The consensus plot.
class TOptionsConsen : public TOptions {
public:
    explicit TOptionsConsen(QString section);
    TOptionsConsen(const TIniFile& ini, QString section);

    int CurveWidth = 1;
    TPenStyle CurveStyle = TPenStyle::Dot;
    TColor CurveColor = 255;
    TColor LinksColor = 0;
    int LinksWidth = 1;
    TPenStyle LinksStyle = TPenStyle::Dot;
    int ArrowWidth = 1;
    TColor ArrowColor = 32768;
    TPenStyle ArrowStyle = TPenStyle::Dash;
    double MaxArrowProp = 30; // largest arrowhead in pixels

protected:
    void SaveOwn(TIniFile& ini) const override;
};

// The tree and additive-tree plots.
class TOptionsOrd : public TOptions {
public:
    explicit TOptionsOrd(QString section);
    TOptionsOrd(const TIniFile& ini, QString section);

    TColor VisPointColor = 255;
    TColor AxesColor = 0;
    int AxesWidth = 1;
    TPenStyle AxesStyle = TPenStyle::Solid;
    TColor TreeColor = 0;
    int TreeWidth = 1;
    int LabelHeight = 10;

protected:
    void SaveOwn(TIniFile& ini) const override;
};

// The two shape visualizations with their deformation grids.
class TOptionsGrid : public TOptions {
public:
    explicit TOptionsGrid(QString section);
    TOptionsGrid(const TIniFile& ini, QString section);

    int CurveWidth = 1;
    TPenStyle CurveStyle = TPenStyle::Dot;
    TColor CurveColor = 255;
    TColor ReferenceColor = 16711680;
    TColor LinksColor = 0;
    int LinksWidth = 1;
    TPenStyle LinksStyle = TPenStyle::Dot;
    int GridWidth = 1;
    TColor GridColor = 32768;
    TPenStyle GridStyle = TPenStyle::Dot;
    bool SquareGrid = true;
    int nX = 10;
    int nY = 10;
    bool Vectors = false;
    double MaxArrowProp = 0.03;   // largest arrowhead as a share of the canvas width
    std::uint16_t SeqDelay = 500; // milliseconds between the frames of a sequence
    // frames per step of a sequence played or saved; 0: about two seconds of frames at SeqDelay
    std::uint16_t SeqFrames = 0;
    bool ReferenceFill = false;
    bool ReferenceShow = true;
    bool TransformedPointsShow = true;
    bool ReferenceArrowShow = true;
    bool GridShow = true;

protected:
    void SaveOwn(TIniFile& ini) const override;
};
