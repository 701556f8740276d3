"""The town: the street houses, grandma's cottage, the pizza shop, the school with its gate
(it opens), road pieces with markings and pavements, the parking bay, street lights, trees,
bushes, fences, the picnic table and a traffic cone. Buildings face forward (glTF +Z) with
their door on that side; sizes follow the levels (a house is 7 m by 6 m)."""
import math

from kit import rig, shapes
from kit.shapes import ball, box, cyl, node, prism


def gable_roof(w, d, z, h, colour, overhang=0.3):
    """Two sloped slabs meeting at a ridge along Y."""
    half = w / 2 + overhang
    slope = math.degrees(math.atan2(h, half))
    length = math.hypot(half, h)
    return [box((length, d + 2 * overhang, 0.16), (sx * half / 2, 0, z + h / 2), colour, round=0.3, rot=(0, sx * slope, 0))
            for sx in (1, -1)]


def gable_ends(w, d, z, h, colour):
    return [prism(w, d - 0.02, h, (0, 0, z), colour)]


def house_shell(w, d, wall_h, walls, roof, door_colour, windows=2, chimney=False):
    parts = [box((w, d, wall_h), (0, 0, wall_h / 2), walls, round=0.04),
             box((w + 0.1, d + 0.1, 0.2), (0, 0, 0.1), "stone", round=0.2)]
    parts += gable_roof(w, d, wall_h, 1.6, roof)
    parts += gable_ends(w, d, wall_h, 1.6, walls)
    parts += [box((1.1, 0.08, 2.0), (0, -d / 2 - 0.02, 1.0), door_colour, round=0.2),
              ball((0.05,) * 3, (0.35, -d / 2 - 0.08, 1.0), "chrome", seg=8, rings=5),
              box((1.5, 0.6, 0.1), (0, -d / 2 - 0.3, 0.05), "stone", round=0.3)]
    for i in range(windows):
        x = (i + 0.5) * (w / windows) - w / 2
        if abs(x) < 0.9:
            x = math.copysign(w / 2 - 1.2, x if x else 1)
        parts += [box((1.0, 0.08, 0.9), (x, -d / 2 - 0.02, 1.9), "glass", round=0.3),
                  box((1.15, 0.12, 0.1), (x, -d / 2 - 0.04, 1.4), "white", round=0.4),
                  box((0.08, 0.1, 0.9), (x, -d / 2 - 0.04, 1.9), "white", round=0)]
    for sx in (1, -1):
        parts += [box((0.08, 0.9, 0.9), (sx * (w / 2 + 0.02), 0, 1.9), "glass", round=0.3)]
    if chimney:
        parts.append(box((0.5, 0.5, 1.4), (w / 4, d / 4, wall_h + 1.3), "brick", round=0.2))
    return parts


def house(name, walls, roof, door):
    root = shapes.root(name)
    node("Body", house_shell(7, 6, 3.5, walls, roof, door, windows=2), (0, 0, 0), root)
    return False


def grandma_house():
    root = shapes.root("GrandmaHouse")
    parts = house_shell(7, 6, 3.0, "cream", "roof", "sage", windows=2, chimney=True)
    for i in range(6):
        x = -3.2 + i * 1.3 if i < 3 else 3.2 - (i - 3) * 1.3
        if abs(x) < 1:
            continue
        parts += [ball((0.28, 0.2, 0.22), (x, -3.3, 0.25), "leaf", seg=8, rings=5),
                  ball((0.07,) * 3, (x + 0.1, -3.45, 0.38), "rose" if i % 2 else "lilac", seg=6, rings=4)]
    node("Body", parts, (0, 0, 0), root)
    return False


def pizza_shop():
    root = shapes.root("PizzaShop")
    parts = [box((8, 6, 3.6), (0, 0, 1.8), "plaster", round=0.03),
             box((8.2, 6.2, 0.3), (0, 0, 3.75), "van_red", round=0.2),
             box((1.3, 0.08, 2.2), (0, -3.02, 1.1), "glass", round=0.2),
             box((1.5, 0.12, 0.1), (0, -3.04, 2.25), "wood_dark", round=0.3)]
    for x in (-2.6, 2.6):
        parts += [box((2.4, 0.08, 1.6), (x, -3.02, 1.6), "glass", round=0.2), box((2.6, 0.14, 0.1), (x, -3.05, 0.78), "wood_dark", round=0.3)]
    for i in range(8):                                   # striped awning
        x = -3.5 + i
        parts.append(box((1.0, 1.0, 0.06), (x, -3.45, 2.75), "white" if i % 2 else "van_red", round=0, rot=(-25, 0, 0)))
    parts += [box((3.6, 0.2, 0.8), (0, -3.1, 3.35), "cream", round=0.4),
              cyl(0.32, 0.06, (0, -3.22, 3.35), "crust", verts=14, rot=(90, 0, 0)),
              cyl(0.27, 0.07, (0, -3.22, 3.35), "sauce", verts=14, rot=(90, 0, 0))]
    for x in (-1.2, 1.2):
        parts += [box((1.4, 0.05, 0.25), (x, -3.21, 3.35), "van_red", round=0.5)]
    node("Body", parts, (0, 0, 0), root)
    return False


