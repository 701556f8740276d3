"""People: one builder for the whole cast, driven by a Look (proportions, colours, hair, clothes),
with a rigid-skinned skeleton and the shared clip set. Heights and head sizes tell the ages
apart: a parent is about five and a half heads tall, the child four, grandma shorter and rounder."""
import math
from dataclasses import dataclass, field

from . import rig, shapes
from .shapes import ball, box, cyl, smile, torus


@dataclass
class Look:
    height: float = 1.8
    head: float = 0.15          # head radius
    legs: float = 0.84          # hip height
    shoulders: float = 0.21     # half width at the shoulders
    waist: float = 0.16         # half width at the waist
    depth: float = 0.12         # half depth of the torso
    limb: float = 0.048         # half thickness of the arms
    leg: float = 0.066          # half thickness of the legs
    skin: str = "skin_light"
    hair: str = "hair_brown"
    hair_style: str = "short"   # short, bob, ponytail, bun, cap, tuft, bald
    top: str = "sky"
    sleeves: str = "long"       # long, short
    bottom: str = "denim"
    bottom_style: str = "trousers"  # trousers, shorts, skirt, long_skirt
    shoes: str = "charcoal"
    brows: str = "brow"
    glasses: bool = False
    cheeks: bool = False
    beard: bool = False
    cap: str = "red"
    extras: list = field(default_factory=list)   # functions (joints, look) -> parts


class Joints:
    def __init__(self, look):
        s = look.height / 1.8
        self.s = s
        self.ankle = 0.09 * s
        self.hip = look.legs
        self.knee = (self.hip + self.ankle) / 2 + 0.01
        self.neck = 0.055 * s
        self.shoulder = look.height - 2.04 * look.head - self.neck
        self.spine = self.hip + 0.08 * s
        self.chest = (self.spine + self.shoulder) / 2
        self.head_base = self.shoulder + self.neck
        self.head_c = self.head_base + look.head * 1.0
        self.arm_x = look.shoulders - look.limb * 0.4
        self.wrist = self.hip - 0.02 * s
        self.elbow = (self.shoulder + self.wrist) / 2 + 0.02 * s
        self.leg_x = look.waist * 0.52


def bones(j):
    out = [("Hips", (0, 0, j.hip), (0, 0, j.spine), None),
           ("Spine", (0, 0, j.spine), (0, 0, j.chest), "Hips"),
           ("Chest", (0, 0, j.chest), (0, 0, j.shoulder), "Spine"),
           ("Neck", (0, 0, j.shoulder), (0, 0, j.head_base), "Chest"),
           ("Head", (0, 0, j.head_base), (0, 0, j.head_base + 0.3 * j.s), "Neck")]
    for side, sx in (("L", 1), ("R", -1)):
        ax, lx = sx * j.arm_x, sx * j.leg_x
        out += [(f"UpperArm.{side}", (ax, 0, j.shoulder - 0.03 * j.s), (ax, 0, j.elbow), "Chest"),
                (f"LowerArm.{side}", (ax, 0, j.elbow), (ax, 0, j.wrist), f"UpperArm.{side}"),
                (f"Hand.{side}", (ax, 0, j.wrist), (ax, 0, j.wrist - 0.08 * j.s), f"LowerArm.{side}"),
                (f"UpperLeg.{side}", (lx, 0, j.hip), (lx, 0, j.knee), "Hips"),
                (f"LowerLeg.{side}", (lx, 0, j.knee), (lx, 0, j.ankle), f"UpperLeg.{side}"),
                (f"Foot.{side}", (lx, 0, j.ankle), (lx, -0.13 * j.s, 0.03 * j.s), f"LowerLeg.{side}")]
    return out


def front(look, j, x, z, out=0.0):
    """The point of the head's front surface at (x, z), pushed out by out."""
    rx, ry, rz = look.head * 0.98, look.head * 0.95, look.head * 1.02
    t = 1 - (x / rx) ** 2 - ((z - j.head_c) / rz) ** 2
    return (x, -ry * math.sqrt(max(t, 0.0)) - out, z)


