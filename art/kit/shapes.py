"""Rounded low-poly parts. Every part is built at the origin, sized, bevelled, then turned and
placed; a part meant for a rigged model names the bone that carries it, so the skin is rigid
per part (no automatic weights: the same script gives the same weights every time)."""
import math

import bmesh
import bpy

from . import palette

_materials = {}


def reset():
    """An empty file for the next model."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()
    scene = bpy.context.scene
    scene.render.fps = 24
    scene.frame_start = 1
    scene.frame_end = 1


def material(name):
    """One shared material per palette colour; shiny only for metal and glass. "Slot=colour"
    names a material the scene may override (the child's Cloth) with the colour it starts in."""
    if name in _materials:
        return _materials[name]
    slot, _, colour = name.partition("=")
    m = bpy.data.materials.new(slot)
    name_ = name
    name = colour or slot
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*palette.linear(name), 1.0)
    shiny = name in ("metal", "chrome", "glass", "eye", "eye_shine")
    bsdf.inputs["Roughness"].default_value = 0.35 if shiny else 0.8
    bsdf.inputs["Metallic"].default_value = 0.6 if name in ("metal", "chrome") else 0.0
    bsdf.inputs["Specular"].default_value = 0.3
    _materials[name_] = m
    return m


def _new(mesh_name, bm):
    me = bpy.data.meshes.new(mesh_name)
    bm.to_mesh(me)
    bm.free()
    o = bpy.data.objects.new(mesh_name, me)
    bpy.context.scene.collection.objects.link(o)
    return o


def _place(o, colour, at, rot, bone):
    o.data.materials.append(material(colour))
    o.rotation_euler = tuple(math.radians(a) for a in rot)
    o.location = at
    bpy.context.view_layer.update()
    o.data.transform(o.matrix_world)
    o.matrix_world.identity()
    if bone:
        g = o.vertex_groups.new(name=bone)
        g.add(list(range(len(o.data.vertices))), 1.0, "REPLACE")
    return o


def _bevel(bm, width, segments):
    if width <= 0:
        return
    bmesh.ops.bevel(bm, geom=list(bm.verts) + list(bm.edges), offset=width, segments=segments,
                    affect="EDGES", profile=0.5, clamp_overlap=True)


def box(size, at=(0, 0, 0), colour="white", bone=None, round=0.35, seg=None, rot=(0, 0, 0)):
    """A box of the given full size; round is the bevel as a share of its smallest half-side.
    People get two bevel segments (soft), things one (a chamfer, half the vertices)."""
    if seg is None:
        seg = 2 if bone else 1
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=size, verts=bm.verts)
    width = round * min(size) / 2
    if bone or width >= 0.02:  # a thing's bevel under 2 cm is not seen, only paid for
        _bevel(bm, width, seg)
    return _place(_new("box", bm), colour, at, rot, bone)


def ball(radii, at=(0, 0, 0), colour="white", bone=None, seg=12, rings=8, rot=(0, 0, 0)):
    """An ellipsoid with the given radii."""
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=seg, v_segments=rings, radius=1.0)
    bmesh.ops.scale(bm, vec=radii, verts=bm.verts)
    return _place(_new("ball", bm), colour, at, rot, bone)


def cyl(radius, depth, at=(0, 0, 0), colour="white", bone=None, verts=12, round=0.0, rot=(0, 0, 0),
        radius2=None):
    """A cylinder (or a cone with radius2) along Z, caps bevelled by round times the radius."""
    bm = bmesh.new()
    r2 = radius if radius2 is None else radius2
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=verts, radius1=radius,
                          radius2=r2, depth=depth)
    if round > 0:
        caps = [e for e in bm.edges if abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6]
        bmesh.ops.bevel(bm, geom=caps, offset=round * min(radius, r2 if r2 > 0 else radius),
                        segments=2, affect="EDGES", profile=0.5, clamp_overlap=True)
    return _place(_new("cyl", bm), colour, at, rot, bone)


