"""The mission levels' things: the old gate (its leaves open), the lever (its handle pulls), a
thorn bush, the crow (wings flap, head pecks), the lantern (its flame flickers), the wooden
bridge and the barn (its door slides open)."""
import math

from kit import rig, shapes
from kit.shapes import ball, box, cyl, node, prism


def gate():
    root = shapes.root("Gate")
    node("Body", [box((0.5, 0.5, 2.6), (sx * 2.0, 0, 1.3), "stone", round=0.2) for sx in (1, -1)]
         + [box((0.6, 0.6, 0.2), (sx * 2.0, 0, 2.7), "stone", round=0.4) for sx in (1, -1)], (0, 0, 0), root)
    leaves = []
    for name, sx in (("LeafL", 1), ("LeafR", -1)):
        parts = [box((1.75, 0.08, 0.12), (sx * 0.88, 0, z), "wood_dark", round=0.3) for z in (0.3, 1.2, 2.0)]
        parts += [box((0.16, 0.06, 2.0), (sx * (0.15 + 0.3 * i), 0, 1.15), "wood", round=0.3) for i in range(6)]
        parts.append(box((1.9, 0.07, 0.1), (sx * 0.88, 0.01, 1.2), "wood_dark", round=0.3, rot=(0, sx * 40, 0)))
        leaves.append(node(name, parts, (sx * 1.75, 0, 1.15), root))
    rig.object_clip(leaves, "Open", [(0, {"LeafL": (0, 0, 0), "LeafR": (0, 0, 0)}), (24, {"LeafL": (0, 0, 100), "LeafR": (0, 0, -100)})])
    return True


def lever(handle=True):
    root = shapes.root("Lever")
    node("Body", [box((0.6, 0.4, 0.35), (0, 0, 0.175), "stone", round=0.3),
                  box((0.12, 0.3, 0.2), (0, 0, 0.42), "metal", round=0.3)], (0, 0, 0), root)
    if not handle:
        return False
    handle = node("Handle", [cyl(0.03, 0.7, (0, 0, 0.75), "metal", verts=8),
                             ball((0.07,) * 3, (0, 0, 1.1), "red", seg=10, rings=6)], (0, 0, 0.42), root)
    handle.rotation_euler = (math.radians(-35), 0, 0)
    rig.object_clip([handle], "Pull", [(0, {"Handle": (0, 0, 0)}), (12, {"Handle": (70, 0, 0)})])
    return True


def thorns():
    root = shapes.root("Thorns")
    parts = []
    for i, (x, y, r) in enumerate(((0, 0, 0.5), (0.55, 0.2, 0.38), (-0.5, 0.15, 0.4), (0.2, -0.4, 0.35), (-0.25, -0.35, 0.3))):
        parts.append(ball((r, r, r * 0.75), (x, y, r * 0.6), "thorn", seg=8, rings=5))
        for k in range(6):
            a = math.radians(k * 60 + i * 17)
            parts.append(cyl(0.05, 0.22, (x + r * 0.9 * math.cos(a), y + r * 0.9 * math.sin(a), r * 0.7), "wood_light",
                             verts=4, radius2=0.0, rot=(0, 70, math.degrees(a))))
    node("Body", parts, (0, 0, 0), root)
    return False


def crow():
    root = shapes.root("Crow")
    body = node("Body", [ball((0.14, 0.22, 0.14), (0, 0.02, 0.32), "crow", seg=10, rings=7),
                         box((0.14, 0.16, 0.03), (0, 0.26, 0.3), "crow", round=0.4, rot=(20, 0, 0)),
                         cyl(0.012, 0.16, (0.05, 0.02, 0.1), "beak", verts=5), cyl(0.012, 0.16, (-0.05, 0.02, 0.1), "beak", verts=5)],
                (0, 0, 0), root)
    head = node("Head", [ball((0.1, 0.1, 0.1), (0, -0.17, 0.45), "crow", seg=10, rings=6),
                         cyl(0.035, 0.12, (0, -0.3, 0.44), "beak", verts=6, radius2=0.0, rot=(90, 0, 0)),
                         ball((0.02, 0.01, 0.025), (0.06, -0.24, 0.48), "white", seg=6, rings=4),
                         ball((0.02, 0.01, 0.025), (-0.06, -0.24, 0.48), "white", seg=6, rings=4)], (0, -0.12, 0.4), body)
    wings = [node(name, [box((0.3, 0.22, 0.03), (sx * 0.26, 0.04, 0.36), "crow", round=0.6, rot=(0, sx * -10, 0))], (sx * 0.12, 0.04, 0.36), body)
             for name, sx in (("WingL", 1), ("WingR", -1))]
    rig.object_clip(wings, "Fly", [(0, {"WingL": (0, -30, 0), "WingR": (0, 30, 0)}), (4, {"WingL": (0, 35, 0), "WingR": (0, -35, 0)}),
                                   (8, {"WingL": (0, -30, 0), "WingR": (0, 30, 0)})])
    rig.object_clip([head], "Idle", [(0, {"Head": (0, 0, 0)}), (6, {"Head": (35, 0, 0)}), (10, {"Head": (0, 0, 0)}),
                                     (30, {"Head": (0, 0, 25)}), (48, {"Head": (0, 0, 0)})])
    return True


