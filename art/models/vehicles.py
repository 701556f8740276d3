"""The ridden vehicles and the traffic: two scooters, the heavy bike, the pizza van, the
helicopter and three traffic cars. Every moving part is its own named node with its origin on
its axle or hinge: wheels turn about X, the bike's fork and the cars' front wheels steer about Y
(glTF's up), doors swing about their hinge, rotors spin. Clips: Drive (wheels roll, one turn),
and the van's DoorOpen and BackDoorOpen, the helicopter's Spin."""
from kit import rig, shapes
from kit.shapes import ball, box, cyl, node, torus


def wheel(name, at, radius, width, parent, rim="metal", tyre="rubber"):
    parts = [torus(radius - width * 0.45, width * 0.5, at, tyre, seg=16, minor_seg=6, rot=(0, 90, 0)),
             cyl(radius * 0.6, width * 0.9, at, rim, verts=12, rot=(0, 90, 0)),
             cyl(radius * 0.22, width * 1.1, at, "chrome", verts=8, rot=(0, 90, 0))]
    return node(name, parts, at, parent)


def scooter(name, colour, seat, sporty):
    root = shapes.root(name)
    r = 0.25
    body = [box((0.34, 0.7, 0.12), (0, 0.0, 0.3), colour, round=0.6),            # deck
            box((0.38, 0.55, 0.36), (0, 0.35, 0.47), colour, round=0.8),          # rear body
            box((0.3, 0.5, 0.1), (0, 0.3, 0.7), seat, round=0.8),                 # seat
            box((0.36, 0.14, 0.5), (0, -0.4, 0.55), colour, round=0.7, rot=(-12, 0, 0)),  # leg shield
            ball((0.06, 0.03, 0.04), (0, 0.63, 0.55), "red", seg=8, rings=4)]     # tail light
    if sporty:
        body += [box((0.3, 0.25, 0.12), (0, 0.55, 0.72), colour, round=0.8, rot=(15, 0, 0))]
    else:
        body += [box((0.26, 0.2, 0.06), (0, 0.65, 0.66), "metal", round=0.5)]     # carrier
    node("Body", body, (0, 0, 0), root)
    fork = node("Fork", [cyl(0.035, 0.75, (0, -0.5, 0.55), "metal", verts=8, rot=(-15, 0, 0)),
                         cyl(0.025, 0.6, (0, -0.58, 0.95), "rubber", verts=8, rot=(0, 90, 0)),
                         box((0.24, 0.12, 0.14), (0, -0.6, 0.9), colour, round=0.8),
                         ball((0.05, 0.03, 0.05), (0, -0.67, 0.9), "lamp", seg=8, rings=5),
                         box((0.3, 0.32, 0.06), (0, -0.55, r + 0.2), colour, round=0.8)],  # mudguard
                (0, -0.55, 0.5), root)
    wf = wheel("WheelF", (0, -0.55, r), r, 0.12, fork)
    wb = wheel("WheelB", (0, 0.55, r), r, 0.13, root)
    rig.spin([wf, wb], "Drive", "X", 0.5)
    return True