def face(look, j):
    h, hc, k = look.head, j.head_c, look.head / 0.15
    p = [ball((h * 0.98, h * 0.95, h * 1.02), (0, 0, hc), look.skin, "Head", seg=14, rings=10)]
    for sx in (1, -1):
        p.append(ball((0.022 * k, 0.03 * k, 0.036 * k), (sx * h * 0.96, 0.005, hc - 0.005), look.skin, "Head", seg=8, rings=5))
        ex = sx * h * 0.36
        p.append(ball((0.023 * k, 0.012, 0.032 * k), front(look, j, ex, hc + 0.005, -0.004), "eye", "Head", seg=10, rings=6))
        p.append(ball((0.008 * k, 0.006, 0.009 * k), front(look, j, ex + 0.008 * k, hc + 0.017 * k, 0.004), "eye_shine", "Head", seg=6, rings=4))
        bx, bz = sx * h * 0.38, hc + 0.068 * k
        p.append(box((0.06 * k, 0.02, 0.021 * k), front(look, j, bx, bz, 0.004), look.brows, "Head",
                     round=0.8, rot=(0, sx * -8, 0)))
        if look.cheeks:
            cx = sx * h * 0.6
            p.append(ball((0.026 * k, 0.008, 0.017 * k), front(look, j, cx, hc - 0.04 * k, -0.003), "cheek", "Head", seg=8, rings=4))
        if look.glasses:
            p.append(torus(0.033 * k, 0.005, front(look, j, ex, hc + 0.005, 0.012), "glasses", "Head",
                           seg=12, minor_seg=4, rot=(90, 0, 0)))
    if look.glasses:
        p.append(box((0.05 * k, 0.008, 0.008), front(look, j, 0, hc + 0.012, 0.012), "glasses", "Head", round=0))
    p.append(ball((0.022 * k, 0.02 * k, 0.02 * k), front(look, j, 0, hc - 0.022 * k, 0.004), look.skin, "Head", seg=8, rings=5))
    p.append(smile(0.1 * k, 0.012 * k, front(look, j, 0, hc - 0.066 * k, -0.003), "mouth", "Head", curve=0.6))
    if look.beard:
        p.append(ball((h * 0.75, h * 0.45, h * 0.42), (0, -h * 0.42, hc - h * 0.62), look.hair, "Head", seg=12, rings=6))
        p.append(box((0.07 * k, 0.02, 0.018 * k), front(look, j, 0, hc - 0.045 * k, 0.004), look.hair, "Head", round=0.9))
    return p + hair(look, j)


def hair(look, j):
    h, hc, c = look.head, j.head_c, look.hair
    if look.hair_style == "bald":
        return [ball((h * 1.0, h * 0.9, h * 0.5), (0, 0.03, hc - 0.02), c, "Head", seg=12, rings=6)]
    # The crown sits high and back, so the hairline runs above the brows and the face reads.
    cap = ball((h * 1.06, h * 1.04, h * 0.85), (0, h * 0.3, hc + h * 0.4), c, "Head", seg=14, rings=8)
    p = [cap]
    if look.hair_style in ("short", "tuft"):
        p.append(ball((h * 1.02, h * 0.8, h * 0.7), (0, 0.05, hc + 0.01), c, "Head", seg=12, rings=6))
        if look.hair_style == "tuft":
            p.append(ball((h * 0.35, h * 0.3, h * 0.3), (0.03, -h * 0.55, hc + h * 0.95), c, "Head", seg=8, rings=5, rot=(20, 0, 20)))
    elif look.hair_style == "bob":
        p.append(ball((h * 1.12, h * 0.96, h * 0.95), (0, 0.045, hc - h * 0.15), c, "Head", seg=14, rings=8))
    elif look.hair_style == "ponytail":
        p.append(ball((h * 1.03, h * 0.85, h * 0.75), (0, 0.05, hc), c, "Head", seg=12, rings=6))
        p.append(ball((h * 0.34, h * 0.36, h * 0.6), (0, h * 1.02, hc - h * 0.35), c, "Head", seg=10, rings=6, rot=(-20, 0, 0)))
        p.append(cyl(h * 0.16, h * 0.16, (0, h * 0.98, hc + h * 0.05), "coral", "Head", verts=8, rot=(70, 0, 0)))
    elif look.hair_style == "bun":
        p.append(ball((h * 1.03, h * 0.88, h * 0.72), (0, 0.045, hc), c, "Head", seg=12, rings=6))
        p.append(ball((h * 0.42, h * 0.42, h * 0.38), (0, h * 0.35, hc + h * 1.05), c, "Head", seg=10, rings=6))
    elif look.hair_style == "cap":
        p = [ball((h * 1.04, h * 1.04, h * 0.86), (0, 0.012, hc + h * 0.35), look.cap, "Head", seg=14, rings=8),
             box((h * 1.3, h * 0.9, 0.02), (0, -h * 1.05, hc + h * 0.45), look.cap, "Head", round=0.5, rot=(-8, 0, 0)),
             ball((h * 1.0, h * 0.8, h * 0.55), (0, 0.05, hc - 0.01), c, "Head", seg=12, rings=6)]
    return p


