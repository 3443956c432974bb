#pragma once
#include "cli/FigureOptions.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

class QGuiApplication;
class TOptionsConsen;
class Workspace;

// The figures of a batch run, drawn by the same routines as the desktop program's plot
// windows, on picture devices chosen by the format.
class BatchFigures {
public:
    // Takes the plot options from the settings file when one is given (its reals read with its
    // own decimal character, as the desktop program reads them), otherwise the defaults. Raises
    // ElmkException when the file is missing or one of its plot options is not a number.
    explicit BatchFigures(const FigureOptions& options);
    ~BatchFigures();

    bool wanted() const { return !options_.formats.empty(); }

    // Writes consensus.<ext> into the folder for every format asked; `wrote` hears of each file.
    void writeConsensus(const Workspace& ws, const std::string& folder,
                        const std::function<void(const std::string&)>& wrote);

private:
    FigureOptions options_;
    std::unique_ptr<TOptionsConsen> consensusOptions_;
};

// A Qt Gui application for the length of a run that draws figures: fonts need one, a display
// does not. Unless QT_QPA_PLATFORM names a platform, it runs on the offscreen platform, so
// figures are drawn the same with or without a display. Does nothing when not asked to or when
// an application exists already.
class FigureApplication {
public:
    explicit FigureApplication(bool wanted);
    ~FigureApplication();
    FigureApplication(const FigureApplication&) = delete;
    FigureApplication& operator=(const FigureApplication&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
    QtMessageHandler previousHandler_ = nullptr;
};