def heavy_bike():
    root = shapes.root("HeavyBike")
    r = 0.35
    node("Body", [ball((0.2, 0.36, 0.17), (0, -0.2, 0.82), "bike_red", seg=12, rings=8),       # tank
                  box((0.34, 0.5, 0.34), (0, 0.0, 0.5), "metal", round=0.5),                  # engine
                  cyl(0.09, 0.3, (0.18, 0.05, 0.42), "chrome", verts=10, rot=(0, 90, 0)),
                  box((0.32, 0.62, 0.12), (0, 0.42, 0.86), "rubber", round=0.8),              # seat
                  box((0.3, 0.4, 0.1), (0, 0.8, 0.7), "bike_red", round=0.7, rot=(-10, 0, 0)), # rear guard
                  cyl(0.05, 0.85, (0.16, 0.45, 0.38), "chrome", verts=8, rot=(-82, 0, 0)),    # exhaust
                  cyl(0.04, 0.9, (0, 0.4, 0.55), "metal", verts=8, rot=(-60, 0, 0)),          # frame
                  ball((0.07, 0.03, 0.04), (0, 1.02, 0.72), "red", seg=8, rings=4)],
         (0, 0, 0), root)
    fork = node("Fork", [cyl(0.04, 0.85, (0.09, -0.72, 0.68), "chrome", verts=8, rot=(-25, 0, 0)),
                         cyl(0.04, 0.85, (-0.09, -0.72, 0.68), "chrome", verts=8, rot=(-25, 0, 0)),
                         cyl(0.03, 0.8, (0, -0.6, 1.05), "rubber", verts=8, rot=(0, 90, 0)),
                         ball((0.1, 0.06, 0.1), (0, -0.78, 0.95), "lamp", seg=10, rings=6),
                         box((0.26, 0.45, 0.06), (0, -0.85, r + 0.25), "bike_red", round=0.8)],
                (0, -0.7, 0.75), root)
    wf = wheel("WheelF", (0, -0.85, r), r, 0.14, fork)
    wb = wheel("WheelB", (0, 0.8, r), r, 0.18, root)
    rig.spin([wf, wb], "Drive", "X", 0.6)
    return True


def car_wheels(root, x, yf, yb, r, w):
    wheels = []
    for name, at in (("WheelFL", (x, yf, r)), ("WheelFR", (-x, yf, r)), ("WheelBL", (x, yb, r)), ("WheelBR", (-x, yb, r))):
        wheels.append(wheel(name, at, r, w, root))
    return wheels


def windows(x, y0, y1, z0, z1, sides=True):
    """Glass panes on a car's sides, flush with its half width x."""
    out = []
    if sides:
        for sx in (1, -1):
            out.append(box((0.03, y1 - y0, z1 - z0), (sx * x, (y0 + y1) / 2, (z0 + z1) / 2), "glass", round=0.3))
    return out


