"""The dog, the cat and the garden birds of the yard. The dog and the cat have a four-legged
skeleton (Hips, Spine, Neck, Head, Tail and the Leg bones), rigid parts, and the clips the
animals use: Idle, Walk, Run, Eat, Sit."""
from kit import rig, shapes
from kit.shapes import ball, box, cyl


def quadruped(name, h, length, legs_apart, parts, clip_scale=1.0):
    half = length / 2
    bones = [("Hips", (0, half, h), (0, 0, h), None),
             ("Spine", (0, 0, h), (0, -half, h), "Hips"),
             ("Neck", (0, -half, h), (0, -half - 0.06 * length, h + 0.2 * length), "Spine"),
             ("Head", (0, -half - 0.06 * length, h + 0.2 * length), (0, -half - 0.3 * length, h + 0.25 * length), "Neck"),
             ("Tail", (0, half + 0.02, h + 0.02), (0, half + 0.35 * length, h + 0.3 * length), "Hips")]
    for side, sx in (("L", 1), ("R", -1)):
        x = sx * legs_apart
        bones += [(f"LegFront.{side}", (x, -half * 0.8, h - 0.02), (x, -half * 0.8, 0.0), "Spine"),
                  (f"LegBack.{side}", (x, half * 0.8, h - 0.02), (x, half * 0.8, 0.0), "Hips")]
    arm = rig.armature(name, bones)
    mesh = shapes.join(parts, name + "Body")
    rig.skin(mesh, arm)
    clips(arm, h, clip_scale)
    return True


def clips(arm, h, k):
    wag = lambda z: {"Tail": (0, 0, z)}
    rig.clip(arm, "Idle", [(1, dict(wag(-20), Head=(0, 0, 5))), (13, dict(wag(20), Spine=(0, 0, 0))),
                           (25, dict(wag(-20), Head=(-4, 0, -6))), (37, wag(20)), (49, dict(wag(-20), Head=(0, 0, 5)))])
    a = {"LegFront.L": (-25 * k, 0, 0), "LegBack.R": (-25 * k, 0, 0), "LegFront.R": (25 * k, 0, 0), "LegBack.L": (25 * k, 0, 0),
         "Tail": (0, 0, 15), "Head": (3, 0, 0)}
    b = {bn: (-v[0], v[1], -v[2]) if bn.startswith("Leg") or bn == "Tail" else v for bn, v in a.items()}
    mid = {"Tail": (0, 0, 0), "Head": (-2, 0, 0)}
    rig.clip(arm, "Walk", [(1, a), (7, mid, {"Hips": (0, 0, 0.015 * h)}), (13, b), (19, mid, {"Hips": (0, 0, 0.015 * h)}), (25, a)])
    ra = {"LegFront.LR": (-45, 0, 0), "LegBack.LR": (40, 0, 0), "Spine": (-6, 0, 0), "Tail": (-20, 0, 0)}
    rb = {"LegFront.LR": (40, 0, 0), "LegBack.LR": (-45, 0, 0), "Spine": (6, 0, 0), "Tail": (-10, 0, 0)}
    rig.clip(arm, "Run", [(1, ra), (6, rb, {"Hips": (0, 0, 0.08 * h)}), (11, ra)])
    down = {"Neck": (55, 0, 0), "Head": (25, 0, 0), "LegFront.LR": (-8, 0, 0), "Tail": (0, 0, 15)}
    chew = dict(down, Head=(15, 0, 0), Tail=(0, 0, -15))
    rig.clip(arm, "Eat", [(1, down), (7, chew), (13, down), (19, chew), (25, down)])
    sit = {"Hips": (-35, 0, 0), "LegBack.LR": (-55, 0, 0), "LegFront.LR": (35, 0, 0), "Neck": (-15, 0, 0), "Tail": (0, 0, 10)}
    rig.clip(arm, "Sit", [(1, sit, {"Hips": (0, 0, -0.3 * h)}), (25, dict(sit, Tail=(0, 0, -10)), {"Hips": (0, 0, -0.3 * h)}),
                          (49, sit, {"Hips": (0, 0, -0.3 * h)})])


def eyes(at_y, z, x, size, bone="Head"):
    out = []
    for sx in (1, -1):
        out.append(ball((size, size * 0.6, size * 1.2), (sx * x, at_y, z), "eye", bone, seg=10, rings=6))
        out.append(ball((size * 0.35,) * 3, (sx * x + size * 0.3, at_y - size * 0.45, z + size * 0.45), "eye_shine", bone, seg=6, rings=4))
    return out


