#!/usr/bin/env python3
"""Simulates the example data set of snake-like heads: several specimens per species, six
fixed landmarks and two curves digitized as points, a table of species keyed on the image
names, and a tree of the species. Run from this folder: python3 make-heads.py"""
import math
import random

random.seed(20261216)

# The tree: (name, branch length, children); species names with '_' for the blank.
TREE = ("", 0, [
    ("", 1.0, [
        ("", 0.3, [
            ("", 0.6, [("Ophis_alba", 0.8, []), ("Ophis_brevis", 0.8, [])]),
            ("Ophis_collaris", 1.4, []),
        ]),
        ("", 0.9, [("Ophis_dorsalis", 0.5, []), ("Ophis_elegans", 0.5, [])]),
    ]),
    ("", 0.7, [
        ("", 1.0, [("Ophis_fasciata", 0.7, []), ("Ophis_gracilis", 0.7, [])]),
        ("", 0.5, [("Ophis_humilis", 1.2, []), ("Ophis_juncea", 1.2, [])]),
    ]),
])
# Ophis juncea has no specimen; Ophis incerta has specimens but is not in the tree.
TRAITS = 8  # landmark shifts and curve heights


def evolve(node, traits, out):
    name, length, children = node
    here = [t + random.gauss(0, 0.12 * math.sqrt(length)) for t in traits]
    if not children:
        out[name.replace("_", " ")] = here
    for child in children:
        evolve(child, here, out)


def newick(node):
    name, length, children = node
    inner = "(" + ",".join(newick(c) for c in children) + ")" if children else name
    return inner + (":%g" % length if length else "")


def outline(t):
    """The six fixed landmarks."""
    lm = [(0.0 + t[0], 0.0), (6.0, 2.5 + t[1]), (8.0 + t[2], 0.0), (6.0, -2.0 + t[3]),
          (1.0 + t[4], -1.0), (2.5, 0.8 + t[5])]
    return lm


def curve(a, b, height, u):
    pts = []
    for j in range(10):
        s = (j / 9.0) ** u  # uneven spacing, as points are clicked
        x = a[0] + (b[0] - a[0]) * s
        y = a[1] + (b[1] - a[1]) * s + height * math.sin(math.pi * s)
        pts.append((x, y))
    return pts


species = {}
evolve(TREE, [0.0] * TRAITS, species)
species["Ophis incerta"] = [random.gauss(0, 0.2) for _ in range(TRAITS)]
del species["Ophis juncea"]

COUNTS = {"Ophis alba": 3, "Ophis brevis": 3, "Ophis collaris": 2, "Ophis dorsalis": 4,
          "Ophis elegans": 3, "Ophis fasciata": 3, "Ophis gracilis": 4, "Ophis humilis": 3,
          "Ophis incerta": 2}
MISSING_EYE = {4, 15}  # specimens (0-based) whose eye was not visible

lines, table = [], ["image,genus,species"]
image = 3500
specimen = 0
for name in sorted(species):
    for k in range(COUNTS[name]):
        t = [v + random.gauss(0, 0.04) for v in species[name]]
        lm = outline(t)
        c1 = curve(lm[0], lm[1], 1.5 + t[6], random.uniform(0.8, 1.25))
        c2 = curve(lm[3], lm[4], -0.8 + t[7], random.uniform(0.8, 1.25))
        # each image at its own place, size and rotation
        ang, size = random.uniform(-0.4, 0.4), random.uniform(40, 60)
        dx, dy = random.uniform(100, 400), random.uniform(100, 300)

        def place(p):
            x, y = p
            return (dx + size * (x * math.cos(ang) - y * math.sin(ang)),
                    dy + size * (x * math.sin(ang) + y * math.cos(ang)))

        image += random.randint(1, 7)
        lines.append("LM=6")
        lmk = [place(p) for p in lm]
        if specimen in MISSING_EYE:
            lmk[5] = None
        for p in lmk:
            lines.append("-99 -99" if p is None else "%.2f %.2f" % p)
        lines.append("CURVES=2")
        for c in (c1, c2):
            lines.append("POINTS=%d" % len(c))
            lines.extend("%.2f %.2f" % place(p) for p in c)
        lines.append("IMAGE=photos\\IMG_%d.JPG" % image)
        lines.append("ID=%d" % (specimen + 1))
        specimen += 1
        if not (name == "Ophis brevis" and k == 1):  # this one lost its label
            table.append("IMG_%d,Ophis,%s" % (image, name))

with open("heads.tps", "w", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
with open("taxa.csv", "w") as f:
    f.write("\n".join(table) + "\n")
with open("heads.nex", "w") as f:
    f.write("#NEXUS\nBEGIN TREES;\n  TREE heads = %s;\nEND;\n" % newick(TREE))
# The points kept drop the curve ends, which repeat landmarks 1, 2, 4 and 5: after
# --keep-landmarks 1-6,8-15,18-25 the curve points are 7-14 and 15-22.
rows = ["before,slide,after"]
for first, last, a, b in ((7, 14, 1, 2), (15, 22, 4, 5)):
    chain = [a] + list(range(first, last + 1)) + [b]
    rows += ["%d,%d,%d" % (chain[i - 1], chain[i], chain[i + 1]) for i in range(1, len(chain) - 1)]
with open("sliders.csv", "w") as f:
    f.write("\n".join(rows) + "\n")