def van():
    root = shapes.root("Van")
    body = [box((2.0, 3.7, 1.95), (0, 0.35, 1.3), "white", round=0.15),               # box body
            box((2.0, 1.15, 1.3), (0, -2.0, 0.95), "van_red", round=0.25),            # cab nose
            box((1.96, 0.5, 1.0), (0, -1.5, 1.75), "van_red", round=0.2),             # cab roof
            box((1.7, 0.05, 0.55), (0, -1.76, 1.8), "glass", round=0.3, rot=(-20, 0, 0)),
            box((2.04, 0.18, 0.3), (0, -2.56, 0.55), "charcoal", round=0.5),          # bumper
            box((2.04, 0.16, 0.28), (0, 2.2, 0.5), "charcoal", round=0.5),
            box((0.02, 2.2, 0.9), (1.01, 0.3, 1.45), "van_red", round=0),             # stripe
            box((0.02, 2.2, 0.9), (-1.01, 0.3, 1.45), "van_red", round=0),
            cyl(0.55, 0.06, (1.03, 0.3, 1.45), "cheese", verts=16, rot=(0, 90, 0)),   # pizza sign
            cyl(0.55, 0.06, (-1.03, 0.3, 1.45), "cheese", verts=16, rot=(0, 90, 0)),
            cyl(0.6, 0.25, (0, 0.3, 2.4), "crust", verts=16),                       # roof pizza
            cyl(0.52, 0.06, (0, 0.3, 2.55), "sauce", verts=16)]
    for sx in (1, -1):
        body += [ball((0.14, 0.05, 0.11), (sx * 0.7, -2.58, 0.95), "lamp", seg=10, rings=6),
                 ball((0.1, 0.04, 0.12), (sx * 0.85, 2.22, 0.9), "red", seg=8, rings=5)]
    for i in range(4):
        body.append(ball((0.05, 0.05, 0.05), (1.06, 0.3 + 0.32 * (i - 1.5), 1.45 + 0.2 * ((-1) ** i)), "tomato", seg=6, rings=4))
    node("Body", body, (0, 0, 0), root)
    # Cab doors hinge on their front edge, the back doors on the outer edges.
    door_l = node("DoorL", [box((0.07, 0.9, 1.15), (1.02, -1.35, 1.05), "van_red", round=0.3),
                            box((0.02, 0.7, 0.45), (1.06, -1.35, 1.5), "glass", round=0.3),
                            box((0.04, 0.14, 0.04), (1.08, -1.05, 1.1), "chrome", round=0.5)], (1.02, -1.8, 1.05), root)
    door_r = node("DoorR", [box((0.07, 0.9, 1.15), (-1.02, -1.35, 1.05), "van_red", round=0.3),
                            box((0.02, 0.7, 0.45), (-1.06, -1.35, 1.5), "glass", round=0.3),
                            box((0.04, 0.14, 0.04), (-1.08, -1.05, 1.1), "chrome", round=0.5)], (-1.02, -1.8, 1.05), root)
    back_l = node("BackDoorL", [box((0.98, 0.06, 1.75), (0.5, 2.22, 1.3), "white", round=0.3),
                                box((0.6, 0.02, 0.5), (0.5, 2.26, 1.7), "glass", round=0.3)], (0.99, 2.22, 1.3), root)
    back_r = node("BackDoorR", [box((0.98, 0.06, 1.75), (-0.5, 2.22, 1.3), "white", round=0.3),
                                box((0.6, 0.02, 0.5), (-0.5, 2.26, 1.7), "glass", round=0.3)], (-0.99, 2.22, 1.3), root)
    spare = node("SpareTyre", [torus(0.3, 0.11, (-0.5, 2.36, 1.0), "rubber", seg=16, minor_seg=6, rot=(90, 0, 0)),
                               cyl(0.22, 0.1, (-0.5, 2.33, 1.0), "metal", verts=12, rot=(90, 0, 0))], (-0.5, 2.33, 1.0), back_r)
    del spare
    wheels = car_wheels(root, 0.9, -1.75, 1.45, 0.4, 0.28)
    rig.spin(wheels, "Drive", "X", 0.6)
    rig.object_clip([door_l, door_r], "DoorOpen", [(0, {"DoorL": (0, 0, 0), "DoorR": (0, 0, 0)}),
                                                    (12, {"DoorL": (0, 0, -70), "DoorR": (0, 0, 70)})])
    rig.object_clip([back_l, back_r], "BackDoorOpen", [(0, {"BackDoorL": (0, 0, 0), "BackDoorR": (0, 0, 0)}),
                                                        (18, {"BackDoorL": (0, 0, -100), "BackDoorR": (0, 0, 100)})])
    return True


def helicopter(with_rotor=True):
    root = shapes.root("Helicopter")
    body = [ball((0.8, 1.35, 0.78), (0, 0.0, 1.3), "heli_green", seg=16, rings=10),
            ball((0.66, 0.6, 0.5), (0, -0.75, 1.5), "glass", seg=14, rings=8),
            cyl(0.26, 2.4, (0, 2.2, 1.55), "heli_green", verts=10, radius2=0.12, rot=(-92, 0, 0)),
            box((0.08, 0.55, 0.8), (0, 3.4, 1.95), "heli_green", round=0.5, rot=(-20, 0, 0)),
            box((0.9, 0.35, 0.06), (0, 3.3, 1.55), "white", round=0.5),
            cyl(0.12, 0.45, (0, 0, 2.15), "metal", verts=10),
            box((1.5, 0.02, 0.15), (0, 0.5, 1.3), "white", round=0)]
    for sx in (1, -1):
        body += [cyl(0.05, 2.4, (sx * 0.7, 0, 0.12), "metal", verts=8, round=0.9, rot=(90, 0, 0)),
                 cyl(0.04, 0.65, (sx * 0.62, -0.5, 0.45), "metal", verts=6, rot=(0, sx * -15, 0)),
                 cyl(0.04, 0.65, (sx * 0.62, 0.5, 0.45), "metal", verts=6, rot=(0, sx * -15, 0))]
    node("Body", body, (0, 0, 0), root)
    rotor = node("Rotor", rotor_parts(2.42), (0, 0, 2.42), root) if with_rotor else None
    tail = node("TailRotor", [box((0.03, 1.1, 0.12), (0.12, 3.5, 2.0), "charcoal", round=0.4),
                              box((0.03, 0.12, 1.1), (0.12, 3.5, 2.0), "charcoal", round=0.4),
                              cyl(0.07, 0.08, (0.1, 3.5, 2.0), "metal", verts=8, rot=(0, 90, 0))], (0.12, 3.5, 2.0), root)
    if rotor:
        rig.spin([rotor], "Spin", "Z", 0.25)
    # The tail rotor's clip of the same name turns it four times as the main rotor turns once.
    rig.spin([tail], "Spin", "X", 0.25, turns=4)
    return True