def lantern():
    root = shapes.root("Lantern")
    node("Body", [cyl(0.16, 0.05, (0, 0, 0.025), "charcoal", verts=8),
                  cyl(0.13, 0.34, (0, 0, 0.22), "glass", verts=8),
                  cyl(0.18, 0.12, (0, 0, 0.43), "charcoal", verts=8, radius2=0.04)]
         + [box((0.025, 0.025, 0.34), (0.13 * math.cos(math.radians(a)), 0.13 * math.sin(math.radians(a)), 0.22), "charcoal", round=0)
            for a in (0, 90, 180, 270)]
         + [cyl(0.012, 0.1, (0, 0, 0.54), "charcoal", verts=6)], (0, 0, 0), root)
    flame = node("Flame", [ball((0.05, 0.05, 0.09), (0, 0, 0.2), "flame", seg=8, rings=5)], (0, 0, 0.12), root)
    rig.object_clip([flame], "Flicker", [(0, {"Flame": (0, 0, 0)}), (4, {"Flame": (6, 0, 0)}), (8, {"Flame": (0, -6, 0)}), (12, {"Flame": (0, 0, 0)})])
    return True


def bridge():
    """A 6 m wooden footbridge along Y, 2 m wide, arched a little."""
    root = shapes.root("Bridge")
    parts = []
    for i in range(15):
        y = -2.8 + i * 0.4
        z = 0.45 + 0.3 * math.cos(y / 3.0 * math.pi / 2)
        parts.append(box((2.0, 0.36, 0.08), (0, y, z), "wood", round=0.3))
    for sx in (1, -1):
        for i in range(5):
            y = -2.6 + i * 1.3
            z = 0.45 + 0.3 * math.cos(y / 3.0 * math.pi / 2)
            parts.append(box((0.1, 0.1, 1.0), (sx * 0.95, y, z + 0.45), "wood_dark", round=0.3))
        parts += [box((0.08, 1.35, 0.08), (sx * 0.95, -1.95 + 1.3 * i, 1.6 - 0.12 * abs(i - 1.5)), "wood_dark", round=0.3) for i in range(4)]
        parts += [box((0.15, 0.15, 0.9), (sx * 0.95, sy * 2.8, 0.2), "wood_dark", round=0.3) for sy in (1, -1)]
    node("Body", parts, (0, 0, 0), root)
    return False


def barn():
    root = shapes.root("Barn")
    parts = [box((7, 9, 4), (0, 0, 2), "brick", round=0.03),
             prism(7, 9, 2.6, (0, 0, 4), "brick")]
    half = 3.8
    slope = math.degrees(math.atan2(2.6, half))
    parts += [box((math.hypot(half, 2.6), 9.6, 0.18), (sx * half / 2, 0, 4 + 1.3), "charcoal", round=0.3, rot=(0, sx * slope, 0)) for sx in (1, -1)]
    parts += [box((3.4, 0.06, 0.16), (0, -4.52, 3.3), "white", round=0.3), box((0.9, 0.06, 0.9), (0, -4.52, 5.0), "white", round=0.2)]
    parts += [box((0.12, 0.08, 3.2), (sx * 1.75, -4.52, 1.6), "white", round=0.3) for sx in (1, -1)]
    node("Body", parts, (0, 0, 0), root)
    door = node("Door", [box((3.4, 0.1, 3.1), (0, -4.58, 1.55), "roof", round=0.1),
                         box((3.2, 0.06, 0.12), (0, -4.64, 1.55), "white", round=0.3, rot=(0, 43, 0)),
                         box((3.2, 0.06, 0.12), (0, -4.64, 1.55), "white", round=0.3, rot=(0, -43, 0))], (0, -4.58, 0), root)
    door.rotation_mode = "XYZ"
    act_keys = [(0, 0.0), (24, 3.4)]
    act = __import__("bpy").data.actions.new("Open.Door")
    door.animation_data_create()
    door.animation_data.action = act
    for f, dx in act_keys:
        door.location.x = dx
        door.keyframe_insert("location", index=0, frame=f)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    door.location.x = 0
    track = door.animation_data.nla_tracks.new()
    track.name = "Open"
    track.strips.new("Open", 0, act).name = "Open"
    door.animation_data.action = None
    return True


MODELS = {"gate": gate, "lever": lever, "lever_base": lambda: lever(handle=False), "thorns": thorns, "crow": crow, "lantern": lantern, "bridge": bridge, "barn": barn}
