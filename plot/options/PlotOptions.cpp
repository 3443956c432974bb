/*
 * Ties the fields of the plot options to their keys in the INI file. Loading happens in the
 * constructors: the base class reads the common fields, then the derived class reads its own from
 * the same section. Saving runs through TOptions::Save, which writes the common fields and then
 * calls the virtual SaveOwn. A key must be spelled the same on both sides, since a mismatch would
 * silently give the default at the next start.
 */
#include "plot/options/PlotOptions.h"

#include "plot/options/IniFile.h"
#include "plot/options/IniSection.h"

#include <utility>

namespace {

// The keys of the curve and link pens, which the consensus and the visualization options share,
// in the order they are written.
template <class Visit, class Options> void CurveAndLinkKeys(const Visit& visit, Options& o) {
    // With a reader these calls fill the fields, and with a writer they store them; Options is
    // then deduced as const, because SaveOwn is const. A key added here is both loaded and saved
    // for the two classes that use the list.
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
    // Uses name, because section has been moved from by now. The default member initializers have
    // already run, so each field holds its default when it is read. The reader raises on bad
    // values, so one bad text ends the construction of the whole object.
    const TIniSectionReader read(ini, name);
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
    // Keeps the base fields and those of SaveOwn in one disk write. Inside the batch of a caller
    // it only raises the count, and the write waits for that outer batch.
    const TIniFile::Batch batch(ini);
    const TIniSectionWriter write(ini, name);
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
    // Reaches the derived class through the virtual call. Loading has no such hook: during the
    // base constructor a virtual call would not reach the derived class, so each derived
    // constructor reads its own keys.
    SaveOwn(ini);
}

// ---- TOptionsConsen

TOptionsConsen::TOptionsConsen(QString section) : TOptions(std::move(section)) {}

TOptionsConsen::TOptionsConsen(const TIniFile& ini, QString section)
    : TOptions(ini, std::move(section)) {
    // The base constructor has consumed section, so the name it stored is used. The fields of this
    // class received their defaults after the base was built and before this body runs.
    const TIniSectionReader read(ini, name);
    CurveAndLinkKeys(read, *this);
    read("ArrowWidth", ArrowWidth);
    read("ArrowColor", ArrowColor);
    read("ArrowStyle", ArrowStyle);
    read("MaxArrowProp", MaxArrowProp);
}

// Called from Save, whose batch is still open, so these writes do not each sync the file.
void TOptionsConsen::SaveOwn(TIniFile& ini) const {
    const TIniSectionWriter write(ini, name);
    CurveAndLinkKeys(write, *this);
    write("ArrowColor", ArrowColor);
    write("ArrowWidth", ArrowWidth);
    write("ArrowStyle", ArrowStyle);
    write("MaxArrowProp", MaxArrowProp);
}

// ---- TOptionsOrd

TOptionsOrd::TOptionsOrd(QString section) : TOptions(std::move(section)) {}

TOptionsOrd::TOptionsOrd(const TIniFile& ini, QString section) : TOptions(ini, std::move(section)) {
    const TIniSectionReader read(ini, name);
    read("VisPointColor", VisPointColor);
    read("AxesColor", AxesColor);
    read("AxesWidth", AxesWidth);
    read("AxesStyle", AxesStyle);
    read("TreeColor", TreeColor);
    read("TreeWidth", TreeWidth);
    read("LabelHeight", LabelHeight);
}

void TOptionsOrd::SaveOwn(TIniFile& ini) const {
    const TIniSectionWriter write(ini, name);
    // The order differs from that in the constructor, which is harmless because values are found
    // by key and not by position.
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
    const TIniSectionReader read(ini, name);
    CurveAndLinkKeys(read, *this);
    read("ReferenceColor", ReferenceColor);
    read("GridWidth", GridWidth);
    read("GridColor", GridColor);
    read("GridStyle", GridStyle);
    // Some keys differ from their field names, as here, or "RefFill" for ReferenceFill. The key is
    // what existing files contain; changing it would lose the users' stored values.
    read("Square", SquareGrid);
    read("nX", nX);
    read("nY", nY);
    read("Vectors", Vectors);
    // The default 0.03 survives its trip through three-decimal text; a default such as 0.0004
    // would come back as 0.
    read("MaxArrowProp", MaxArrowProp);
    // SeqDelay and SeqFrames take the 16-bit overload, so a stored 70000 raises an error instead
    // of wrapping to 4464.
    read("SeqDelay", SeqDelay);
    read("SeqFrames", SeqFrames);
    read("RefFill", ReferenceFill);
    read("RefShow", ReferenceShow);
    read("TransfPointsShow", TransformedPointsShow);
    read("RefArrowShow", ReferenceArrowShow);
    read("GridShow", GridShow);
}

void TOptionsGrid::SaveOwn(TIniFile& ini) const {
    const TIniSectionWriter write(ini, name);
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
