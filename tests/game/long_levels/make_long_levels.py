#!/usr/bin/env python3
"""Writes two levels of one repeating 100 m pattern, 400 m and 1,600 m long, for
measuring how the frame's cost grows with the length of a level:

    tests/game/long_levels/make_long_levels.py OUT_DIR

OUT_DIR gets levels/long-400.json, levels/long-1600.json and a catalog.json that lists
them (copied from CATALOG, default assets/catalog.json, with its levels replaced), so a
copy of a build's folder with OUT_DIR as its assets plays them as levels 0 and 1."""
import json
import math
import os
import sys


def level(length):
    # A gentle S-bend every 100 m so the road is not one straight box.
    path = []
    z = 0.0
    step = 25.0
    while z <= length + 25.0:
        x = 4.0 * math.sin(z / 100.0 * math.pi)
        path.append({"position": [round(x, 2), 0.0, z], "width": 9})
        z += step
    finish = length - 15.0
    objects = []
    pieces = [{"kind": "road", "from": 0.0, "to": length + 5.0}]
    for base in range(0, int(length), 100):
        objects.append({"kind": "coins", "from": base + 10, "to": base + 40, "every": 5})
        objects.append({"kind": "coins", "from": base + 60, "to": base + 90, "every": 6})
        objects.append({"kind": "sign", "at": base + 45, "offset": 5.8, "icon": "police"})
        if base + 70 < finish:
            objects.append({"kind": "police", "at": base + 70, "offset": 3.3 if base % 200 else -3.3,
                            "yaw": 10 if base % 200 else -10})
        objects.append({"kind": "decor", "model": "randomTree", "at": base + 22, "offset": -13, "scale": 1.3})
        objects.append({"kind": "decor", "model": "randomTree", "at": base + 48, "offset": 14, "scale": 1.2})
        pieces.append({"kind": "barrier", "from": base + 50, "to": base + 95, "side": "both", "height": 0.8})
    objects.append({"kind": "key", "at": 55, "offset": 0.5})
    dashboard = {
        "steeringWheel": {"position": [-0.5, -1.05, 2.6], "scale": [0.75, 0.75, 0.75]},
        "lever": {"position": [0.58, -1.1, 2.6], "scale": [0.75, 0.75, 0.75]},
        "speedArrow": {"position": [0.08, -1.22, 2.6], "scale": [0.75, 0.75, 0.75]},
    }
    cameras = {
        "start": {"at": 13, "offset": 3.5, "height": 1.6, "lookAtCar": True, "lookAtOffset": [0, 0.8, 0],
                  "fieldOfView": 50},
        "driving": {"at": 0, "height": 4, "followCar": True, "followOffset": [0, 3.8, -8],
                    "followDamping": [0.25, 0.35, 0.25], "lookAtCar": True, "lookAtOffset": [0, 1, 0],
                    "lookAtDamping": 0.1, "fieldOfView": 60},
        "won": {"at": finish + 7, "offset": 6, "height": 2.5, "lookAtCar": True, "lookAtOffset": [0, 0.8, 0],
                "fieldOfView": 45},
        "failed": {"at": 0, "height": 6, "followCar": True, "followOffset": [0, 7, -11], "lookAtCar": True,
                   "lookAtOffset": [0, 0.5, 0]},
    }
    return {
        "name": f"Long {length}",
        "theme": "day",
        "path": path,
        "pieces": pieces,
        "objects": objects,
        "ends": [{"kind": "finish", "at": finish}, {"kind": "fall", "depth": 12}],
        "cameras": cameras,
        "car": {"at": 5},
        "dashboard": dashboard,
    }


def main():
    out = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    catalog_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "..", "assets", "catalog.json")
    os.makedirs(os.path.join(out, "levels"), exist_ok=True)
    names = []
    for length in (400, 1600):
        name = f"levels/long-{length}.json"
        with open(os.path.join(out, name), "w") as f:
            json.dump(level(length), f, indent=1)
        names.append(name)
    with open(catalog_path) as f:
        catalog = json.load(f)
    catalog["levels"] = names
    with open(os.path.join(out, "catalog.json"), "w") as f:
        json.dump(catalog, f, indent=1)


if __name__ == "__main__":
    main()
