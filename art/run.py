"""Builds the models of one art script and exports them into assets/:
   blender -b --factory-startup --python-exit-code 1 -P art/run.py -- art/SCRIPT.py OUTDIR [NAME...]
A script defines MODELS, an ordered mapping of asset name to a function that builds it in an
empty file (and returns True when it has clips)."""
import glob
import importlib.util
import os
import sys

ART = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ART)
sys.path.insert(0, ART)

from kit import export, shapes  # noqa: E402

args = sys.argv[sys.argv.index("--") + 1:]
script, outdir, wanted = args[0], args[1], set(args[2:])
spec = importlib.util.spec_from_file_location("model", script)
module = importlib.util.module_from_spec(spec)
spec.loader.exec_module(module)

rel = lambda p: os.path.relpath(os.path.abspath(p), ROOT).replace(os.sep, "/")
sources = [rel(__file__)] + sorted(rel(p) for p in glob.glob(os.path.join(ART, "kit", "*.py")))
sources.append(rel(script))
for name, build in module.MODELS.items():
    if wanted and name not in wanted:
        continue
    shapes.reset()
    animated = bool(build())
    path = os.path.join(outdir, name + ".glb")
    export.export(path, ROOT, sources, animated)
    print("built", name, os.path.getsize(path), "bytes")
