"""A quick look at a model while working on it (not the shipped turntable sheets): builds the
model in Blender and renders one PNG from the front-left, optionally posed by a clip.
   blender -b --factory-startup -P art/preview.py -- art/SCRIPT.py NAME OUT.png [CLIP FRAME] [YAW]"""
import importlib.util
import math
import os
import sys

import bpy

ART = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ART)
from kit import shapes  # noqa: E402

args = sys.argv[sys.argv.index("--") + 1:]
script, name, out = args[:3]
spec = importlib.util.spec_from_file_location("model", script)
module = importlib.util.module_from_spec(spec)
spec.loader.exec_module(module)
shapes.reset()
scene = bpy.context.scene
names = list(module.MODELS) if name == "all" else name.split(",")
x = 0.0
for n in names:
    before = set(scene.objects)
    module.MODELS[n]()
    new = [o for o in scene.objects if o not in before]
    meshes = [o for o in new if o.type == "MESH"]
    width = max(abs((o.matrix_world @ v.co).x) for o in meshes for v in o.data.vertices) if meshes else 1
    x += width
    for o in new:
        if o.parent is None:
            o.location.x += x
    x += width + 0.15
clip, frame = (args[3], int(args[4])) if len(args) > 4 else ("", 0)
if True:
    for o in scene.objects:
        if o.animation_data:
            for t in o.animation_data.nla_tracks:
                t.mute = t.name != clip
    scene.frame_set(frame)
yaw = math.radians(float(args[5]) if len(args) > 5 else -30)
objs = [o for o in scene.objects if o.type == "MESH"]
lo = [min((o.matrix_world @ v.co)[i] for o in objs for v in o.data.vertices) for i in range(3)]
hi = [max((o.matrix_world @ v.co)[i] for o in objs for v in o.data.vertices) for i in range(3)]
size = max(hi[i] - lo[i] for i in range(3))
c = [(lo[i] + hi[i]) / 2 for i in range(3)]
d = size * (0.9 if os.environ.get("CLOSE") else 1.7)
cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
scene.collection.objects.link(cam)
if os.environ.get("CLOSE"):
    c[2] = hi[2] - size * 0.1
cam.location = (c[0] + d * math.sin(yaw), c[1] - d * math.cos(yaw), c[2] + size * 0.18)
from mathutils import Vector  # noqa: E402
cam.rotation_euler = (Vector(c) - cam.location).to_track_quat("-Z", "Y").to_euler()
cam.data.lens = 50
scene.camera = cam
sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
sun.data.energy = 3.5
sun.rotation_euler = (math.radians(40), math.radians(10), math.radians(-30))
scene.collection.objects.link(sun)
w = bpy.data.worlds.new("w")
scene.world = w
w.use_nodes = True
w.node_tree.nodes["Background"].inputs[0].default_value = (0.75, 0.82, 0.9, 1)
w.node_tree.nodes["Background"].inputs[1].default_value = 0.9
scene.render.engine = "CYCLES"
scene.cycles.samples = 12
scene.cycles.device = "CPU"
scene.cycles.use_denoising = False
bpy.context.view_layer.cycles.use_denoising = False
scene.render.resolution_x = int(os.environ.get("W", 420))
scene.render.resolution_y = int(os.environ.get("H", 420))
scene.render.filepath = os.path.abspath(out)
bpy.ops.render.render(write_still=True)
