/*
 * Holds the five option objects and moves them between memory and the INI file, each under its own
 * section name. Loading replaces the objects one by one, so an error in one section does not stop
 * the others. Saving wraps them all in a single batch.
 */
#include "plot/options/PlotOptionSet.h"

#include <exception>

namespace {
// Creates one object from its section, or keeps the defaults and notes the error.
template <class T>
void LoadOne(const TIniFile& ini, std::unique_ptr<T>& options, std::vector<std::string>& errors) {
    try {
        // The new object is complete before the old one is replaced, so when its constructor
        // throws, options still points to an object whose name can be used below.
        options = std::make_unique<T>(ini, options->name);
    } catch (const std::exception& e) {
        errors.push_back("Settings [" + options->name.toStdString() + "]: " + e.what());
        // Starts again from the section name alone, so fields read before the bad value do not
        // remain mixed with defaults.
        options = std::make_unique<T>(options->name);
    }
}
} // namespace

TPlotOptionSet::TPlotOptionSet()
    : ConsensusPlotOptions(std::make_unique<TOptionsConsen>(ConsensusSection)),
      TreePlotOptions(std::make_unique<TOptionsOrd>(TreeSection)),
      GraphPlotOptions(std::make_unique<TOptionsOrd>(GraphSection)),
      TreeVisOptions(std::make_unique<TOptionsGrid>(TreeVisSection)),
      GraphVisOptions(std::make_unique<TOptionsGrid>(GraphVisSection)) {}

std::vector<std::string> TPlotOptionSet::Load(const TIniFile& ini) {
    std::vector<std::string> errors;
    LoadOne(ini, ConsensusPlotOptions, errors);
    LoadOne(ini, TreePlotOptions, errors);
    LoadOne(ini, GraphPlotOptions, errors);
    LoadOne(ini, TreeVisOptions, errors);
    LoadOne(ini, GraphVisOptions, errors);
    return errors;
}

void TPlotOptionSet::Save(TIniFile& ini) const {
    // Each Save opens a batch of its own inside this one, so the count goes from 1 to 2 and back
    // to 1. It reaches 0 only when this batch ends, after the last object, and the file is synced
    // once.
    const TIniFile::Batch batch(ini);
    ConsensusPlotOptions->Save(ini);
    TreePlotOptions->Save(ini);
    GraphPlotOptions->Save(ini);
    TreeVisOptions->Save(ini);
    GraphVisOptions->Save(ini);
}
