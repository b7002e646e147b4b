#!/usr/bin/env python3
"""Checks that every #include "…" in the tree points down the layers.

The model (bench/), the exercise (exercise/) and the phasor diagram's
geometry (diagram/) know nothing of Qt or of the windows; nor do the
teacher's command line (tools/) over them and the class server (server/)
over that. Inside ui/: common under every window; the diagram over common; the
bench window and the protocol window over the diagram, and never each other;
app over them all, and the only one of them on the network (Qt Network).
Prints each edge that runs the other way and exits 1.

    scripts/check-layers.py            # this tree
    scripts/check-layers.py --root DIR # another tree laid out the same way
"""
import argparse
import pathlib
import re
import sys

# What each folder may include, besides itself and the standard and Qt headers.
ALLOWED = {
    "bench": set(),
    "exercise": {"bench"},
    "diagram": {"bench"},
    "tools": {"bench", "exercise"},
    "server": {"bench", "exercise", "tools"},
    "ui/common": {"bench", "exercise", "diagram"},
    "ui/diagram": {"bench", "exercise", "diagram", "ui/common"},
    "ui/bench": {"bench", "exercise", "diagram", "ui/common", "ui/diagram"},
    "ui/protocol": {"bench", "exercise", "diagram", "ui/common", "ui/diagram"},
    "ui/app": {"bench", "exercise", "diagram", "ui/common", "ui/diagram", "ui/bench", "ui/protocol"},
}
QT_FREE = {"bench", "exercise", "diagram", "tools", "server"}
# The desktop's one client of the network: its class session.
NETWORK = {"ui/app"}
NETWORK_HEADERS = ("QNetwork", "QTcp", "QUdp", "QSsl", "QHostAddress")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    for layer in sorted(ALLOWED, key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def violations(root):
    for source in sorted(root.rglob("*")):
        if source.suffix not in {".h", ".cc", ".cpp"} or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        layer = layer_of(relative)
        if layer is None:
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, target = match.groups()
            if bracket == "<":
                if layer in QT_FREE and target.startswith("Q"):
                    yield f"{relative}:{number}: {layer} includes Qt's <{target}>"
                elif layer.startswith("ui/") and layer not in NETWORK and target.startswith(NETWORK_HEADERS):
                    yield f"{relative}:{number}: {layer} includes <{target}>, of the network, which ui/app alone uses"
                continue
            target_layer = layer_of(target)
            if target_layer is None or target_layer == layer:
                continue
            if target_layer not in ALLOWED[layer]:
                yield f"{relative}:{number}: {layer} includes {target}, of {target_layer}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(parser.parse_args().root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