def body(look, j):
    s, p = j.s, []
    lower_leg = look.skin if look.bottom_style in ("shorts", "skirt") else look.bottom
    for side, sx in (("L", 1), ("R", -1)):
        lx, ax = sx * j.leg_x, sx * j.arm_x
        p.append(box((0.11 * s, 0.22 * s, 0.085 * s), (lx, -0.035 * s, 0.045 * s), look.shoes, f"Foot.{side}", round=0.7))
        p.append(box((2 * look.leg, 2 * look.leg, j.knee - j.ankle + 0.05 * s), (lx, 0, (j.knee + j.ankle) / 2),
                     lower_leg, f"LowerLeg.{side}", round=0.8))
        if look.bottom_style != "long_skirt":
            p.append(box((2.2 * look.leg, 2.2 * look.leg, j.hip - j.knee + 0.06 * s), (lx, 0, (j.hip + j.knee) / 2 - 0.01),
                         look.skin if look.bottom_style == "skirt" else look.bottom, f"UpperLeg.{side}", round=0.8))
        sleeve = look.top if look.sleeves == "long" else look.skin
        p.append(ball((look.limb * 1.35,) * 3, (ax, 0, j.shoulder - 0.045 * s), look.top, f"UpperArm.{side}", seg=10, rings=6))
        p.append(box((2 * look.limb, 2 * look.limb, j.shoulder - j.elbow), (ax, 0, (j.shoulder + j.elbow) / 2 - 0.02 * s),
                     look.top if look.sleeves != "none" else look.skin, f"UpperArm.{side}", round=0.85))
        p.append(box((1.8 * look.limb, 1.8 * look.limb, j.elbow - j.wrist + 0.02), (ax, 0, (j.elbow + j.wrist) / 2),
                     sleeve, f"LowerArm.{side}", round=0.85))
        p.append(ball((look.limb * 1.15, look.limb * 1.0, look.limb * 1.35), (ax, 0, j.wrist - 0.035 * s), look.skin,
                      f"Hand.{side}", seg=8, rings=6))
    p.append(box((2 * look.waist, 2 * look.depth, 0.17 * s), (0, 0, j.hip + 0.02 * s), look.bottom, "Hips", round=0.7))
    if look.bottom_style in ("skirt", "long_skirt"):
        bottom = j.knee - 0.02 if look.bottom_style == "skirt" else j.ankle + 0.1 * s
        top = j.hip + 0.08 * s
        p.append(cyl(look.waist * 1.7, top - bottom, (0, 0, (top + bottom) / 2), look.bottom, "Hips", verts=14,
                     round=0.15, radius2=look.waist * 1.02))
    p.append(box((2 * look.waist * 1.04, 2 * look.depth * 1.02, j.chest - j.spine + 0.06 * s), (0, 0, (j.spine + j.chest) / 2),
                 look.top, "Spine", round=0.75))
    p.append(box((2 * look.shoulders * 0.9, 2 * look.depth * 1.04, j.shoulder - j.chest + 0.05 * s),
                 (0, 0, (j.chest + j.shoulder) / 2 - 0.005), look.top, "Chest", round=0.75))
    p.append(cyl(look.head * 0.36, j.neck + 0.06 * s, (0, 0, j.shoulder + j.neck / 2), look.skin, "Neck", verts=10))
    for extra in look.extras:
        p += extra(look, j)
    return p