def rotor_parts(z):
    return [box((6.0, 0.26, 0.04), (0, 0, z), "charcoal", round=0.4),
            box((0.26, 6.0, 0.04), (0, 0, z), "charcoal", round=0.4),
            cyl(0.18, 0.14, (0, 0, z), "metal", verts=10)]


def rotor():
    """The main rotor alone, its hub at the origin, for a flown helicopter whose rotor the scene
    spins itself."""
    node("Rotor", rotor_parts(0.0), (0, 0, 0), shapes.root("HeliRotor"))
    return False


def traffic_car(name, colour, length, height, roof):
    root = shapes.root(name)
    half = length / 2
    body = [box((1.7, length, 0.6), (0, 0, 0.65), colour, round=0.45),
            box((1.5, roof, height - 0.95), (0, 0.1, 0.95 + (height - 0.95) / 2), colour, round=0.35),
            box((1.52, 0.05, 0.4), (0, 0.1 - roof / 2 - 0.01, 1.2), "glass", round=0.3, rot=(-20, 0, 0)),
            box((1.52, 0.05, 0.4), (0, 0.1 + roof / 2 + 0.01, 1.2), "glass", round=0.3, rot=(20, 0, 0)),
            box((1.74, 0.16, 0.2), (0, -half, 0.45), "charcoal", round=0.5),
            box((1.74, 0.16, 0.2), (0, half, 0.45), "charcoal", round=0.5)]
    body += windows(0.755, 0.1 - roof / 2 + 0.15, 0.1 + roof / 2 - 0.15, 1.02, height - 0.1)
    for sx in (1, -1):
        body += [ball((0.16, 0.05, 0.09), (sx * 0.55, -half - 0.02, 0.75), "lamp", seg=10, rings=6),
                 ball((0.13, 0.04, 0.08), (sx * 0.6, half + 0.02, 0.78), "red", seg=8, rings=5)]
    node("Body", body, (0, 0, 0), root)
    wheels = car_wheels(root, 0.78, -half + 0.65, half - 0.6, 0.33, 0.24)
    rig.spin(wheels, "Drive", "X", 0.5)
    return True


MODELS = {
    "scooter1": lambda: scooter("Scooter", "scooter_orange", "rubber", sporty=False),
    "scooter2": lambda: scooter("Scooter", "scooter_mint", "cream", sporty=True),
    "heavybike": heavy_bike,
    "van": van,
    "helicopter": helicopter,
    "helicopter_body": lambda: helicopter(with_rotor=False),
    "helirotor": rotor,
    "car1": lambda: traffic_car("Car", "car_yellow", 3.6, 1.55, 1.9),
    "car2": lambda: traffic_car("Car", "car_blue", 4.2, 1.5, 2.2),
    "car3": lambda: traffic_car("Car", "car_purple", 3.3, 1.65, 1.8),
}
