#pragma once
#include "plot/options/IniFile.h"
#include "plot/options/PlotOptions.h"

#include <memory>
#include <string>
#include <vector>

// The plot options of the workspace: one object per kind of plot window, each in its own
// section of the settings file. Created at program start, saved at close.
struct TPlotOptionSet {
    static constexpr const char* ConsensusSection = "PlotConsensusOp";
    static constexpr const char* TreeSection = "PlotTreeOp";
    static constexpr const char* GraphSection = "PlotGraphOp";
    static constexpr const char* TreeVisSection = "PlotTreeVisualizationOp";
    static constexpr const char* GraphVisSection = "PlotGraphVisualizationOp";

    TPlotOptionSet(); // every object at its defaults

    // Creates every object from its section. An object whose section holds a value that is not
    // a number keeps its defaults; the messages of those errors are returned, one per object.
    std::vector<std::string> Load(const TIniFile& ini);
    void Save(TIniFile& ini) const;

    std::unique_ptr<TOptionsConsen> ConsensusPlotOptions;
    std::unique_ptr<TOptionsOrd> TreePlotOptions;
    std::unique_ptr<TOptionsOrd> GraphPlotOptions;
    std::unique_ptr<TOptionsGrid> TreeVisOptions;
    std::unique_ptr<TOptionsGrid> GraphVisOptions;
};

// "Defaults" of a plot window: erases the section of the options and creates the object again
// from the now empty section, so every field takes its default.
template <class T> void RestoreDefaults(TIniFile& ini, std::unique_ptr<T>& options) {
    const QString section = options->name;
    ini.EraseSection(section);
    options = std::make_unique<T>(ini, section);
}