def prism(width, depth, height, at=(0, 0, 0), colour="white", bone=None, rot=(0, 0, 0)):
    """A gable: a triangle of the given base width and height in XZ, depth deep along Y."""
    bm = bmesh.new()
    tri = [(-width / 2, 0), (width / 2, 0), (0, height)]
    front = [bm.verts.new((x, -depth / 2, z)) for x, z in tri]
    back = [bm.verts.new((x, depth / 2, z)) for x, z in tri]
    bm.faces.new(front[::-1])
    bm.faces.new(back)
    for i in range(3):
        j = (i + 1) % 3
        bm.faces.new((front[i], front[j], back[j], back[i]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return _place(_new("prism", bm), colour, at, rot, bone)


def torus(major, minor, at=(0, 0, 0), colour="rubber", bone=None, seg=16, minor_seg=6,
          rot=(0, 0, 0), keep=None):
    """A ring in the XY plane; keep, if given, is a test on (x, y) of the vertices to keep."""
    bm = bmesh.new()
    for i in range(seg):
        a = 2 * math.pi * i / seg
        for j in range(minor_seg):
            b = 2 * math.pi * j / minor_seg
            r = major + minor * math.cos(b)
            bm.verts.new((r * math.cos(a), r * math.sin(a), minor * math.sin(b)))
    bm.verts.ensure_lookup_table()
    v = bm.verts
    for i in range(seg):
        for j in range(minor_seg):
            a, b = i * minor_seg + j, i * minor_seg + (j + 1) % minor_seg
            c, d = ((i + 1) % seg) * minor_seg + (j + 1) % minor_seg, ((i + 1) % seg) * minor_seg + j
            bm.faces.new((v[a], v[d], v[c], v[b]))
    if keep:
        bmesh.ops.delete(bm, geom=[x for x in bm.verts if not keep(x.co.x, x.co.y)], context="VERTS")
    return _place(_new("torus", bm), colour, at, rot, bone)


def smile(width, thickness, at, colour="mouth", bone=None, curve=0.5, rot=(0, 0, 0)):
    """A mouth: the lower arc of a ring, facing -Y (the model's front)."""
    major = width / (2 * math.sin(math.pi * curve / 2))
    o = torus(major, thickness, (0, 0, 0), colour, None, seg=16, minor_seg=4,
              keep=lambda x, y: y < -major * math.cos(math.pi * curve / 2) - 1e-4)
    o.data.transform(__import__("mathutils").Matrix.Translation((0, major, 0)))
    o.data.materials.clear()
    return _place(o, colour, at, (90 + rot[0], rot[1], rot[2]), bone)


def join(parts, name, smooth=62):
    """Joins parts into one object named name, smooth shaded but for edges sharper than smooth
    degrees (people are soft all over; props keep their flat faces flat)."""
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    if len(parts) > 1:
        bpy.ops.object.join()
    o = bpy.context.view_layer.objects.active
    o.name = name
    o.data.name = name
    for poly in o.data.polygons:
        poly.use_smooth = True
    o.data.use_auto_smooth = True
    o.data.auto_smooth_angle = math.radians(smooth)
    return o


def node(name, parts, pivot=(0, 0, 0), parent=None):
    """A named node of a model (a wheel, a door): its parts joined, its origin at pivot (world),
    so turning the node turns the part about its axle or hinge."""
    o = join(parts, name, smooth=35) if parts else _empty(name)
    if parts:
        o.data.transform(__import__("mathutils").Matrix.Translation([-c for c in pivot]))
    o.location = pivot
    if parent is not None:
        bpy.context.view_layer.update()
        o.parent = parent
        o.matrix_parent_inverse = parent.matrix_world.inverted()
    return o


def _empty(name):
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    return o


def root(name):
    """The model's root node, at the origin; every other node hangs under it."""
    return _empty(name)
