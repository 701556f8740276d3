"""The one palette of the game (docs/art.md). Colours are written as sRGB hex, the way they are
picked. glTF's base colour is linear and the renderer lights in linear light and encodes the
result for the screen, so the kit hands over the picked values converted to linear (LINEAR)."""

LINEAR = True

COLOURS = {
    # skin tones
    "skin_light": "f2cfb3", "skin_warm": "e0a98a", "skin_tan": "c68a66", "skin_deep": "8d5a43",
    # hair
    "hair_brown": "5a3c2c", "hair_dark": "2f2a2a", "hair_auburn": "9a4e32", "hair_blond": "e0bf7a",
    "hair_grey": "d6d3d0",
    # face
    "eye": "2b2433", "eye_shine": "ffffff", "brow": "3e2c26", "brow_grey": "9c948f",
    "mouth": "b9505a", "cheek": "f0a0a0", "glasses": "4a4a58",
    # clothes: soft, slightly dusty colours
    "sky": "7fb7e6", "denim": "4d6a99", "navy": "34405e", "coral": "f08a7e", "rose": "e87da0",
    "mustard": "f0c25a", "mint": "8fd6b4", "sage": "9fb88a", "lilac": "b7a3de", "cream": "f6ecd8",
    "white": "f7f5f0", "charcoal": "3d3f47", "brown": "8a5a3c", "tan": "c99f72", "plum": "8d5a86",
    "teal": "4fa3a5", "red": "e0524c", "orange": "f29a4a", "grey": "a7acb3", "olive": "7f8c4f",
    # uniform
    "uniform_blue": "3f63a8", "uniform_white": "f4f4f4",
    # materials of things
    "rubber": "2e2e33", "metal": "b8bec6", "chrome": "dde2e8", "glass": "9fd0e8", "wood": "b07a4f",
    "wood_dark": "7a5236", "wood_light": "dcb68a", "brick": "c9735a", "roof": "b8574a",
    "plaster": "f1e6d2", "stone": "b9b5ad", "tarmac": "55585f", "paving": "c8c2b8",
    "marking": "f7f3e8", "grass": "86c26b", "leaf": "5fa65a", "leaf_dark": "4a8a4f", "bark": "7d5a40",
    "dough": "f1d9a8", "crust": "e0a55a", "sauce": "d9483b", "cheese": "f7d26a", "tomato": "e5443b",
    "pepper": "5cb85c", "onion": "e7d3e8", "mushroom": "e8dccb", "lamp": "fff1b8", "fur_brown": "b07a4a",
    "fur_cream": "f3e3c8", "fur_grey": "8f8a86", "fur_orange": "e59a4f", "nose": "2b2424",
    "van_red": "d9534a", "scooter_orange": "f2994a", "scooter_mint": "6cc7a8", "bike_red": "c23b3b",
    "heli_green": "4f9a72", "car_yellow": "f2c94c", "car_blue": "5b8bd9", "car_purple": "9b7fd1",
    "thorn": "5b6e3a", "crow": "2f3040", "beak": "f0b43c", "flame": "ffb347",
}


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def linear(name):
    """The base colour factor of a palette colour (see LINEAR)."""
    h = COLOURS[name]
    rgb = tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return tuple(srgb_to_linear(c) for c in rgb) if LINEAR else rgb
