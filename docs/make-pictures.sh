#!/usr/bin/env bash
# Makes the pictures of the manual (docs/images/) with the program itself, from the bundled
# example. Run from anywhere: docs/make-pictures.sh. ARBOLIN_PROGRAM may name a program already
# built (for instance build/test/app/arbolin); otherwise ./arbolin builds the optimised one.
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

# The consensus plot: the squirrels' consensus with an arrow to every genus's landmark and the
# landmark numbers, the look taken from a settings file as the desktop program writes it.
cat >"$WORK/Arbolin.ini" <<'INI'
[Config]
DecimalChar=.
[PlotConsensusOp]
LabelPoints=True
LabelSize=10
Radius=3
MaxArrowProp=8
xMargin=20
yMargin=20
INI
arbolin_run --data "$ROOT/examples/squirrels.lmk" --figures png --figure-size 480x420 \
    --consensus-plot vectors --settings "$WORK/Arbolin.ini" --quiet --out "$WORK/consensus"

mkdir -p "$IMAGES"
cp "$WORK/consensus/consensus.png" "$IMAGES/consensus-plot.png"
echo "Wrote $IMAGES/consensus-plot.png"