def dog():
    h, L, fur, light = 0.42, 0.5, "fur_brown", "fur_cream"
    p = [ball((0.15, 0.2, 0.14), (0, 0.1, h), fur, "Hips", seg=12, rings=8),
         ball((0.16, 0.2, 0.15), (0, -0.12, h + 0.01), fur, "Spine", seg=12, rings=8),
         ball((0.11, 0.16, 0.08), (0, -0.1, h - 0.07), light, "Spine", seg=10, rings=6),
         cyl(0.07, 0.16, (0, -0.29, h + 0.09), fur, "Neck", verts=10, rot=(-30, 0, 0)),
         ball((0.13, 0.12, 0.12), (0, -0.36, h + 0.2), fur, "Head", seg=12, rings=8),
         box((0.12, 0.13, 0.09), (0, -0.47, h + 0.16), light, "Head", round=0.9),
         ball((0.03, 0.025, 0.025), (0, -0.535, h + 0.19), "nose", "Head", seg=8, rings=5),
         cyl(0.07, 0.3, (0, 0.38, h + 0.14), fur, "Tail", verts=8, radius2=0.025, rot=(-40, 0, 0))]
    p += eyes(-0.465, h + 0.25, 0.055, 0.022)
    p.append(box((0.05, 0.015, 0.012), (0, -0.52, h + 0.12), "mouth", "Head", round=0.8))
    for sx in (1, -1):
        p.append(box((0.05, 0.09, 0.15), (sx * 0.13, -0.33, h + 0.2), "brown", "Head", round=0.9, rot=(0, sx * 15, 0)))
        for y, bone in ((-0.2, "LegFront"), (0.2, "LegBack")):
            side = "L" if sx > 0 else "R"
            p.append(box((0.08, 0.08, h), (sx * 0.09, y, h / 2), fur, f"{bone}.{side}", round=0.9))
            p.append(box((0.09, 0.12, 0.05), (sx * 0.09, y - 0.02, 0.025), light, f"{bone}.{side}", round=0.9))
    return quadruped("Dog", h, L, 0.09, p)


def cat():
    h, L, fur, light = 0.24, 0.34, "fur_orange", "fur_cream"
    p = [ball((0.09, 0.2, 0.09), (0, 0.0, h + 0.01), fur, "Spine", seg=12, rings=8),
         ball((0.085, 0.12, 0.085), (0, 0.08, h + 0.01), fur, "Hips", seg=10, rings=6),
         ball((0.06, 0.12, 0.05), (0, -0.04, h - 0.04), light, "Spine", seg=10, rings=6),
         ball((0.095, 0.085, 0.085), (0, -0.25, h + 0.1), fur, "Head", seg=12, rings=8),
         ball((0.045, 0.03, 0.03), (0, -0.325, h + 0.07), light, "Head", seg=8, rings=5),
         ball((0.013, 0.01, 0.01), (0, -0.355, h + 0.085), "rose", "Head", seg=6, rings=4),
         cyl(0.022, 0.34, (0, 0.3, h + 0.17), fur, "Tail", verts=8, radius2=0.015, rot=(-55, 0, 0))]
    p += eyes(-0.32, h + 0.12, 0.04, 0.017)
    for sx in (1, -1):
        p.append(cyl(0.035, 0.07, (sx * 0.05, -0.24, h + 0.19), fur, "Head", verts=6, radius2=0.002, rot=(0, sx * -20, 0)))
        p.append(box((0.05, 0.003, 0.003), (sx * 0.05, -0.335, h + 0.065), "white", "Head", round=0, rot=(0, sx * 10, 0)))
        for y, bone in ((-0.12, "LegFront"), (0.12, "LegBack")):
            side = "L" if sx > 0 else "R"
            p.append(box((0.045, 0.045, h), (sx * 0.05, y, h / 2), fur, f"{bone}.{side}", round=0.9))
            p.append(ball((0.028, 0.035, 0.02), (sx * 0.05, y - 0.01, 0.02), light, f"{bone}.{side}", seg=8, rings=4))
    return quadruped("Cat", h, L, 0.05, p)


def bird(name, breast, back):
    """A garden bird, 20 cm long: its head and tail are nodes, and its Preen clip turns the head
    to the wing and back."""
    root = shapes.root(name)
    body = shapes.node("Body", [ball((0.05, 0.08, 0.05), (0, 0, 0.09), back, seg=10, rings=6),
                                ball((0.042, 0.05, 0.04), (0, -0.03, 0.08), breast, seg=8, rings=5),
                                box((0.04, 0.08, 0.01), (0, 0.09, 0.1), back, round=0, rot=(15, 0, 0)),
                                cyl(0.004, 0.05, (0.015, 0, 0.025), "beak", verts=4),
                                cyl(0.004, 0.05, (-0.015, 0, 0.025), "beak", verts=4)], (0, 0, 0), root)
    head = shapes.node("Head", [ball((0.035,) * 3, (0, -0.06, 0.14), back, seg=8, rings=6),
                                cyl(0.01, 0.03, (0, -0.1, 0.14), "beak", verts=5, radius2=0.0, rot=(90, 0, 0)),
                                ball((0.007,) * 3, (0.024, -0.08, 0.15), "eye", seg=6, rings=4),
                                ball((0.007,) * 3, (-0.024, -0.08, 0.15), "eye", seg=6, rings=4)], (0, -0.05, 0.12), body)
    rig.object_clip([head], "Preen", [(0, {"Head": (0, 0, 0)}), (10, {"Head": (20, 0, 110)}), (30, {"Head": (25, 0, 120)}),
                                      (40, {"Head": (0, 0, 0)}), (48, {"Head": (0, 0, 0)})])
    return True


MODELS = {"dog": dog, "cat": cat, "robin": lambda: bird("Robin", "orange", "brown"),
          "finch": lambda: bird("Finch", "mustard", "olive")}
