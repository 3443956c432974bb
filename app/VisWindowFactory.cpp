#include "app/VisWindowFactory.h"

#include "app/VisGraphWindow.h"
#include "app/VisTreeWindow.h"
#include "plot/options/PlotOptionSet.h"

TVisFactory TreeVisFactory(const TPlotContext& context, Workspace& ws, TPlotOptionSet& options) {
    return [context, &ws, &options](const TVisHost& host, QWidget* owner) -> TVisViewer* {
        return new TPlotTreeVisF(context, ws, options.TreeVisOptions, host, owner);
    };
}

TVisFactory GraphVisFactory(const TPlotContext& context, Workspace& ws, TPlotOptionSet& options) {
    return [context, &ws, &options](const TVisHost& host, QWidget* owner) -> TVisViewer* {
        return new TPlotGraphVisF(context, ws, options.GraphVisOptions, host, owner);
    };
}

TVisFactory MorphospaceVisFactory(const TPlotContext& context, Workspace& ws,
                                  TPlotOptionSet& options) {
    return [context, &ws, &options](const TVisHost& host, QWidget* owner) -> TVisViewer* {
        return new TPlotTreeVisF(context, ws, options.TreeVisOptions, host,
                                 {"MorphospaceVisF", "Morphospace visualization plot",
                                  "MorphospaceVisF", "Morphospace visualization", false},
                                 owner);
    };
}