def school():
    root = shapes.root("School")
    parts = [box((14, 7, 6.5), (0, 4, 3.25), "mustard", round=0.02),
             box((14.3, 7.3, 0.3), (0, 4, 6.6), "roof", round=0.2),
             box((3.2, 2.2, 1.4), (0, 0.2, 7.3), "cream", round=0.2),
             cyl(0.5, 0.08, (0, -0.92, 7.35), "white", verts=14, rot=(90, 0, 0)),
             box((0.05, 0.04, 0.38), (0, -0.97, 7.45), "charcoal", round=0), box((0.3, 0.04, 0.05), (0.13, -0.97, 7.35), "charcoal", round=0),
             box((2.2, 0.1, 2.6), (0, 0.48, 1.3), "wood_dark", round=0.15),
             box((3.2, 1.2, 0.2), (0, -0.1, 2.9), "roof", round=0.3)]
    for row in (1.8, 4.6):
        for x in (-5.5, -3.2, 3.2, 5.5):
            parts += [box((1.6, 0.08, 1.4), (x, 0.48, row), "glass", round=0.2), box((1.8, 0.14, 0.1), (x, 0.45, row - 0.75), "white", round=0.3)]
    # Railings either side of the gate, along the front of the yard.
    for sx in (1, -1):
        parts += [box((0.35, 0.35, 1.8), (sx * 1.8, -6, 0.9), "brick", round=0.2),
                  box((5, 0.08, 0.08), (sx * 4.3, -6, 1.3), "charcoal", round=0.3),
                  box((5, 0.08, 0.08), (sx * 4.3, -6, 0.3), "charcoal", round=0.3)]
        parts += [box((0.05, 0.05, 1.3), (sx * (2.2 + 0.4 * i), -6, 0.75), "charcoal", round=0.3) for i in range(12)]
    node("Body", parts, (0, 0, 0), root)
    gates = []
    for name, sx in (("GateL", 1), ("GateR", -1)):
        bars = [box((1.6, 0.07, 0.08), (sx * 0.82, -6, z), "uniform_blue", round=0.3) for z in (0.2, 1.5)]
        bars += [box((0.05, 0.05, 1.3), (sx * (0.1 + 0.2 * i), -6, 0.85), "uniform_blue", round=0.3) for i in range(8)]
        gates.append(node(name, bars, (sx * 1.62, -6, 0.85), root))
    rig.object_clip(gates, "Open", [(0, {"GateL": (0, 0, 0), "GateR": (0, 0, 0)}), (18, {"GateL": (0, 0, 95), "GateR": (0, 0, -95)})])
    return True


def road(name, length, crossing=False, width=7.0, pavements=True, lines=True):
    """A straight road piece along Y: tarmac with a dashed centre line and 2 m pavements."""
    root = shapes.root(name)
    half = width / 2
    parts = [box((width, length, 0.04), (0, 0, 0.02), "tarmac", round=0)]
    for sx in (1, -1):
        if pavements:
            parts += [box((2, length, 0.16), (sx * (half + 1), 0, 0.08), "paving", round=0.1),
                      box((0.12, length, 0.18), (sx * (half + 0.04), 0, 0.09), "stone", round=0.2)]
        if lines:
            parts.append(box((0.12, length, 0.005), (sx * (half - 0.3), 0, 0.043), "marking", round=0))
    dash = 2.0
    for i in range(int(length / (2 * dash)) if lines else 0):
        parts.append(box((0.14, dash, 0.005), (0, -length / 2 + dash * (2 * i + 0.5), 0.043), "marking", round=0))
    if crossing:
        parts += [box((0.5, 3.0, 0.006), (-2.8 + 0.8 * i, 0, 0.045), "marking", round=0) for i in range(8)]
    node("Body", parts, (0, 0, 0), root)
    return False


def parking_bay():
    root = shapes.root("ParkingBay")
    parts = [box((7, 6, 0.03), (0, 0, 0.015), "tarmac", round=0)]
    parts += [box((0.15, 5, 0.005), (x, 0.3, 0.032), "marking", round=0) for x in (-3.4, 0, 3.4)]
    parts += [box((7, 0.15, 0.005), (0, 2.8, 0.032), "marking", round=0)]
    parts += [box((1.0, 0.05, 1.0), (2.6, 2.9, 2.2), "uniform_blue", round=0.3), box((0.5, 0.06, 0.6), (2.6, 2.87, 2.2), "white", round=0.3),
              cyl(0.05, 2.0, (2.6, 2.95, 1.0), "metal", verts=8)]
    node("Body", parts, (0, 0, 0), root)
    return False


def street_light():
    root = shapes.root("StreetLight")
    node("Body", [cyl(0.12, 0.3, (0, 0, 0.15), "charcoal", verts=10, radius2=0.08),
                  cyl(0.06, 4.4, (0, 0, 2.4), "charcoal", verts=8),
                  cyl(0.04, 1.0, (0, -0.45, 4.55), "charcoal", verts=6, rot=(90, 0, 0)),
                  box((0.4, 0.55, 0.14), (0, -0.95, 4.5), "charcoal", round=0.6)], (0, 0, 0), root)
    node("Lamp", [box((0.32, 0.45, 0.06), (0, -0.95, 4.41), "lamp", round=0.6)], (0, -0.95, 4.41), root)
    return False


