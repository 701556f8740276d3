"""Writes, for each model in assets/, a scene and a script that the player renders into a
turntable sheet: the top row shows the model from the front, its right, the back and its left,
the rows below each clip at its middle (each copy starts its clip so that the screenshot falls
half-way through it). Run by scripts/art-sheets.sh; needs only Python.
   python3 art/sheets.py ASSETS_DIR OUT_DIR [NAME...]
OUT_DIR gets <name>.yaml, <name>.play (it loads the scene) and <name>.args (the screenshot time
and the clips in sheet order). The player runs with the game's --scenes, so assets/ beside them
is where the models come from."""
import json
import math
import os
import struct
import sys

COLUMNS = 6
FOV = 30.0
ASPECT = 16 / 9


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    n = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + n])


def bounds(doc):
    """Axis-aligned bounds of the meshes at rest, from the accessors' ranges and the nodes'
    translations (the models' nodes are only moved, never turned or scaled at rest)."""
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    nodes = doc["nodes"]
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}

    def offset(i):
        t = [0.0, 0.0, 0.0]
        while i is not None:
            for k, v in enumerate(nodes[i].get("translation", [0, 0, 0])):
                t[k] += v
            i = parent.get(i)
        return t

    for i, n in enumerate(nodes):
        if "mesh" not in n:
            continue
        t = offset(i) if "skin" not in n else [0.0, 0.0, 0.0]
        for p in doc["meshes"][n["mesh"]]["primitives"]:
            a = doc["accessors"][p["attributes"]["POSITION"]]
            for k in range(3):
                lo[k] = min(lo[k], a["min"][k] + t[k])
                hi[k] = max(hi[k], a["max"][k] + t[k])
    return lo, hi


def clips(doc):
    out = []
    for anim in doc.get("animations", []):
        length = max(doc["accessors"][s["input"]]["max"][0] for s in anim["samplers"])
        out.append((anim["name"], length))
    return out


def sheet(name, doc):
    lo, hi = bounds(doc)
    size = [hi[k] - lo[k] for k in range(3)]
    cell_w = max(size[0], size[2]) * 1.25 + 0.05
    cell_h = size[1] * 1.2 + 0.05
    anims = clips(doc)
    rows = 1 + math.ceil(len(anims) / COLUMNS)
    cols = max(4, min(COLUMNS, len(anims)))
    width, height = cols * cell_w, rows * cell_h
    # Far enough back that the whole grid fits the view, looking slightly down.
    half_v = math.radians(FOV / 2)
    dist = max(height / 2 / math.tan(half_v), width / 2 / (math.tan(half_v) * ASPECT)) * 1.04 + max(size[0], size[2]) / 2
    pitch = 8.0
    centre_y = height / 2
    cam_y = centre_y + dist * math.sin(math.radians(pitch))
    cam_z = -dist * math.cos(math.radians(pitch))
    objects = [f"  - name: Camera\n    position: [0, {cam_y:.3f}, {cam_z:.3f}]\n    rotation: [{pitch}, 0, 0]\n"
               f"    components: [{{type: Camera, fieldOfView: {FOV}, background: [0.93, 0.91, 0.87, 1]}}]"]
    x0 = -width / 2 + cell_w / 2
    cx = -(lo[0] + hi[0]) / 2
    cz = -(lo[2] + hi[2]) / 2
    model = f"assets/{name}.glb"
    top = height - cell_h + 0.02
    # Front (facing the camera), the model's right side, the back, its left side.
    for i, yaw in enumerate((180, 270, 0, 90)):
        objects.append(f"  - name: View{i}\n    position: [{x0 + (i + (cols - 4) / 2) * cell_w:.3f}, {top - lo[1]:.3f}, 0]\n"
                       f"    rotation: [0, {yaw}, 0]\n    children:\n      - name: Model\n        position: [{cx:.3f}, 0, {cz:.3f}]\n"
                       f"        components: [{{type: ModelRenderer, model: {model}}}]")
    shot = max([length for _, length in anims] + [0.0]) / 2 + 0.5
    steps = []
    for i, (clip, length) in enumerate(anims):
        row, col = 1 + i // COLUMNS, i % COLUMNS
        in_row = min(COLUMNS, len(anims) - (row - 1) * COLUMNS)
        x = x0 + (col + (cols - in_row) / 2) * cell_w
        y = height - (row + 1) * cell_h + 0.02 - lo[1]
        objects.append(f"  - name: Clip{i}\n    position: [{x:.3f}, {y:.3f}, 0]\n    rotation: [0, 200, 0]\n"
                       f"    components: [{{type: LegacyAnimation, clips: [{clip}], lengths: [{length:.4f}]}}]\n"
                       f"    children:\n      - name: Model\n        position: [{cx:.3f}, 0, {cz:.3f}]\n"
                       f"        components: [{{type: ModelRenderer, model: {model}}}]")
        steps.append((shot - length / 2, f"call Clip{i} LegacyAnimation Play {clip}"))
    scene = f"# The turntable sheet of {name} (written by art/sheets.py).\nname: Sheet_{name}\nobjects:\n" + "\n".join(objects) + "\n"
    play = [f"# Plays each clip of {name} so that the screenshot at {shot:.3f} s falls half-way through it.", f"load {name}.yaml"]
    now = 0.0
    for at, step in sorted(steps):
        if at > now:
            play.append(f"wait {at - now:.4f}")
            now = at
        play.append(step)
    play.append(f"wait {shot - now + 0.2:.4f}")
    return scene, "\n".join(play) + "\n", shot, [c for c, _ in anims]


def main():
    assets, out = sys.argv[1], sys.argv[2]
    wanted = set(sys.argv[3:])
    os.makedirs(out, exist_ok=True)
    names = sorted(f[:-4] for f in os.listdir(assets) if f.endswith(".glb") and (not wanted or f[:-4] in wanted))
    for name in names:
        scene, play, shot, anims = sheet(name, read_glb(os.path.join(assets, name + ".glb")))
        with open(os.path.join(out, name + ".yaml"), "w") as f:
            f.write(scene)
        with open(os.path.join(out, name + ".play"), "w") as f:
            f.write(play)
        with open(os.path.join(out, name + ".args"), "w") as f:
            f.write(f"{shot:.4f}\n{' '.join(anims)}\n")
    print("\n".join(names))


main()
