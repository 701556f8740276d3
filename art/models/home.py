"""The family house inside: beds (the headboard at the back, where a sleeper's head lies), wardrobe (its doors open), desk with keyboard and book, table
and chairs, sofa, toy box, a room door (it opens), a window, and the child's school bag."""
from kit import rig, shapes
from kit.shapes import ball, box, cyl, node


def bed(name, width, length, cover, pillow="white"):
    root = shapes.root(name)
    parts = [box((width, length, 0.3), (0, 0, 0.25), "wood", round=0.2),
             box((width - 0.06, length - 0.1, 0.18), (0, 0.02, 0.45), "white", round=0.5),
             box((width - 0.02, length * 0.62, 0.06), (0, -length * 0.17, 0.55), cover, round=0.6),
             box((width + 0.04, 0.08, 0.9), (0, length / 2 + 0.02, 0.45), "wood_dark", round=0.3),
             box((width + 0.04, 0.08, 0.55), (0, -length / 2 - 0.02, 0.28), "wood_dark", round=0.3)]
    n = 2 if width > 1.2 else 1
    for i in range(n):
        x = 0 if n == 1 else (i - 0.5) * width * 0.5
        parts.append(box((width / n - 0.15, 0.35, 0.12), (x, length / 2 - 0.3, 0.6), pillow, round=0.9))
    for sx in (1, -1):
        for sy in (1, -1):
            parts.append(box((0.08, 0.08, 0.12), (sx * (width / 2 - 0.06), sy * (length / 2 - 0.06), 0.06), "wood_dark", round=0.4))
    node("Body", parts, (0, 0, 0), root)
    return False


def wardrobe():
    root = shapes.root("Wardrobe")
    node("Body", [box((1.2, 0.6, 2.0), (0, 0, 1.0), "wood", round=0.08),
                  box((1.24, 0.64, 0.06), (0, 0, 2.02), "wood_dark", round=0.3),
                  box((1.1, 0.5, 0.02), (0, -0.04, 0.12), "wood_dark", round=0)], (0, 0, 0), root)
    doors = []
    for name, sx in (("DoorL", 1), ("DoorR", -1)):
        doors.append(node(name, [box((0.58, 0.04, 1.85), (sx * 0.3, -0.31, 1.0), "wood_light", round=0.3),
                                 box((0.03, 0.03, 0.25), (sx * 0.06, -0.345, 1.05), "chrome", round=0.6)],
                          (sx * 0.59, -0.31, 1.0), root))
    rig.object_clip(doors, "Open", [(0, {"DoorL": (0, 0, 0), "DoorR": (0, 0, 0)}), (12, {"DoorL": (0, 0, -95), "DoorR": (0, 0, 95)})])
    return True


def desk(items=True):
    root = shapes.root("Desk")
    parts = [box((1.3, 0.65, 0.05), (0, 0, 0.74), "wood_light", round=0.4),
             box((0.45, 0.6, 0.68), (0.4, 0, 0.36), "white", round=0.15),
             box((0.4, 0.02, 0.18), (0.4, -0.305, 0.55), "wood_light", round=0.3),
             box((0.4, 0.02, 0.18), (0.4, -0.305, 0.3), "wood_light", round=0.3),
             cyl(0.03, 0.7, (-0.58, -0.27, 0.36), "metal", verts=8), cyl(0.03, 0.7, (-0.58, 0.27, 0.36), "metal", verts=8),
             box((0.45, 0.03, 0.32), (-0.1, 0.2, 1.0), "charcoal", round=0.3),          # screen
             box((0.4, 0.01, 0.26), (-0.1, 0.18, 1.0), "glass", round=0.2),
             cyl(0.02, 0.12, (-0.1, 0.22, 0.82), "charcoal", verts=6),
             cyl(0.04, 0.12, (0.5, 0.15, 0.82), "sky", verts=10),                         # pen pot
             ]
    node("Body", parts, (0, 0, 0), root)
    if not items:
        return False
    node("Keyboard", [box((0.42, 0.14, 0.02), (-0.1, -0.1, 0.775), "grey", round=0.5)]
         + [box((0.38, 0.025, 0.006), (-0.1, -0.1 + 0.03 * (i - 1.5), 0.787), "white", round=0) for i in range(4)],
         (-0.1, -0.1, 0.765), root)
    node("Book", [box((0.22, 0.3, 0.035), (0.3, -0.08, 0.785), "coral", round=0.3),
                  box((0.2, 0.28, 0.03), (0.31, -0.08, 0.785), "white", round=0.2)], (0.3, -0.08, 0.765), root)
    return False


def chair():
    root = shapes.root("Chair")
    parts = [box((0.45, 0.45, 0.05), (0, 0, 0.46), "wood", round=0.4),
             box((0.45, 0.05, 0.45), (0, 0.2, 0.75), "wood", round=0.4)]
    parts += [box((0.05, 0.05, 0.46), (sx * 0.19, sy * 0.19, 0.23), "wood_dark", round=0.4) for sx in (1, -1) for sy in (1, -1)]
    node("Body", parts, (0, 0, 0), root)
    return False


