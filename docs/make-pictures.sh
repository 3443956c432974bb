#!/usr/bin/env bash
# Makes the pictures of the manual (docs/images/) with the program itself, from the bundled
# example (examples/): the consensus plot, the tree plot, the additive-tree plot, two shape
# visualizations and the animation of a sequence; then two windows of the desktop program driven
# offscreen (the Morphospace window with a point placed, the tree plot zoomed in with Find). Run
# from anywhere: docs/make-pictures.sh. ARBOLIN_PROGRAM may name a program already built (for
# instance build/test/app/arbolin); otherwise ./arbolin builds the optimised one.
# ARBOLIN_WINDOW_PICTURES may name the window_pictures program already built; otherwise it is
# built beside the tests in build/test.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
IMAGES="$ROOT/docs/images"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

arbolin_run() {
    if [ -n "${ARBOLIN_PROGRAM:-}" ]; then
        "$ARBOLIN_PROGRAM" run "$@"
    else
        "$ROOT/arbolin" run "$@"
    fi
}

# The look of the pictures comes from docs/pictures.ini, a settings file as the desktop program
# writes it: numbered landmarks with arrows on the consensus plot; larger, filled and numbered
# landmarks and wider margins on the shape figures. The manual gives these commands as they are.
SETTINGS="$ROOT/docs/pictures.ini"

# The consensus plot: the squirrels' consensus with an arrow to every genus's landmark.
arbolin_run --data "$ROOT/examples/squirrels.lmk" --figures png --figure-size 480x420 \
    --consensus-plot vectors --settings "$SETTINGS" --quiet --out "$WORK/consensus"

# The example's tree has every tip at the same distance from the root, so it opens as an
# ultrametric tree too: the tree plot, and the shape at node 4 (the cluster of Marmota, Cynomys,
# Spermophilus and Xerus).
arbolin_run --data "$ROOT/examples/squirrels.lmk" --ultrametric "$ROOT/examples/squirrels.nex" \
    --figures png --figure-size 520x420 --shape-at htu:4 --settings "$SETTINGS" \
    --quiet --out "$WORK/ultrametric"

# The same shape for a paper: the change drawn three times, the cells shaded by the change of
# area.
arbolin_run --data "$ROOT/examples/squirrels.lmk" --ultrametric "$ROOT/examples/squirrels.nex" \
    --figures png --figure-size 520x460 --shape-at htu:4 --magnify 3 --heat-map \
    --settings "$SETTINGS" --quiet --out "$WORK/heat-map"

# The additive tree: its plot, and Marmota's shape drawn from the starting form at node 4.
arbolin_run --data "$ROOT/examples/squirrels.lmk" --additive "$ROOT/examples/squirrels.nex" \
    --figures png --figure-size 520x420 --shape-at otu:Marmota --start htu:4 \
    --settings "$SETTINGS" --quiet --out "$WORK/additive"

# The additive tree with the clade of node 4 collapsed into a triangle.
arbolin_run --data "$ROOT/examples/squirrels.lmk" --additive "$ROOT/examples/squirrels.nex" \
    --figures png --figure-size 520x420 --collapse htu:4 --settings "$SETTINGS" \
    --quiet --out "$WORK/collapsed"

# The shape at node 4 of the additive tree with the 95% confidence ellipse of each landmark, the
# change and the ellipses drawn twice.
arbolin_run --data "$ROOT/examples/squirrels.lmk" --additive "$ROOT/examples/squirrels.nex" \
    --figures png --figure-size 520x460 --shape-at htu:4 --magnify 2 --ellipses \
    --settings "$SETTINGS" --quiet --out "$WORK/ellipses"

# The animation of the path from Sciurus to Marmota: up to the node the two share and down again,
# three frames along each step.
arbolin_run --data "$ROOT/examples/squirrels.lmk" --additive "$ROOT/examples/squirrels.nex" \
    --figures gif --figure-size 520x420 --sequence otu:Sciurus,otu:Marmota --frames 3 \
    --settings "$SETTINGS" --quiet --out "$WORK/sequence"

# The morphospace: the genera on PC1 and PC2 with the additive tree through the space.
arbolin_run --data "$ROOT/examples/squirrels.lmk" --additive "$ROOT/examples/squirrels.nex" \
    --pca ols --figures png --figure-size 640x480 --quiet --out "$WORK/morphospace"

# The windows: built beside the tests (it drives the main window as the GUI tests do).
window_pictures() {
    if [ -n "${ARBOLIN_WINDOW_PICTURES:-}" ]; then
        echo "$ARBOLIN_WINDOW_PICTURES"
        return
    fi
    local dir="$ROOT/build/test"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARBOLIN_SANITIZE=ON >&2
    fi
    cmake --build "$dir" --target window_pictures >&2
    echo "$dir/tests/app/window_pictures"
}
mkdir -p "$WORK/windows"
QT_QPA_PLATFORM=offscreen "$(window_pictures)" "$ROOT/examples" "$WORK/windows"

mkdir -p "$IMAGES"
keep() {
    cp "$1" "$IMAGES/$2"
    echo "Wrote $IMAGES/$2"
}
keep "$WORK/consensus/consensus.png" consensus-plot.png
keep "$WORK/ultrametric/tree.png" tree-plot.png
keep "$WORK/ultrametric/shape-htu-4.png" shape-htu-4.png
keep "$WORK/heat-map/shape-htu-4.png" shape-heat-map.png
keep "$WORK/additive/tree.png" additive-tree-plot.png
keep "$WORK/collapsed/tree.png" collapsed-clade.png
keep "$WORK/additive/shape-otu-Marmota.png" shape-from-start.png
keep "$WORK/ellipses/shape-htu-4.png" shape-ellipses.png
keep "$WORK/sequence/sequence.gif" sequence.gif
keep "$WORK/morphospace/morphospace.png" morphospace.png
keep "$WORK/windows/morphospace-window.png" morphospace-window.png
keep "$WORK/windows/tree-find.png" tree-find.png