def person(name, look, clips):
    """Builds the person's mesh and skeleton and the named clips of CLIPS."""
    j = Joints(look)
    arm = rig.armature("Skeleton", bones(j))
    mesh = shapes.join(body(look, j) + face(look, j), name)
    rig.skin(mesh, arm)
    arm.name = name
    for c in clips:
        CLIPS[c](arm, j)
    return True


# The clip set. Angles are degrees about the model's own axes (X across the body, Y front to
# back, Z up): a leg swings forward with negative X, the torso leans forward with positive X.
def idle(arm, j):
    rig.clip(arm, "Idle", [(1, {}), (25, {"Chest": (2, 0, 0), "Head": (-2, 0, 3), "UpperArm.LR": (0, -3, 0)}, {"Hips": (0, 0, -0.004)}),
                           (49, {})])


def walk(arm, j):
    s = j.s
    a = {"UpperLeg.L": (-28, 0, 0), "LowerLeg.L": (8, 0, 0), "UpperLeg.R": (22, 0, 0), "LowerLeg.R": (25, 0, 0),
         "UpperArm.L": (20, 0, 0), "UpperArm.R": (-20, 0, 0), "LowerArm.LR": (-15, 0, 0), "Spine": (3, 0, 4)}
    b = _swap(a)
    up = {"Hips": (0, 0, 0.0)}
    down = {"Hips": (0, 0, -0.03 * s)}
    rig.clip(arm, "Walk", [(1, a, down), (7, _mid(a), up), (13, b, down), (19, _mid(b), up), (25, a, down)])


def run(arm, j):
    s = j.s
    a = {"UpperLeg.L": (-50, 0, 0), "LowerLeg.L": (30, 0, 0), "UpperLeg.R": (30, 0, 0), "LowerLeg.R": (70, 0, 0),
         "UpperArm.L": (40, 0, 0), "UpperArm.R": (-45, 0, 0), "LowerArm.LR": (-75, 0, 0), "Spine": (10, 0, 6),
         "Head": (-6, 0, 0)}
    b = _swap(a)
    rig.clip(arm, "Run", [(1, a, {"Hips": (0, 0, -0.02 * s)}), (5, _mid(a), {"Hips": (0, 0, 0.05 * s)}),
                          (9, b, {"Hips": (0, 0, -0.02 * s)}), (13, _mid(b), {"Hips": (0, 0, 0.05 * s)}),
                          (17, a, {"Hips": (0, 0, -0.02 * s)})])


def talk(arm, j):
    g1 = {"UpperArm.R": (-30, 10, 0), "LowerArm.R": (-55, 0, 0), "Hand.R": (0, 0, 20), "Head": (-4, 0, 6)}
    g2 = {"UpperArm.R": (-20, 0, 0), "LowerArm.R": (-40, 0, 0), "UpperArm.L": (-15, 0, 0), "LowerArm.L": (-35, 0, 0),
          "Head": (4, 0, -4)}
    rig.clip(arm, "Talk", [(1, {}), (12, g1), (24, g2), (36, g1), (48, {})])


def carry(arm, j):
    # The arm layer: only the arms are keyed, forearms level to hold a box in front.
    pose = {"UpperArm.L": (-30, 6, 0), "UpperArm.R": (-30, -6, 0), "LowerArm.LR": (-60, 0, 0), "Hand.LR": (0, 0, 0)}
    rig.clip(arm, "Carry", [(1, pose), (25, pose)], all_bones=False)


def sit(arm, j):
    drop = j.hip - 0.46 * j.s
    pose = {"UpperLeg.LR": (-85, 0, 0), "LowerLeg.LR": (85, 0, 0), "UpperArm.LR": (-20, 0, 0), "LowerArm.LR": (-45, 0, 0)}
    breathe = dict(pose, Chest=(2, 0, 0))
    rig.clip(arm, "Sit", [(1, pose, {"Hips": (0, 0.05, -drop)}), (25, breathe, {"Hips": (0, 0.05, -drop)}),
                          (49, pose, {"Hips": (0, 0.05, -drop)})])


