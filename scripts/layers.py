#!/usr/bin/env python3
"""Fails when an engine folder's includes run back into it: any folder-to-folder include arrow
that lies on a cycle (a includes b, b includes a, or a longer loop) is printed with the file and
line that makes it. Usage: layers.py ROOT (the folder holding engine/)."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([A-Za-z0-9_]+)/[^"]+"')


def arrows(root):
    """{(from, to): "file:line"} for each folder pair, first place found."""
    found = {}
    engine = root / "engine"
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp") or len(path.relative_to(engine).parts) < 2:
            continue
        here = path.relative_to(engine).parts[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) != here:
                found.setdefault((here, m.group(1)), f"{path.relative_to(root)}:{number}")
    return found


def reaches(graph, start):
    seen, todo = set(), [start]
    while todo:
        for nxt in graph.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = arrows(root)
    graph = {}
    for a, b in found:
        graph.setdefault(a, set()).add(b)
    # An arrow a -> b runs back when b leads on to a again.
    back = sorted((a, b) for a, b in found if a in reaches(graph, b))
    for a, b in back:
        print(f"{found[(a, b)]}: engine/{a}/ includes engine/{b}/, which leads back to engine/{a}/")
    return 1 if back else 0


if __name__ == "__main__":
    sys.exit(main())
