"""The kitchen and its food: counter, oven (its door opens), fridge, sink, grill, the tools the
cook holds (knife, spoon, spice container, pan, menu card) and the food of each cooking step
(vegetables, dough, sauce, raw and baked pizza, the delivery box), the morning coffee cup.
Hand-held things have their origin where the hand holds them."""
import math

from kit import rig, shapes
from kit.shapes import ball, box, cyl, node, torus


def counter(length=2.0, name="Counter"):
    """A run of kitchen cupboards under a wooden top, a door every metre."""
    root = shapes.root(name)
    parts = [box((length, 0.62, 0.86), (0, 0, 0.43), "cream", round=0.1),
             box((length + 0.06, 0.68, 0.06), (0, -0.02, 0.89), "wood_light", round=0.4)]
    doors = int(round(length))
    for i in range(doors):
        x = -length / 2 + (i + 0.5) * length / doors
        parts += [box((length / doors - 0.1, 0.02, 0.7), (x, -0.315, 0.45), "white", round=0.2),
                  box((0.18, 0.03, 0.03), (x, -0.335, 0.72), "chrome", round=0.6)]
    node("Body", parts, (0, 0, 0), root)
    return False


def shop_counter():
    """The pizza shop's counter, 4 m long (along X), with a glass case of pizzas."""
    root = shapes.root("ShopCounter")
    parts = [box((4.0, 0.9, 1.0), (0, 0, 0.5), "van_red", round=0.1),
             box((4.06, 0.96, 0.06), (0, 0, 1.03), "wood_light", round=0.4),
             box((3.9, 0.02, 0.12), (0, -0.46, 0.75), "cream", round=0),
             box((1.6, 0.6, 0.35), (0.9, 0.05, 1.24), "glass", round=0.1),
             box((0.3, 0.25, 0.3), (-1.4, 0.1, 1.21), "charcoal", round=0.3),          # till
             box((0.26, 0.02, 0.12), (-1.4, -0.04, 1.3), "glass", round=0)]
    parts += [cyl(0.2, 0.02, (0.5 + 0.8 * i, 0.05, 1.1), "crust", verts=12) for i in range(2)]
    node("Body", parts, (0, 0, 0), root)
    return False


def oven():
    root = shapes.root("Oven")
    node("Body", [box((0.8, 0.7, 0.9), (0, 0, 0.45), "charcoal", round=0.1),
                  box((0.8, 0.7, 0.06), (0, 0, 0.93), "metal", round=0.3)]
         + [cyl(0.035, 0.03, (x, -0.36, 0.82), "chrome", verts=8, rot=(90, 0, 0)) for x in (-0.25, -0.1, 0.1, 0.25)]
         + [torus(0.1, 0.018, (x, 0, 0.97), "rubber", seg=12, minor_seg=4) for x in (-0.2, 0.2)],
         (0, 0, 0), root)
    door = node("Door", [box((0.72, 0.05, 0.55), (0, -0.37, 0.38), "grey", round=0.3),
                         box((0.5, 0.02, 0.3), (0, -0.4, 0.4), "glass", round=0.3),
                         box((0.5, 0.04, 0.04), (0, -0.42, 0.6), "chrome", round=0.6),
                         ], (0, -0.37, 0.1), root)
    rig.object_clip([door], "Open", [(0, {"Door": (0, 0, 0)}), (12, {"Door": (-85, 0, 0)})])
    return True


def fridge():
    root = shapes.root("Fridge")
    node("Body", [box((0.8, 0.7, 1.9), (0, 0, 0.95), "white", round=0.12)], (0, 0, 0), root)
    door = node("Door", [box((0.78, 0.06, 1.2), (0, -0.37, 1.28), "white", round=0.3),
                         box((0.78, 0.06, 0.6), (0, -0.37, 0.35), "white", round=0.3),
                         box((0.04, 0.04, 0.4), (-0.32, -0.42, 1.1), "chrome", round=0.6),
                         box((0.2, 0.02, 0.14), (0.1, -0.405, 1.5), "mustard", round=0.5)], (0.39, -0.37, 1.0), root)
    rig.object_clip([door], "Open", [(0, {"Door": (0, 0, 0)}), (12, {"Door": (0, 0, -100)})])
    return True


