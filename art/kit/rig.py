"""Skeletons and clips. Bones follow one naming (docs/art.md): Hips, Spine, Chest, Neck, Head,
UpperArm.L, LowerArm.L, Hand.L, UpperLeg.L, LowerLeg.L, Foot.L and the .R mirror; animals add
Tail and Leg bones. Models face -Y in Blender, which the exporter turns into glTF's +Z front."""
import math

import bpy
from mathutils import Euler, Matrix, Vector


def armature(name, bones):
    """bones: (name, head, tail, parent name or None) in order, parents first."""
    data = bpy.data.armatures.new(name)
    arm = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    eb = data.edit_bones
    for bname, head, tail, parent in bones:
        b = eb.new(bname)
        b.head, b.tail = head, tail
        b.roll = 0.0
        if parent:
            b.parent = eb[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return arm


def skin(mesh, arm):
    """Binds a mesh whose vertex groups are bone names to the armature."""
    mesh.parent = arm
    mod = mesh.modifiers.new("rig", "ARMATURE")
    mod.object = arm
    return mesh


def _mirror(rot):
    """A pose given for the .L bone, turned for the .R one (mirror across X)."""
    return (rot[0], -rot[1], -rot[2])


def clip(arm, name, keys, all_bones=True):
    """One clip as its own action and NLA strip (one glTF animation, named after it).
    keys: [(frame, {bone: (x, y, z) degrees about the armature's axes}, {bone: (x, y, z) offset})].
    A bone "Arm.LR" sets both sides, the right one mirrored. Only bones the clip names are animated
    (a bone it leaves out stays at rest); with all_bones each of them is keyed at every key (rest
    where that key does not name it), else a key sets only what it names."""
    act = bpy.data.actions.new(name)
    arm.animation_data_create()
    arm.animation_data.action = act
    flip = lambda v: (-v[0], v[1], v[2])
    keys = [(f, _expand(r), _expand(rest[0], flip) if rest else {}) for f, r, *rest in keys]
    named = sorted({b for _, r, l in keys for b in list(r) + list(l)})
    first = keys[0][0]
    for frame, rots, locs in keys:
        frame -= first
        keyed = named if all_bones else sorted(set(rots) | set(locs))
        for bname in keyed:
            pb = arm.pose.bones[bname]
            rest_m = pb.bone.matrix_local.to_3x3()
            r = rots.get(bname, (0, 0, 0))
            q_arm = Euler(tuple(math.radians(a) for a in r), "XYZ").to_matrix()
            pb.rotation_quaternion = (rest_m.inverted() @ q_arm @ rest_m).to_quaternion()
            pb.keyframe_insert("rotation_quaternion", frame=frame)
            if bname in locs or (all_bones and bname == "Hips" and any(l for _, _, l in keys)):
                pb.location = rest_m.inverted() @ Vector(locs.get(bname, (0, 0, 0)))
                pb.keyframe_insert("location", frame=frame)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    act.use_fake_user = True
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 0, act)
    strip.name = name
    arm.animation_data.action = None
    for pb in arm.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
    end = int(keys[-1][0] - first)
    scene = bpy.context.scene
    scene.frame_end = max(scene.frame_end, end)
    return act


def object_clip(objects, name, keys):
    """A clip of whole nodes (wheels, doors, rotors): keys [(frame, {object: (x, y, z) degrees})].
    Strips of the same name on several nodes export as one glTF animation."""
    for o in objects:
        act = bpy.data.actions.new(name + "." + o.name)
        o.animation_data_create()
        o.animation_data.action = act
        o.rotation_mode = "XYZ"
        base = tuple(o.rotation_euler)
        for frame, rots in keys:
            r = rots.get(o.name)
            if r is None:
                continue
            o.rotation_euler = tuple(b + math.radians(a) for b, a in zip(base, r))
            o.keyframe_insert("rotation_euler", frame=frame)
        for fc in act.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR"
        o.rotation_euler = base
        act.use_fake_user = True
        track = o.animation_data.nla_tracks.new()
        track.name = name
        strip = track.strips.new(name, int(keys[0][0]), act)
        strip.name = name
        o.animation_data.action = None
        scene = bpy.context.scene
        scene.frame_end = max(scene.frame_end, int(keys[-1][0]))


def _expand(d, mirror=_mirror):
    out = {}
    for k, v in d.items():
        if k.endswith(".LR"):
            base = k[:-3]
            out[base + ".L"] = v
            out[base + ".R"] = mirror(v)
        else:
            out[k] = v
    return out


def spin(objects, name, axis, seconds, turns=1, fps=24):
    """A looping clip turning each node about its own axis ("X", "Y" or "Z") turns times: keyed
    every quarter turn so that no two keys are half a turn apart."""
    i = "XYZ".index(axis)
    steps = 4 * abs(turns)
    sign = 1 if turns > 0 else -1
    keys = []
    for s in range(steps + 1):
        angle = [0.0, 0.0, 0.0]
        angle[i] = sign * 90.0 * s
        keys.append((round(s * seconds * fps / steps), {o.name: tuple(angle) for o in objects}))
    object_clip(objects, name, keys)
