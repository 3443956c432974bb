#include "plot/options/PlotOptions.h"

#include "core/ElmkException.h"
#include "plot/options/IniFile.h"

#include <limits>
#include <utility>

namespace {

// Reads the keys of one section into fields that hold their defaults: a missing key leaves the
// default in place.
class SectionReader {
public:
    SectionReader(const TIniFile& ini, const QString& section) : ini_(ini), section_(section) {}

    void operator()(const char* key, int& v) const { v = ReadIniInt(ini_, section_, key, v); }
    void operator()(const char* key, bool& v) const { v = ReadIniBool(ini_, section_, key, v); }
    void operator()(const char* key, double& v) const { v = ReadIniFloat(ini_, section_, key, v); }
    void operator()(const char* key, TPenStyle& v) const {
        v = PenStyleFromOrdinal(ReadIniInt(ini_, section_, key, PenStyleOrdinal(v)));
    }
    void operator()(const char* key, std::uint16_t& v) const {
        const int i = ReadIniInt(ini_, section_, key, v);
        if (i < 0 || i > std::numeric_limits<std::uint16_t>::max())
            throw ElmkException("'" + std::to_string(i) + "' is not a valid integer value");
        v = static_cast<std::uint16_t>(i);
    }

private:
    const TIniFile& ini_;
    const QString& section_;
};

class SectionWriter {
public:
    SectionWriter(TIniFile& ini, const QString& section) : ini_(ini), section_(section) {}

    void operator()(const char* key, int v) const { WriteIniInt(ini_, section_, key, v); }
    void operator()(const char* key, bool v) const { WriteIniBool(ini_, section_, key, v); }
    void operator()(const char* key, double v) const { WriteIniFloat(ini_, section_, key, v); }
    void operator()(const char* key, TPenStyle v) const {
        WriteIniInt(ini_, section_, key, PenStyleOrdinal(v));
    }
    void operator()(const char* key, std::uint16_t v) const { WriteIniInt(ini_, section_, key, v); }

private:
    TIniFile& ini_;
    const QString& section_;
};

// The keys of the curve and link pens, which the consensus and the visualization options share,
// in the order they are written.
template <class Visit, class Options> void CurveAndLinkKeys(const Visit& visit, Options& o) {
    visit("CurveColor", o.CurveColor);
    visit("CurveWidth", o.CurveWidth);
    visit("CurveStyle", o.CurveStyle);
    visit("LinksColor", o.LinksColor);
    visit("LinksWidth", o.LinksWidth);
    visit("LinksStyle", o.LinksStyle);
}

} // namespace

// ---- TOptions

TOptions::TOptions(QString section) : name(std::move(section)) {}

TOptions::TOptions(const TIniFile& ini, QString section) : name(std::move(section)) {
    const SectionReader read(ini, name);
    read("PointColor", PointColor);
    read("Radius", radius);
    read("PointFill", PointFill);
    read("PointWidth", PointWidth);
    read("LabelPoints", LabelPoints);
    read("LabelSize", LabelSize);
    read("LabelColor", LabelColor);
    read("xMargin", xMargin);
    read("yMargin", yMargin);
    read("BackgroundColor", BackgroundColor);
    read("Image", ShowImage);
}

void TOptions::Save(TIniFile& ini) const {
    const TIniFile::Batch batch(ini);
    const SectionWriter write(ini, name);
    write("Radius", radius);
    write("PointFill", PointFill);
    write("PointWidth", PointWidth);
    write("LabelPoints", LabelPoints);
    write("LabelSize", LabelSize);
    write("LabelColor", LabelColor);
    write("xMargin", xMargin);
    write("yMargin", yMargin);
    write("BackgroundColor", BackgroundColor);
    write("PointColor", PointColor);
    SaveOwn(ini);
}

// ---- TOptionsConsen

TOptionsConsen::TOptionsConsen(QString section) : TOptions(std::move(section)) {}

TOptionsConsen::TOptionsConsen(const TIniFile& ini, QString section)
    : TOptions(ini, std::move(section)) {
    const SectionReader read(ini, name);
    CurveAndLinkKeys(read, *this);
    read("ArrowWidth", ArrowWidth);
    read("ArrowColor", ArrowColor);
    read("ArrowStyle", ArrowStyle);
    read("MaxArrowProp", MaxArrowProp);
}

void TOptionsConsen::SaveOwn(TIniFile& ini) const {
    const SectionWriter write(ini, name);
    CurveAndLinkKeys(write, *this);
    write("ArrowColor", ArrowColor);
    write("ArrowWidth", ArrowWidth);
    write("ArrowStyle", ArrowStyle);
    write("MaxArrowProp", MaxArrowProp);
}

// ---- TOptionsOrd

TOptionsOrd::TOptionsOrd(QString section) : TOptions(std::move(section)) {}

TOptionsOrd::TOptionsOrd(const TIniFile& ini, QString section) : TOptions(ini, std::move(section)) {
    const SectionReader read(ini, name);
    read("VisPointColor", VisPointColor);
    read("AxesColor", AxesColor);
    read("AxesWidth", AxesWidth);
    read("AxesStyle", AxesStyle);
    read("TreeColor", TreeColor);
    read("TreeWidth", TreeWidth);
    read("LabelHeight", LabelHeight);
}

void TOptionsOrd::SaveOwn(TIniFile& ini) const {
    const SectionWriter write(ini, name);
    write("AxesColor", AxesColor);
    write("AxesWidth", AxesWidth);
    write("AxesStyle", AxesStyle);
    write("VisPointColor", VisPointColor);
    write("TreeColor", TreeColor);
    write("TreeWidth", TreeWidth);
    write("LabelHeight", LabelHeight);
}

// ---- TOptionsGrid

TOptionsGrid::TOptionsGrid(QString section) : TOptions(std::move(section)) {}

TOptionsGrid::TOptionsGrid(const TIniFile& ini, QString section)
    : TOptions(ini, std::move(section)) {
    const SectionReader read(ini, name);
    CurveAndLinkKeys(read, *this);
    read("ReferenceColor", ReferenceColor);
    read("GridWidth", GridWidth);
    read("GridColor", GridColor);
    read("GridStyle", GridStyle);
    read("Square", SquareGrid);
    read("nX", nX);
    read("nY", nY);
    read("Vectors", Vectors);
    read("MaxArrowProp", MaxArrowProp);
    read("SeqDelay", SeqDelay);
    read("SeqFrames", SeqFrames);
    read("RefFill", ReferenceFill);
    read("RefShow", ReferenceShow);
    read("TransfPointsShow", TransformedPointsShow);
    read("RefArrowShow", ReferenceArrowShow);
    read("GridShow", GridShow);
}

void TOptionsGrid::SaveOwn(TIniFile& ini) const {
    const SectionWriter write(ini, name);
    CurveAndLinkKeys(write, *this);
    write("ReferenceColor", ReferenceColor);
    write("GridColor", GridColor);
    write("GridWidth", GridWidth);
    write("GridStyle", GridStyle);
    write("nX", nX);
    write("nY", nY);
    write("Square", SquareGrid);
    write("Vectors", Vectors);
    write("MaxArrowProp", MaxArrowProp);
    write("SeqDelay", SeqDelay);
    write("SeqFrames", SeqFrames);
    write("RefFill", ReferenceFill);
    write("RefShow", ReferenceShow);
    write("TransfPointsShow", TransformedPointsShow);
    write("RefArrowShow", ReferenceArrowShow);
    write("GridShow", GridShow);
}