def sink():
    root = shapes.root("Sink")
    node("Body", [box((1.0, 0.62, 0.86), (0, 0, 0.43), "cream", round=0.1),
                  box((1.04, 0.66, 0.06), (0, -0.02, 0.89), "metal", round=0.4),
                  box((0.6, 0.42, 0.04), (0, -0.02, 0.9), "grey", round=0.4),
                  box((0.9, 0.02, 0.7), (0, -0.315, 0.45), "white", round=0.2)], (0, 0, 0), root)
    node("Tap", [cyl(0.025, 0.3, (0, 0.22, 1.05), "chrome", verts=8),
                 cyl(0.02, 0.2, (0, 0.14, 1.19), "chrome", verts=8, rot=(90, 0, 0)),
                 box((0.1, 0.03, 0.03), (0, 0.24, 1.12), "chrome", round=0.6)], (0, 0.22, 0.9), root)
    return False


def grill():
    root = shapes.root("Grill")
    parts = [cyl(0.45, 0.3, (0, 0, 0.75), "charcoal", verts=16, radius2=0.5),
             cyl(0.48, 0.03, (0, 0, 0.92), "metal", verts=16)]
    parts += [box((0.9, 0.02, 0.02), (0, y, 0.94), "chrome", round=0) for y in (-0.3, -0.15, 0, 0.15, 0.3)]
    for a in (0, 120, 240):
        x, y = 0.35 * math.cos(math.radians(a)), 0.35 * math.sin(math.radians(a))
        parts.append(cyl(0.025, 0.65, (x, y, 0.32), "charcoal", verts=6))
    parts += [ball((0.09, 0.06, 0.04), (x, y, 0.97), "crust", seg=8, rings=4) for x, y in ((-0.15, 0.1), (0.15, -0.05), (0, -0.22))]
    node("Body", parts, (0, 0, 0), root)
    return False


# Hand-held things: the hand's grip is at the origin, the thing points forward (-Y in Blender).
def knife():
    root = shapes.root("Knife")
    node("Body", [box((0.035, 0.12, 0.03), (0, 0, 0), "wood_dark", round=0.7),
                  box((0.008, 0.2, 0.045), (0, -0.16, 0.005), "chrome", round=0.3)], (0, 0, 0), root)
    return False


def spoon():
    root = shapes.root("Spoon")
    node("Body", [cyl(0.012, 0.3, (0, -0.08, 0), "wood", verts=6, rot=(90, 0, 0)),
                  ball((0.04, 0.055, 0.015), (0, -0.26, 0), "wood", seg=8, rings=5)], (0, 0, 0), root)
    return False


def spice():
    root = shapes.root("Spice")
    node("Body", [cyl(0.045, 0.13, (0, 0, 0), "red", verts=12, round=0.3),
                  cyl(0.047, 0.04, (0, 0, 0.08), "white", verts=12, round=0.3),
                  box((0.05, 0.002, 0.05), (0, -0.046, 0), "cream", round=0)], (0, 0, 0), root)
    return False


def pan():
    root = shapes.root("Pan")
    node("Body", [cyl(0.15, 0.05, (0, -0.27, 0), "charcoal", verts=16, radius2=0.17),
                  cyl(0.012, 0.24, (0, -0.06, 0.01), "rubber", verts=6, rot=(90, 0, 0))], (0, 0, 0), root)
    return False


def menu_card():
    root = shapes.root("MenuCard")
    parts = [box((0.22, 0.01, 0.3), (0, -0.05, 0.1), "cream", round=0.5),
             box((0.18, 0.004, 0.05), (0, -0.056, 0.2), "van_red", round=0)]
    parts += [box((0.14, 0.004, 0.012), (0, -0.056, 0.14 - 0.035 * i), "charcoal", round=0) for i in range(5)]
    node("Body", parts, (0, 0, 0), root)
    return False


