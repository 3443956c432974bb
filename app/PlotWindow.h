#pragma once
#include "app/PlotPrinting.h"
#include "plot/devices/PictureFile.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QMenu;
class QMouseEvent;
class TAboutF;
class TIniFile;
class TOptions;
class TPaintBox;
class TUserDialogs;

// What every plot window takes from the main window.
struct TPlotContext {
    TUserDialogs* dialogs = nullptr;
    TIniFile* ini = nullptr;
    std::function<void()> viewReport;               // "View report..."
    std::function<void()> showHelp;                 // "Contents"
    std::function<void(const std::string&)> report; // a line for the report; may be empty
    QString errorCaption = "Arbolin - Tree";
};

// How a window's output commands differ from the others'.
struct TPlotOutputRules {
    TPrintLayout print;         // title and layout of "Print plot..."
    TPictureTitle pictureTitle; // description of EMF, SVG and PDF pictures
};

// The frame of every plot window: the paint box, the menus File ("Save plot...", "Print
// plot...", the window's own items, "eXit"), Edit ("Copy bitmap", "Copy metafile"), Options
// (the window's own) and Help ("Contents", "About..."), the four output commands, the error box
// of its commands and its placement under "WinPos". A window adds its drawing routine, its
// output size and its own menu items.
class TPlotWindow : public QMainWindow {
    Q_OBJECT
public:
    // `defaultSize` is the size of a window that has no saved placement yet.
    TPlotWindow(const TPlotContext& context, const QString& objectName, const QString& caption,
                const QString& placementKey, TPlotOutputRules rules, QWidget* parent = nullptr,
                QSize defaultSize = QSize(560, 440));
    ~TPlotWindow() override;

    TPaintBox* paintBox() const { return paintBox_; }

    // The output commands (public so tests drive them as the menus do).
    void Saveplot1Click();
    void Printplot1Click();
    void Copy1Click();
    void CopymetafileMenuClick();
    void About1Click();

protected:
    // The window's drawing routine: the whole plot on any canvas; `scroll` is the scroll
    // position of windows that scroll, 0 for the others.
    virtual void drawPlot(QPainter& canvas, int width, int height, int scroll) = 0;
    // The size of pictures, bitmaps and metafiles.
    virtual QSize outputSize() const = 0;
    virtual int scrollPosition() const { return 0; }
    // The options whose background colour printing uses.
    virtual const TOptions& plotOptions() const = 0;
    // True while the window blocks "Save plot...", "Print plot..." and "Copy bitmap".
    virtual bool outputBlocked() const { return false; }
    // Screen painting; by default the drawing routine at the window's scroll position.
    virtual void paintScreen(QPainter& canvas, int width, int height);
    // Around a print job (the consensus plot rescales for the page and back).
    virtual void printStarting() {}
    virtual void printEnded() {}
    virtual void plotResized() {}
    virtual void plotMousePress(QMouseEvent*) {}
    virtual void plotMouseMove(QMouseEvent*) {}
    virtual void plotMouseRelease(QMouseEvent*) {}

    // Runs a command: an error ends it and shows the error box.
    void guarded(const std::function<void()>& command);
    QAction* addItem(QMenu* menu, const char* name, const QString& text,
                     std::function<void()> handler);
    // Adds a File menu item (or submenu) before "eXit".
    QAction* addFileItem(const char* name, const QString& text, std::function<void()> handler);
    QMenu* addFileMenu(const char* name, const QString& text);
    QMenu* optionsMenu() const { return optionsMenu_; }
    const TPlotContext& context() const { return context_; }

    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void paintGuarded(QPainter& canvas, int width, int height);
    TDrawRoutine routine(int scroll);

    TPlotContext context_;
    QString placementKey_;
    TPlotOutputRules rules_;
    TPaintBox* paintBox_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* exit_ = nullptr;
    QPointer<TAboutF> about_;
    QString shownPaintError_;
};