def table():
    root = shapes.root("Table")
    parts = [box((1.6, 0.9, 0.06), (0, 0, 0.75), "wood", round=0.4)]
    parts += [box((0.07, 0.07, 0.72), (sx * 0.7, sy * 0.36, 0.36), "wood_dark", round=0.4) for sx in (1, -1) for sy in (1, -1)]
    parts += [cyl(0.12, 0.02, (x, 0, 0.79), "white", verts=12) for x in (-0.4, 0.4)]
    parts += [cyl(0.08, 0.12, (0, 0, 0.84), "mint", verts=10, radius2=0.06), ball((0.06, 0.06, 0.06), (0, 0, 0.94), "rose", seg=8, rings=5)]
    node("Body", parts, (0, 0, 0), root)
    return False


def round_table():
    root = shapes.root("RoundTable")
    node("Body", [cyl(0.6, 0.06, (0, 0, 0.75), "wood", verts=18, round=0.4), cyl(0.07, 0.7, (0, 0, 0.38), "wood_dark", verts=8),
                  cyl(0.3, 0.05, (0, 0, 0.025), "wood_dark", verts=12, round=0.4)], (0, 0, 0), root)
    return False


def sofa():
    root = shapes.root("Sofa")
    parts = [box((2.0, 0.85, 0.4), (0, 0, 0.25), "sage", round=0.4),
             box((2.0, 0.25, 0.85), (0, 0.3, 0.45), "sage", round=0.6)]
    parts += [box((0.22, 0.85, 0.6), (sx * 1.0, 0, 0.33), "sage", round=0.8) for sx in (1, -1)]
    parts += [box((0.85, 0.62, 0.14), (sx * 0.44, -0.08, 0.5), "mint", round=0.8) for sx in (1, -1)]
    parts += [box((0.35, 0.12, 0.35), (0.6, 0.12, 0.72), "mustard", round=0.9, rot=(-15, 0, 10)),
              box((0.35, 0.12, 0.35), (-0.6, 0.12, 0.72), "coral", round=0.9, rot=(-15, 0, -10))]
    node("Body", parts, (0, 0, 0), root)
    return False


def toybox():
    root = shapes.root("Toybox")
    node("Body", [box((0.7, 0.5, 0.45), (0, 0, 0.225), "mustard", round=0.3),
                  box((0.72, 0.52, 0.06), (0, 0, 0.47), "coral", round=0.5),
                  ball((0.08,) * 3, (0.15, 0.05, 0.55), "sky", seg=10, rings=6),
                  box((0.12, 0.12, 0.12), (-0.15, -0.05, 0.56), "mint", round=0.4, rot=(0, 0, 20))], (0, 0, 0), root)
    return False


def door():
    """A room door in its frame, 0.9 m by 2.05 m; the leaf hinges on its left post."""
    root = shapes.root("RoomDoor")
    node("Frame", [box((0.08, 0.14, 2.12), (0.49, 0, 1.06), "white", round=0.3),
                   box((0.08, 0.14, 2.12), (-0.49, 0, 1.06), "white", round=0.3),
                   box((1.06, 0.14, 0.08), (0, 0, 2.12), "white", round=0.3)], (0, 0, 0), root)
    leaf = node("Door", [box((0.88, 0.05, 2.03), (0, 0, 1.03), "wood_light", round=0.2),
                         box((0.6, 0.06, 0.6), (0, 0, 1.5), "wood", round=0.2),
                         box((0.6, 0.06, 0.7), (0, 0, 0.55), "wood", round=0.2),
                         ball((0.035,) * 3, (-0.35, -0.05, 1.0), "chrome", seg=8, rings=5),
                         ball((0.035,) * 3, (-0.35, 0.05, 1.0), "chrome", seg=8, rings=5)], (0.44, 0, 1.03), root)
    rig.object_clip([leaf], "Open", [(0, {"Door": (0, 0, 0)}), (15, {"Door": (0, 0, 100)})])
    return True


def window():
    root = shapes.root("Window")
    parts = [box((1.2, 0.1, 0.08), (0, 0, z), "white", round=0.3) for z in (0.0, 1.1)]
    parts += [box((0.08, 0.1, 1.18), (x, 0, 0.55), "white", round=0.3) for x in (-0.6, 0, 0.6)]
    parts += [box((1.14, 0.02, 1.04), (0, 0.02, 0.55), "glass", round=0)]
    parts += [box((1.3, 0.2, 0.05), (0, -0.08, -0.04), "white", round=0.4)]
    node("Body", parts, (0, 0, 0), root)
    return False


def school_bag():
    root = shapes.root("SchoolBag")
    node("Body", [box((0.3, 0.14, 0.36), (0, 0, 0.18), "red", round=0.6),
                  box((0.24, 0.06, 0.16), (0, -0.08, 0.12), "coral", round=0.7),
                  box((0.08, 0.02, 0.04), (0, -0.115, 0.19), "mustard", round=0.5)]
         + [box((0.04, 0.03, 0.3), (sx * 0.09, 0.08, 0.2), "charcoal", round=0.5) for sx in (1, -1)], (0, 0, 0), root)
    return False


MODELS = {"bed_double": lambda: bed("ParentsBed", 1.6, 2.1, "sky"), "bed_child": lambda: bed("ChildsBed", 1.0, 1.8, "rose"),
          "wardrobe": wardrobe, "desk": desk, "desk_bare": lambda: desk(items=False), "chair": chair, "table": table, "roundtable": round_table, "sofa": sofa,
          "toybox": toybox, "roomdoor": door, "window": window, "schoolbag": school_bag}
