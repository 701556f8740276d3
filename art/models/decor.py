"""What dresses the rooms: potted plants, a bookshelf and a kitchen's open shelf, a floor lamp,
rugs and a picture. Nothing moves; each stands (or, the rug, lies) on its origin, its back to a
wall at +Y so it can stand against one."""
from kit import shapes
from kit.shapes import ball, box, cyl, node


def plant(tall):
    """A pot with a leafy crown; tall is the whole height."""
    root = shapes.root("Plant")
    pot = 0.32 * min(1.0, tall)
    parts = [cyl(0.2 * pot / 0.32, pot, (0, 0, pot / 2), "brick", verts=12, radius2=0.26 * pot / 0.32, round=0.2),
             cyl(0.24 * pot / 0.32, 0.02, (0, 0, pot - 0.02), "bark", verts=12)]
    stem = tall - pot - 0.2
    if stem > 0.1:
        parts.append(cyl(0.025, stem, (0, 0, pot + stem / 2), "bark", verts=6))
    top = pot + max(stem, 0.0)
    r = 0.22 + 0.12 * tall
    for i, (dx, dy, dz, k) in enumerate(((0, 0, 0.1, 1.0), (0.16, 0.05, -0.02, 0.75), (-0.15, -0.06, 0.0, 0.7),
                                         (0.03, -0.14, -0.05, 0.65), (-0.04, 0.15, 0.05, 0.7))):
        parts.append(ball((r * k, r * k, r * k * 0.85), (dx * r / 0.3, dy * r / 0.3, top + dz + r * 0.6),
                          "leaf" if i % 2 == 0 else "leaf_dark", seg=10, rings=6))
    node("Body", parts, (0, 0, 0), root)
    return False


def shelf(kind):
    """A shelf unit 1 m wide, 0.35 m deep, 1.1 m high: books and a box, or a kitchen's jars."""
    root = shapes.root("Shelf")
    w, d, h = 1.0, 0.35, 1.1
    parts = [box((0.04, d, h), (sx * (w / 2 - 0.02), 0, h / 2), "wood", round=0.3) for sx in (1, -1)]
    parts.append(box((w, 0.02, h), (0, d / 2 - 0.01, h / 2), "wood_dark", round=0))
    levels = (0.03, 0.38, 0.73, h - 0.02)
    parts += [box((w - 0.04, d, 0.035), (0, 0, z), "wood", round=0.3) for z in levels]
    colours = ("coral", "sky", "mustard", "mint", "lilac", "teal", "rose", "navy")
    for row, z in enumerate(levels[:3]):
        x = -w / 2 + 0.08
        if kind == "books":
            for i in range(7 - row * 2):
                bh = 0.22 + 0.06 * ((i * 7 + row) % 3)
                parts.append(box((0.07, 0.22, bh), (x, 0.02, z + 0.02 + bh / 2), colours[(i + row * 3) % len(colours)],
                                 round=0.2))
                x += 0.09
            parts.append(box((0.26, 0.24, 0.18), (w / 2 - 0.2, 0.02, z + 0.11), "cream", round=0.3))
        else:
            for i in range(4):
                jh = 0.16 + 0.05 * ((i + row) % 2)
                fill = ("tomato", "cheese", "pepper", "crust", "onion")[(i + row) % 5]
                parts += [cyl(0.065, jh, (x + 0.04, 0, z + 0.02 + jh / 2), fill, verts=10),
                          cyl(0.067, 0.05, (x + 0.04, 0, z + 0.02 + jh * 0.45), "cream", verts=10),
                          cyl(0.07, 0.03, (x + 0.04, 0, z + 0.035 + jh), "wood_dark", verts=10)]
                x += 0.22
    node("Body", parts, (0, 0, 0), root)
    return False


def floor_lamp():
    root = shapes.root("FloorLamp")
    node("Body", [cyl(0.18, 0.04, (0, 0, 0.02), "charcoal", verts=14, round=0.4),
                  cyl(0.02, 1.4, (0, 0, 0.74), "metal", verts=6),
                  cyl(0.24, 0.3, (0, 0, 1.5), "lamp", verts=14, radius2=0.15),
                  ball((0.07, 0.07, 0.07), (0, 0, 1.38), "lamp", seg=8, rings=5)], (0, 0, 0), root)
    return False


def rug(width, length, colour, border):
    """A rug lying on the floor; length 0 makes it round, width across."""
    root = shapes.root("Rug")
    if length == 0:
        r = width / 2
        parts = [cyl(r, 0.012, (0, 0, 0.006), border, verts=28), cyl(r - 0.12, 0.014, (0, 0, 0.007), colour, verts=28),
                 cyl(r * 0.45, 0.016, (0, 0, 0.008), "cream", verts=20), cyl(r * 0.3, 0.018, (0, 0, 0.009), colour, verts=20)]
    else:
        parts = [box((width, length, 0.012), (0, 0, 0.006), border, round=0.0),
                 box((width - 0.2, length - 0.2, 0.014), (0, 0, 0.007), colour, round=0.0)]
        parts += [box((0.06, length - 0.4, 0.016), (x, 0, 0.008), "cream", round=0.0) for x in (-width / 4, width / 4)]
    node("Body", parts, (0, 0, 0), root)
    return False


def picture(colour):
    """A framed picture, 0.7 m by 0.5 m, its back at +Y: a hill under a sun."""
    root = shapes.root("Picture")
    node("Body", [box((0.7, 0.04, 0.5), (0, 0, 0.25), "wood_dark", round=0.3),
                  box((0.6, 0.02, 0.4), (0, -0.02, 0.25), colour, round=0),
                  ball((0.28, 0.02, 0.12), (0, -0.03, 0.1), "leaf", seg=12, rings=6),
                  ball((0.05, 0.02, 0.05), (0.16, -0.03, 0.34), "mustard", seg=10, rings=6)], (0, 0, 0), root)
    return False


MODELS = {"plant_tall": lambda: plant(1.3), "plant_small": lambda: plant(0.6),
          "bookshelf": lambda: shelf("books"), "pantryshelf": lambda: shelf("jars"),
          "floorlamp": floor_lamp, "rug_round": lambda: rug(2.6, 0, "coral", "mustard"),
          "rug_long": lambda: rug(1.6, 2.8, "sky", "navy"), "picture": lambda: picture("sky")}
