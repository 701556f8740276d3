#!/usr/bin/env python3
"""The layering check against small engine trees: one-way arrows pass, and every arrow on a loop,
short or long, is named by the file and line that makes it, while arrows off the loop are not."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "layers.py"

# Each case: files (path under engine/ -> folders it includes), then the arrows that must be named.
CASES = [
    ("one way", {"core/A.h": [], "world/W.cpp": ["core"], "kits/K.cpp": ["world", "core"]}, []),
    ("own folder only", {"core/A.h": ["core"], "core/B.cpp": ["core"]}, []),
    ("mutual pair", {"core/A.cpp": ["world"], "world/W.h": ["core"], "kits/K.cpp": ["core"]},
     ["core/A.cpp:1: engine/core/ includes engine/world/", "world/W.h:1: engine/world/ includes engine/core/"]),
    ("longer loop", {"a/A.h": ["b"], "b/B.h": ["c"], "c/C.cpp": ["a"], "d/D.h": ["a"]},
     ["a/A.h:1: engine/a/", "b/B.h:1: engine/b/", "c/C.cpp:1: engine/c/"]),
]


def run(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for name, targets in files.items():
            path = root / "engine" / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "engine/{t}/X.h"\n' for t in targets) + "int x;\n")
        done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failures = 0
    for label, files, named in CASES:
        code, out = run(files)
        lines = out.splitlines()
        ok = (code != 0) == bool(named) and len(lines) == len(named)
        ok = ok and all(any(line.startswith("engine/" + n) for line in lines) for n in named)
        if not ok:
            failures += 1
            print(f"{label}: exit {code}, printed:\n{out}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