def ride(arm, j):
    drop = j.hip - 0.62 * j.s
    pose = {"UpperLeg.LR": (-65, 0, 5), "LowerLeg.LR": (55, 0, 0), "Spine": (12, 0, 0),
            "UpperArm.LR": (-55, 0, 0), "LowerArm.LR": (-25, 0, 0)}
    lean = dict(pose, Head=(0, 0, 4))
    rig.clip(arm, "Ride", [(1, pose, {"Hips": (0, 0, -drop)}), (25, lean, {"Hips": (0, 0, -drop)}), (49, pose, {"Hips": (0, 0, -drop)})])


def drive(arm, j):
    drop = j.hip - 0.5 * j.s
    pose = {"UpperLeg.LR": (-80, 0, 0), "LowerLeg.LR": (65, 0, 0), "UpperArm.LR": (-50, 0, 0), "LowerArm.LR": (-35, 0, 0)}
    left = dict(pose, **{"UpperArm.L": (-58, 0, 0), "UpperArm.R": (-42, 0, 0)})
    right = dict(pose, **{"UpperArm.L": (-42, 0, 0), "UpperArm.R": (-58, 0, 0)})
    h = {"Hips": (0, 0.04, -drop)}
    rig.clip(arm, "Drive", [(1, pose, h), (13, left, h), (37, right, h), (49, pose, h)])


def wave(arm, j):
    up = {"UpperArm.R": (0, 150, 0), "LowerArm.R": (0, -25, 0), "Head": (0, 0, -6)}
    out = {"UpperArm.R": (0, 150, 0), "LowerArm.R": (0, 25, 0), "Head": (0, 0, -6)}
    rig.clip(arm, "Wave", [(1, {}), (7, up), (13, out), (19, up), (25, out), (31, up), (37, {})])


def fall(arm, j):
    s = j.s
    rig.clip(arm, "Fall", [
        (1, {}),
        (6, {"Hips": (-25, 0, 0), "UpperArm.LR": (-20, -70, 0), "UpperLeg.LR": (-30, 0, 0), "Head": (15, 0, 0)}, {"Hips": (0, 0.1 * s, -0.1 * s)}),
        (14, {"Hips": (-85, 0, 0), "UpperArm.LR": (0, -110, 0), "UpperLeg.LR": (-20, 0, 0), "LowerLeg.LR": (20, 0, 0), "Head": (20, 0, 0)},
         {"Hips": (0, 0.35 * s, -j.hip + 0.16 * s)}),
        (24, {"Hips": (-90, 0, 0), "UpperArm.LR": (0, -100, 0), "UpperLeg.LR": (-10, 0, 0), "LowerLeg.LR": (10, 0, 0), "Head": (10, 0, 0)},
         {"Hips": (0, 0.4 * s, -j.hip + 0.12 * s)})])


def _work(arm, name, frames):
    base = {"Head": (18, 0, 0), "Spine": (6, 0, 0), "UpperArm.L": (-30, 0, 0), "LowerArm.L": (-60, 0, 0)}
    rig.clip(arm, name, [(f, dict(base, **pose)) for f, pose in frames])


def cut(arm, j):
    up = {"UpperArm.R": (-35, 0, 0), "LowerArm.R": (-85, 0, 0)}
    down = {"UpperArm.R": (-35, 0, 0), "LowerArm.R": (-45, 0, 0)}
    _work(arm, "Cut", [(1, up), (7, down), (13, up), (19, down), (25, up)])


def pour(arm, j):
    hold = {"UpperArm.R": (-55, 0, 0), "LowerArm.R": (-40, 0, 0)}
    tip = {"UpperArm.R": (-60, 0, 0), "LowerArm.R": (-40, 0, 0), "Hand.R": (0, 80, 0)}
    _work(arm, "Pour", [(1, hold), (13, tip), (25, dict(tip, **{"Hand.R": (0, 60, 0)})), (37, tip), (49, hold)])


def mix(arm, j):
    poses = [{"UpperArm.R": (-40, 0, z), "LowerArm.R": (-60, 0, -z), "Spine": (6, 0, z / 4)} for z in (15, 0, -15, 0, 15)]
    _work(arm, "Mix", [(1 + 6 * i, p) for i, p in enumerate(poses)])


def grill(arm, j):
    hold = {"UpperArm.R": (-45, 0, 0), "LowerArm.R": (-45, 0, 0), "UpperArm.L": (-40, 0, 0), "LowerArm.L": (-50, 0, 0)}
    flip = dict(hold, **{"LowerArm.R": (-80, 0, 0), "Hand.R": (-40, 0, 0)})
    _work(arm, "Grill", [(1, hold), (9, flip), (17, hold), (33, hold)])


