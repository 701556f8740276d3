"""The cast: both parents, the child (in pyjamas, and in the school uniform), grandma, the chef, the teacher, the pizza customer and three
pedestrians, each with the clips its behaviours use."""
from kit import figure
from kit.figure import Look
from kit.shapes import box, cyl

EVERYDAY = ["Idle", "Walk", "Run", "Talk", "Wave", "Fall", "Sit"]
PARENT = EVERYDAY + ["Carry", "Ride", "Drive", "Cut", "Pour", "Mix", "Grill", "Drink", "DoorOpen"]


def cane(look, j):
    x = -j.arm_x - 0.02
    return [cyl(0.014, j.wrist - 0.04, (x, -0.02, (j.wrist - 0.04) / 2), "wood_dark", "Hand.R", verts=6),
            box((0.03, 0.1, 0.03), (x, -0.05, j.wrist - 0.04), "wood_dark", "Hand.R", round=0.8)]


def collar(colour):
    def parts(look, j):
        return [box((look.head * 0.9, 0.05, 0.03), (0, -look.depth * 0.9, j.shoulder - 0.01), colour, "Chest", round=0.8)]
    return parts


def apron(look, j):
    return [box((look.waist * 1.7, 0.02, j.shoulder - j.hip - 0.08), (0, -look.depth - 0.012, (j.shoulder + j.hip) / 2 - 0.06),
                "white", "Spine", round=0.4)]


def tie(look, j, width=0.035):
    return [box((width, 0.015, (j.shoulder - j.spine) * 0.7), (0, -look.depth * 1.05 - 0.006, j.chest), "red", "Chest", round=0.5)]


LOOKS = {
    "dad": Look(height=1.82, head=0.15, legs=0.86, shoulders=0.23, waist=0.17, depth=0.125, hair_style="short",
                hair="hair_brown", top="sky", bottom="denim"),
    "mum": Look(height=1.72, head=0.145, legs=0.83, shoulders=0.19, waist=0.15, depth=0.11, limb=0.042, leg=0.06,
                hair_style="ponytail", hair="hair_auburn", top="coral", bottom="sage", cheeks=True, shoes="brown"),
    "child": Look(height=1.15, head=0.145, legs=0.5, shoulders=0.14, waist=0.115, depth=0.085, limb=0.034, leg=0.046,
                  hair_style="tuft", hair="hair_dark", top="Cloth=white", bottom="navy", bottom_style="shorts",
                  cheeks=True, shoes="red", skin="skin_warm"),
    "child_uniform": Look(height=1.15, head=0.145, legs=0.5, shoulders=0.14, waist=0.115, depth=0.085, limb=0.034,
                          leg=0.046, hair_style="tuft", hair="hair_dark", top="Cloth=uniform_white", sleeves="short",
                          bottom="uniform_blue", bottom_style="shorts", cheeks=True, shoes="charcoal", skin="skin_warm",
                          extras=[lambda look, j: tie(look, j, 0.022)]),
    "grandma": Look(height=1.56, head=0.14, legs=0.68, shoulders=0.19, waist=0.185, depth=0.14, limb=0.045, leg=0.06,
                    hair_style="bun", hair="hair_grey", brows="brow_grey", glasses=True, cheeks=True, top="lilac",
                    bottom="plum", bottom_style="long_skirt", shoes="brown", extras=[cane]),
    "teacher": Look(height=1.74, head=0.145, legs=0.84, shoulders=0.19, waist=0.15, depth=0.11, limb=0.042, leg=0.058,
                    hair_style="bob", hair="hair_dark", glasses=True, top="mustard", bottom="navy", bottom_style="skirt",
                    skin="skin_tan", shoes="wood_dark"),
    "customer": Look(height=1.78, head=0.15, legs=0.85, shoulders=0.22, waist=0.175, depth=0.13, hair_style="cap",
                     hair="hair_dark", cap="red", beard=True, top="teal", bottom="charcoal", skin="skin_warm"),
    "chef": Look(height=1.78, head=0.15, legs=0.85, shoulders=0.22, waist=0.18, depth=0.13, hair_style="cap",
                 hair="hair_brown", cap="white", top="white", bottom="charcoal", skin="skin_light", cheeks=True,
                 extras=[apron]),
    "pedestrian1": Look(height=1.76, head=0.148, legs=0.84, shoulders=0.22, waist=0.18, depth=0.135, hair_style="bald",
                        hair="hair_dark", skin="skin_deep", top="olive", sleeves="short", bottom="tan",
                        bottom_style="shorts", extras=[]),
    "pedestrian2": Look(height=1.68, head=0.143, legs=0.82, shoulders=0.185, waist=0.145, depth=0.105, limb=0.04,
                        leg=0.056, hair_style="bob", hair="hair_blond", top="rose", bottom="denim", cheeks=True,
                        skin="skin_light", shoes="white"),
    "pedestrian3": Look(height=1.84, head=0.148, legs=0.88, shoulders=0.22, waist=0.165, depth=0.12, hair_style="short",
                        hair="hair_dark", glasses=True, top="grey", bottom="navy", skin="skin_tan", extras=[tie]),
}

CLIPS = {
    "dad": PARENT, "mum": PARENT,
    "child": EVERYDAY + ["Carry", "Ride", "Sleep", "Wake"],
    "child_uniform": EVERYDAY + ["Carry", "Ride", "Study"],
    "grandma": ["Idle", "Walk", "Talk", "Wave", "Sit", "Ride", "Fall"],
    "teacher": ["Idle", "Walk", "Talk", "Wave", "Sit"],
    "customer": ["Idle", "Walk", "Talk", "Wave", "Carry"],
    "chef": ["Idle", "Walk", "Talk", "Wave", "Cut", "Mix"],
    "pedestrian1": EVERYDAY, "pedestrian2": EVERYDAY, "pedestrian3": EVERYDAY,
}

NAMES = {"child_uniform": "Child"}
MODELS = {name: (lambda n=name: figure.person(NAMES.get(n, n.capitalize()), LOOKS[n], CLIPS[n])) for name in LOOKS}
