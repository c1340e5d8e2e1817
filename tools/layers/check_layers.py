#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own, or another folder's
internal header.

Usage: check_layers.py [SOURCE_ROOT]

A folder's internal headers are the ones its own files include by bare name ("Sqlite.h"); from
any other folder but the tests they are out of reach. Tests and benchmarks may include anything.
"""
import os
import re
import sys

# Each folder and the folders it stands on directly; whatever those stand on is allowed too. A
# file belongs to the longest folder of this table that holds it.
LAYERS = {
    "app": ["src/game", "src/platform/sdl", "src/platform/backend/embedded",
            "src/platform/backend/remote", "src/platform/script", "src/platform/layout"],
    "src/game": ["src/puzzle", "src/platform/layout", "src/platform/device",
                 "src/platform/backend"],
    "src/puzzle": [],
    "src/platform/base": [],
    "src/platform/scene": ["src/platform/base"],
    "src/platform/tween": ["src/platform/scene"],
    "src/platform/engine": ["src/platform/tween"],
    "src/platform/widgets": ["src/platform/engine"],
    "src/platform/layout": ["src/platform/widgets"],
    "src/platform/script": ["src/platform/widgets"],
    "src/platform/sdl": ["src/platform/widgets", "src/platform/device"],
    "src/platform/device": ["src/platform/base"],
    "src/platform/backend": ["src/platform/device"],
    "src/platform/backend/embedded": ["src/platform/backend"],
    "src/platform/backend/remote": ["src/platform/backend"],
    "tools/solver": ["src/puzzle"],
    "tools/levelgen": ["src/puzzle"],
    "tools/admin": ["src/puzzle", "src/platform/backend/embedded", "src/platform/backend/remote"],
    "tools/layoutfmt": [],
    "tools/art": [],
    "tests": None,  # None: anything
    "bench": None,
}
# Where an include path like "platform/base/Clock.h" is looked up.
INCLUDE_ROOTS = ["src", "app", "tools"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def reach(folder, seen=None):
    """The folder and every folder it stands on."""
    seen = set() if seen is None else seen
    if folder not in seen:
        seen.add(folder)
        for lower in LAYERS[folder] or []:
            reach(lower, seen)
    return seen


def layer_of(path):
    best = None
    for folder in LAYERS:
        if (path == folder or path.startswith(folder + "/")) and (
                best is None or len(folder) > len(best)):
            best = folder
    return best


def sources(root):
    for top in ("app", "src", "tools", "tests", "bench"):
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    full = os.path.join(dirpath, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def resolve(root, path, header):
    """The included file relative to root, or None when it is not one of the project's."""
    local = os.path.normpath(os.path.join(os.path.dirname(path), header)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, local)):
        return local
    for base in INCLUDE_ROOTS:
        candidate = base + "/" + header
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check(root):
    files = list(sources(root))
    internal = set()  # headers their own folder includes by bare name
    for path in files:
        for _, header in includes(root, path):
            if "/" not in header:
                target = resolve(root, path, header)
                if target and os.path.dirname(target) == os.path.dirname(path):
                    internal.add(target)
    problems = []
    for path in files:
        layer = layer_of(path)
        if layer is None:
            problems.append(f"{path}: belongs to no layer; add its folder to LAYERS")
            continue
        allowed = None if LAYERS[layer] is None else reach(layer)
        for number, header in includes(root, path):
            target = resolve(root, path, header)
            if target is None:
                continue
            where = f"{path}:{number}: includes {header}"
            if allowed is not None:
                target_layer = layer_of(target)
                if target_layer not in allowed:
                    problems.append(f"{where}, from {target_layer}, which {layer} does not stand on")
                    continue
            if (target in internal and os.path.dirname(target) != os.path.dirname(path)
                    and LAYERS[layer] is not None):
                problems.append(f"{where}, internal to {os.path.dirname(target)}")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    problems = check(os.path.abspath(root))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
