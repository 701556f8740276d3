"""Writes a model as glTF binary and stamps it with the scripts that made it: asset.extras holds
"sources" (repository paths) and "sourceHash", the SHA-256 of one line "<sha256 of file>  <path>"
per source. tests/art/check_assets.cmake recomputes it, so a changed script whose asset was not
rebuilt fails the tests without Blender."""
import hashlib
import json
import os
import struct

import bpy


def source_hash(root, sources):
    lines = ""
    for rel in sources:
        with open(os.path.join(root, rel), "rb") as f:
            lines += hashlib.sha256(f.read()).hexdigest() + "  " + rel + "\n"
    return hashlib.sha256(lines.encode()).hexdigest()


def export(path, root, sources, animated):
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_texcoords=False, export_colors=False,
        export_animations=animated, export_nla_strips=True, export_optimize_animation_size=True, export_force_sampling=False,
        export_apply=True, export_extras=False, export_yup=True)
    stamp(path, {"sources": sources, "sourceHash": source_hash(root, sources)})


def stamp(path, extras):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, _ = struct.unpack_from("<4sII", data, 0)
    assert magic == b"glTF" and version == 2, path
    json_len, json_type = struct.unpack_from("<I4s", data, 12)
    assert json_type == b"JSON"
    doc = json.loads(data[20:20 + json_len])
    rest = data[20 + json_len:]
    doc["asset"]["extras"] = extras
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + len(rest))
    out += struct.pack("<I4s", len(text), b"JSON") + text + rest
    with open(path, "wb") as f:
        f.write(out)