def drink(arm, j):
    cup = {"UpperArm.R": (-25, 0, 20), "LowerArm.R": (-125, 0, 0), "Head": (-10, 0, 0)}
    rig.clip(arm, "Drink", [(1, {}), (12, cup), (30, cup), (42, {})])


def door_open(arm, j):
    reach = {"UpperArm.R": (-70, 0, 8), "LowerArm.R": (-20, 0, 0), "Spine": (4, 0, -6), "Head": (0, 0, -5)}
    push = {"UpperArm.R": (-80, 0, 20), "LowerArm.R": (-5, 0, 0), "Spine": (8, 0, -10), "UpperLeg.L": (-15, 0, 0),
            "LowerLeg.L": (15, 0, 0), "Head": (0, 0, -8)}
    rig.clip(arm, "DoorOpen", [(1, {}), (8, reach), (16, push), (30, {})])


def study(arm, j):
    drop = j.hip - 0.46 * j.s
    seat = {"UpperLeg.LR": (-85, 0, 0), "LowerLeg.LR": (85, 0, 0), "Spine": (10, 0, 0), "Head": (15, 0, 0),
            "UpperArm.L": (-45, 0, 0), "LowerArm.L": (-60, 0, 0), "UpperArm.R": (-40, 0, 0), "LowerArm.R": (-65, 0, 0)}
    write = dict(seat, **{"LowerArm.R": (-65, 0, 12), "Hand.R": (10, 0, 0), "Head": (18, 0, 4)})
    h = {"Hips": (0, 0.05, -drop)}
    rig.clip(arm, "Study", [(1, seat, h), (12, write, h), (24, seat, h), (36, write, h), (49, seat, h)])


def _lying(j, extra=None):
    rots = {"Hips": (-90, 0, 0), "UpperArm.LR": (0, -8, 0)}
    rots.update(extra or {})
    return rots


def sleep(arm, j):
    loc = {"Hips": (0, 0, -j.hip + 0.13 * j.s)}
    rig.clip(arm, "Sleep", [(1, _lying(j), loc), (25, _lying(j, {"Chest": (-3, 0, 0), "Head": (0, 0, 8)}), loc), (49, _lying(j), loc)])


def wake(arm, j):
    loc = {"Hips": (0, 0, -j.hip + 0.13 * j.s)}
    sitting = {"Hips": (-90, 0, 0), "Spine": (70, 0, 0), "Chest": (15, 0, 0)}
    stretch = dict(sitting, **{"UpperArm.L": (0, -160, 0), "UpperArm.R": (0, 160, 0), "Head": (-15, 0, 0)})
    rig.clip(arm, "Wake", [(1, _lying(j), loc), (18, sitting, loc), (30, stretch, loc), (42, stretch, loc), (54, sitting, loc)])


CLIPS = {"Idle": idle, "Walk": walk, "Run": run, "Talk": talk, "Carry": carry, "Sit": sit, "Ride": ride,
         "Drive": drive, "Wave": wave, "Fall": fall, "Cut": cut, "Pour": pour, "Mix": mix, "Grill": grill,
         "Drink": drink, "Sleep": sleep, "Wake": wake, "DoorOpen": door_open, "Study": study}


def _swap(pose):
    """The other half of a stride: left and right exchanged, twists turned."""
    out = {}
    for k, v in pose.items():
        if k.endswith(".L"):
            out[k[:-2] + ".R"] = v
        elif k.endswith(".R"):
            out[k[:-2] + ".L"] = v
        elif k.endswith(".LR"):
            out[k] = v
        else:
            out[k] = (v[0], -v[1], -v[2])
    return out


def _mid(pose):
    """The passing pose between two strides: legs together, knee of the lifted leg bent."""
    out = {k: (v[0] * 0.15, v[1], v[2] * 0.2) for k, v in pose.items()}
    lifted = "LowerLeg.R" if pose.get("UpperLeg.L", (0,))[0] < 0 else "LowerLeg.L"
    out[lifted] = (35, 0, 0)
    return out