def tree(name, kind):
    root = shapes.root(name)
    if kind == "round":
        parts = [cyl(0.2, 2.2, (0, 0, 1.1), "bark", verts=8, radius2=0.15),
                 ball((1.2, 1.2, 1.05), (0, 0, 2.9), "leaf", seg=10, rings=7),
                 ball((0.8, 0.8, 0.7), (0.6, 0.3, 3.4), "leaf", seg=10, rings=6),
                 ball((0.75, 0.75, 0.7), (-0.6, -0.3, 3.3), "leaf_dark", seg=10, rings=6)]
    else:
        parts = [cyl(0.16, 1.2, (0, 0, 0.6), "bark", verts=8)]
        parts += [cyl(1.3 - 0.35 * i, 1.4, (0, 0, 1.5 + 0.9 * i), "leaf_dark", verts=10, radius2=0.15, round=0.2) for i in range(3)]
    node("Body", parts, (0, 0, 0), root)
    return False


def bush():
    root = shapes.root("Bush")
    node("Body", [ball((0.55, 0.5, 0.42), (0, 0, 0.35), "leaf", seg=10, rings=6),
                  ball((0.4, 0.38, 0.35), (0.42, 0.1, 0.3), "leaf_dark", seg=8, rings=6),
                  ball((0.38, 0.35, 0.32), (-0.4, -0.05, 0.28), "leaf", seg=8, rings=6)], (0, 0, 0), root)
    return False


def fence():
    """A 2 m run of garden fence along X."""
    root = shapes.root("Fence")
    parts = [box((2.0, 0.06, 0.1), (0, 0, z), "wood_light", round=0.3) for z in (0.35, 0.75)]
    for i in range(5):
        x = -0.8 + 0.4 * i
        parts += [box((0.14, 0.05, 1.0), (x, -0.05, 0.5), "white", round=0.3),
                  cyl(0.07, 0.12, (x, -0.05, 1.03), "white", verts=4, radius2=0.0, rot=(0, 0, 45))]
    node("Body", parts, (0, 0, 0), root)
    return False


def bench():
    root = shapes.root("Bench")
    node("Body", [box((2.0, 0.3, 0.05), (0, 0, 0.45), "wood", round=0.4)]
         + [box((0.08, 0.26, 0.43), (x, 0, 0.21), "wood_dark", round=0.3) for x in (-0.8, 0.8)], (0, 0, 0), root)
    return False


def picnic_table(benches=True):
    root = shapes.root("PicnicTable")
    parts = [box((2.0, 0.9, 0.06), (0, 0, 0.76), "wood", round=0.4)]
    for sy in (1, -1):
        if benches:
            parts.append(box((2.0, 0.3, 0.05), (0, sy * 0.75, 0.45), "wood", round=0.4))
        parts += [box((0.08, 0.08, 0.95), (x, sy * 0.3, 0.4), "wood_dark", round=0.3, rot=(sy * -35, 0, 0)) for x in (-0.8, 0.8)]
    parts += [box((0.5, 0.5, 0.01), (0.2, 0, 0.795), "rose", round=0), box((0.5, 0.5, 0.011), (0.2, 0, 0.795), "white", round=0, rot=(0, 0, 45))]
    parts += [box((0.42, 0.42, 0.06), (-0.5, 0.05, 0.82), "cream", round=0.3)]
    node("Body", parts, (0, 0, 0), root)
    return False


def cone():
    root = shapes.root("Cone")
    node("Body", [box((0.4, 0.4, 0.05), (0, 0, 0.025), "orange", round=0.3),
                  cyl(0.16, 0.65, (0, 0, 0.37), "orange", verts=12, radius2=0.03),
                  cyl(0.125, 0.1, (0, 0, 0.3), "white", verts=12, radius2=0.105)], (0, 0, 0), root)
    return False


MODELS = {"house1": lambda: house("House", "plaster", "roof", "wood"),
          "house2": lambda: house("House", "sky", "charcoal", "white"),
          "house3": lambda: house("House", "coral", "brown", "mint"),
          "grandma_house": grandma_house, "pizzashop": pizza_shop, "school": school,
          "road": lambda: road("Road", 20), "road_crossing": lambda: road("RoadCrossing", 20, crossing=True),
          "parkingbay": parking_bay, "streetlight": street_light,
          "tree_round": lambda: tree("Tree", "round"), "tree_pine": lambda: tree("Pine", "pine"),
          "bush": bush, "fence": fence, "picnictable": picnic_table, "cone": cone,
          "picnictable_bare": lambda: picnic_table(benches=False), "bench": bench,
          # The levels' own stretches of road, as long and wide as each level lays them.
          "road_school": lambda: road("Road", 110, width=8), "road_delivery": lambda: road("Road", 70),
          "road_picnic": lambda: road("Road", 90), "road_bay": lambda: road("Road", 10, width=11, pavements=False, lines=False)}
