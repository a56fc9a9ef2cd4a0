#!/usr/bin/env python3
"""Fails on an #include "..." that crosses the layer graph the wrong way.

The graph (also written in the top CMakeLists.txt and the README):
model <- fig <- render <- edit <- modes <- attributes, export, preferences,
library, scripting <- app. A folder may include its own files and those of the layers
below it; the five window-side folders do not include each other. Prints
every offending include as file:line and exits 1.

Usage: check_layers.py SOURCE_DIR
"""
import os
import re
import sys

SHELL = ["attributes", "export", "preferences", "library", "scripting"]
BELOW = {
    "model": set(),
    "fig": {"model"},
    "render": {"model", "fig"},
    "edit": {"model", "fig", "render"},
    "modes": {"model", "fig", "render", "edit"},
}
for folder in SHELL:
    BELOW[folder] = {"model", "fig", "render", "edit", "modes"}
BELOW["app"] = {"model", "fig", "render", "edit", "modes"} | set(SHELL)

# The one exception of the graph, the object kinds' virtual draw and getBounds
# defined in render/ for kinds declared in model/, needs no entry here: those
# definitions live in render/ and include model/ as any render file may.

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def check(root):
    faults = []
    for folder, allowed in BELOW.items():
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cpp")):
                continue
            file = os.path.join(path, name)
            with open(file, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1).split("/")[0] if "/" in m.group(1) else None
                    if target is None or target not in BELOW or target == folder:
                        continue
                    if target not in allowed:
                        faults.append(f"{folder}/{name}:{number}: {folder}/ may not include "
                                      f"{m.group(1)} ({target}/ is not below {folder}/)")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer graph")
        return 1
    print("layer graph kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