def cup():
    root = shapes.root("Cup")
    node("Body", [cyl(0.04, 0.09, (0, 0, 0.045), "white", verts=12, radius2=0.045),
                  cyl(0.037, 0.01, (0, 0, 0.085), "brown", verts=12),
                  torus(0.025, 0.008, (0.05, 0, 0.05), "white", seg=10, minor_seg=4, rot=(90, 0, 0))], (0, 0, 0), root)
    return False


def vegetables():
    root = shapes.root("Vegetables")
    parts = [box((0.45, 0.3, 0.03), (0, 0, 0.015), "wood_light", round=0.5),
             ball((0.05, 0.05, 0.045), (-0.12, 0.02, 0.075), "tomato", seg=10, rings=6),
             ball((0.05, 0.05, 0.045), (-0.05, 0.08, 0.075), "tomato", seg=10, rings=6),
             ball((0.045, 0.06, 0.05), (0.06, 0.05, 0.08), "pepper", seg=10, rings=6),
             ball((0.045, 0.045, 0.04), (0.14, -0.04, 0.07), "onion", seg=10, rings=6)]
    parts += [cyl(0.03, 0.012, (-0.1 + 0.035 * i, -0.08, 0.036), "tomato", verts=8) for i in range(4)]
    node("Body", parts, (0, 0, 0), root)
    return False


def dough():
    root = shapes.root("Dough")
    node("Body", [cyl(0.25, 0.03, (0, 0, 0.015), "wood_light", verts=16),
                  ball((0.15, 0.15, 0.07), (0, 0, 0.07), "dough", seg=14, rings=6)], (0, 0, 0), root)
    return False


def sauce():
    root = shapes.root("Sauce")
    node("Body", [cyl(0.1, 0.08, (0, 0, 0.04), "white", verts=14, radius2=0.12, round=0.3),
                  cyl(0.105, 0.01, (0, 0, 0.075), "sauce", verts=14)], (0, 0, 0), root)
    return False


def pizza(baked):
    parts = [cyl(0.3, 0.03, (0, 0, 0.015), "crust" if baked else "dough", verts=18, round=0.5),
             cyl(0.26, 0.012, (0, 0, 0.032), "sauce", verts=18)]
    if baked:
        parts.append(cyl(0.245, 0.01, (0, 0, 0.04), "cheese", verts=18))
    for i in range(7):
        a = math.radians(i * 360 / 7 + 10)
        r = 0.15 if i % 2 else 0.09
        parts.append(cyl(0.035, 0.01, (r * math.cos(a), r * math.sin(a), 0.048), "tomato", verts=8))
    parts += [box((0.04, 0.02, 0.01), (0.12 * math.cos(a), 0.12 * math.sin(a), 0.05), "pepper", round=0.5, rot=(0, 0, i * 50))
              for i, a in enumerate((0.5, 2.1, 3.9, 5.2))]
    return parts


def pizza_raw():
    node("Body", pizza(False), (0, 0, 0), shapes.root("PizzaRaw"))
    return False


def pizza_baked():
    node("Body", pizza(True), (0, 0, 0), shapes.root("PizzaBaked"))
    return False


def pizza_box():
    root = shapes.root("PizzaBox")
    node("Body", [box((0.42, 0.42, 0.06), (0, 0, 0.03), "cream", round=0.3),
                  cyl(0.12, 0.005, (0, 0, 0.061), "van_red", verts=14)], (0, 0, 0), root)
    return False


MODELS = {"counter": counter, "counter_long": lambda: counter(10.0, "CounterLong"), "shopcounter": shop_counter, "oven": oven, "fridge": fridge, "sink": sink, "grill": grill,
          "knife": knife, "spoon": spoon, "spice": spice, "pan": pan, "menucard": menu_card, "cup": cup,
          "vegetables": vegetables, "dough": dough, "sauce": sauce, "pizza_raw": pizza_raw,
          "pizza_baked": pizza_baked, "pizzabox": pizza_box}
