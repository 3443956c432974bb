#pragma once
#include "app/VisLink.h"

struct TPlotContext;
struct TPlotOptionSet;
class Workspace;

// The makers of the two visualization windows that the main window hands to the tree plots:
// each window draws with the workspace's shapes and its own options of the set.
TVisFactory TreeVisFactory(const TPlotContext& context, Workspace& ws, TPlotOptionSet& options);
TVisFactory GraphVisFactory(const TPlotContext& context, Workspace& ws, TPlotOptionSet& options);
// The morphospace's: the tree plot's window with the tree plot's options, named for the
// morphospace ("Morphospace visualization plot").
TVisFactory MorphospaceVisFactory(const TPlotContext& context, Workspace& ws,
                                  TPlotOptionSet& options);
