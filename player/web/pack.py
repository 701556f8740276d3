#!/usr/bin/env python3
"""Packs the page's data files, one for each scene of the build list, so that the first screen
waits only for its own files and every other scene's files are fetched before that scene loads
(player/web/Packs.js fetches them).

    pack.py --root SRC --out DIR [--font PATH]... -- RUNNER...
    pack.py --shrink-models SRC_DIR OUT_DIR     (only the models, as the packs carry them)

The first pack holds every scene, template and settings file, the UI fonts and the first
scene's assets; each later scene's pack holds the assets it names that no earlier scene named.
What a scene names is read from RUNNER's dump of it as loaded (`--run 0 --dump`: templates
expanded, inactive objects included), so it is what the game itself would read. The fonts are
subset to the characters the game can draw, and each kept glyph is checked against the
original; the models' positions and normals are rounded (MANTISSA_BITS) so that they compress
far better. Writes DIR/data-<Scene>.data, DIR/packs.js (the manifest, `Module['fdPacks']`) and
DIR/packs.txt (the pack files, one a line).
"""
import argparse
import hashlib
import io
import json
import logging
import os
import re
import struct
import subprocess
import sys

import numpy as np

QUOTED_ASSET = re.compile(r'"(assets/[^"\\]+)"')
# Dear ImGui's atlas loads Basic Latin and Latin-1 (its default ranges), so that is what the
# game can draw; names typed by players are Latin-1 too.
LATIN1 = range(0x20, 0x100)
TEXT_FOLDERS = ('scenes', 'game', 'engine', 'player/window', 'player/runner')
TEXT_SUFFIXES = ('.yaml', '.cpp', '.h')


def fail(message):
    sys.exit('pack: ' + message)


def build_list(root):
    import yaml
    with open(os.path.join(root, 'scenes', 'build.yaml'), encoding='utf-8') as f:
        doc = yaml.safe_load(f)
    scenes = [(s['name'], s['file']) for s in doc.get('scenes', [])]
    if not scenes:
        fail('scenes/build.yaml lists no scene')
    return scenes


def named_assets(runner, root, scene):
    run = subprocess.run(runner + ['--headless', '--quiet', '--store', ':memory:', '--scenes',
                                   os.path.join(root, 'scenes'), '--scene', scene, '--run', '0',
                                   '--dump'], capture_output=True, text=True, cwd=root)
    if run.returncode != 0:
        fail(f'the runner could not load scene {scene} (exit {run.returncode}): '
             + run.stderr.strip()[-400:])
    return sorted(set(QUOTED_ASSET.findall(run.stdout)))


def used_characters(root):
    chars = set(chr(c) for c in LATIN1)
    for folder in TEXT_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(dirpath, name), encoding='utf-8') as f:
                        chars.update(c for c in f.read() if ord(c) >= 0x20)
    return chars


def subset_font(path, chars):
    """The font with only the glyphs for `chars` (those it has), without hinting, which the
    game's rasteriser does not use; every kept glyph's outline and advance are as they were."""
    from fontTools import subset
    from fontTools.ttLib import TTFont
    original = TTFont(path)
    cmap = original.getBestCmap()
    wanted = sorted(ord(c) for c in chars if ord(c) in cmap)
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]  # copyright, names and version stay with the font
    options.notdef_outline = True
    options.drop_tables += ['FFTM']  # a font editor's time stamps
    sub = subset.Subsetter(options)
    sub.populate(unicodes=wanted)
    font = TTFont(path, recalcTimestamp=False)  # the same bytes from every build
    sub.subset(font)
    out = io.BytesIO()
    font.save(out)
    data = out.getvalue()

    check = TTFont(io.BytesIO(data))
    kept = check.getBestCmap()
    # What the rasteriser reads beside the glyphs: the em and the line's metrics.
    for table, field in (('head', 'unitsPerEm'), ('hhea', 'ascent'), ('hhea', 'descent'),
                         ('hhea', 'lineGap')):
        if getattr(original[table], field) != getattr(check[table], field):
            fail(f'{path}: the subset changed {table}.{field}')
    for code in wanted:
        if code not in kept:
            fail(f'{path}: U+{code:04X} was lost by the subset')
        a, b = cmap[code], kept[code]
        if original['hmtx'][a] != check['hmtx'][b]:
            fail(f'{path}: U+{code:04X} changed its advance in the subset')
        ga, gb = original['glyf'][a], check['glyf'][b]
        ca, cb = ga.getCoordinates(original['glyf']), gb.getCoordinates(check['glyf'])
        if list(ca[0]) != list(cb[0]) or list(ca[1]) != list(cb[1]):
            fail(f'{path}: U+{code:04X} changed its outline in the subset')
    return data


# Mantissa bits the page's models keep (of a float's 23): positions within 8 parts in a million
# (under 0.1 mm at 10 m), normals within 2 in 10,000, well below what a pixel shows. The float
# stays a float (core glTF: no extension the loader would refuse); what goes is the noise in
# the low bits, which compression cannot squeeze and the rounding turns into zeros.
MANTISSA_BITS = {'POSITION': 16, 'NORMAL': 12}
GLB_MAGIC, GLB_JSON, GLB_BIN = 0x46546C67, 0x4E4F534A, 0x004E4942


def round_mantissa(values, bits):
    """meshoptimizer's float quantisation (meshopt_quantizeFloat) over an array: to nearest,
    infinities and NaNs kept, denormals to zero."""
    u = values.view(np.uint32)
    drop = 23 - bits
    exponent = u & np.uint32(0x7F800000)
    rounded = (u + np.uint32((1 << drop) >> 1)) & ~np.uint32((1 << drop) - 1)
    u = np.where(exponent == 0x7F800000, u, rounded)
    return np.where(exponent == 0, np.uint32(0), u).astype(np.uint32).view(np.float32)


def shrink_model(data):
    """A .glb with its positions and normals rounded (MANTISSA_BITS), or the same bytes when its
    layout is not the plain one (a JSON then a BIN chunk, tightly packed float triples)."""
    if len(data) < 28:
        return data
    magic, version, total = struct.unpack_from('<III', data, 0)
    json_len, json_type = struct.unpack_from('<II', data, 12)
    if magic != GLB_MAGIC or version != 2 or total != len(data) or json_type != GLB_JSON:
        return data
    bin_at = 20 + json_len
    if bin_at + 8 > len(data):
        return data
    bin_len, bin_type = struct.unpack_from('<II', data, bin_at)
    if bin_type != GLB_BIN or bin_at + 8 + bin_len > len(data):
        return data
    doc = json.loads(data[20:bin_at])
    binary = bytearray(data[bin_at + 8:bin_at + 8 + bin_len])
    accessors, views = doc.get('accessors', []), doc.get('bufferViews', [])
    done = set()
    for mesh in doc.get('meshes', []):
        for primitive in mesh.get('primitives', []):
            for name, bits in MANTISSA_BITS.items():
                index = primitive.get('attributes', {}).get(name)
                if index is None or index in done or not 0 <= index < len(accessors):
                    continue
                a = accessors[index]
                view = views[a['bufferView']] if 0 <= a.get('bufferView', -1) < len(views) else None
                if (view is None or a.get('componentType') != 5126 or a.get('type') != 'VEC3' or
                        'sparse' in a or view.get('byteStride', 12) != 12 or
                        view.get('buffer', 0) != 0):
                    continue
                start = view.get('byteOffset', 0) + a.get('byteOffset', 0)
                end = start + 12 * a['count']
                if end > min(len(binary), view.get('byteOffset', 0) + view['byteLength']):
                    continue
                values = round_mantissa(np.frombuffer(bytes(binary[start:end]), '<f4'), bits)
                binary[start:end] = values.astype('<f4').tobytes()
                if name == 'POSITION' and a['count']:
                    triples = values.reshape(-1, 3)
                    a['min'] = [float(v) for v in triples.min(axis=0)]
                    a['max'] = [float(v) for v in triples.max(axis=0)]
                done.add(index)
    if not done:
        return data
    text = json.dumps(doc, separators=(',', ':')).encode()
    text += b' ' * (-len(text) % 4)
    rest = data[bin_at + 8 + bin_len:]
    out = struct.pack('<II', len(text), GLB_JSON) + text
    out += struct.pack('<II', bin_len, GLB_BIN) + bytes(binary) + rest
    return struct.pack('<III', GLB_MAGIC, 2, 12 + len(out)) + out


def main():
    if len(sys.argv) == 4 and sys.argv[1] == '--shrink-models':
        for name in sorted(os.listdir(sys.argv[2])):
            if name.endswith('.glb'):
                with open(os.path.join(sys.argv[2], name), 'rb') as f:
                    data = shrink_model(f.read())
                with open(os.path.join(sys.argv[3], name), 'wb') as f:
                    f.write(data)
        return
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--out', required=True, help='the page folder')
    parser.add_argument('--font', action='append', default=[], help='a UI font the player reads')
    parser.add_argument('runner', nargs='+', help='the headless runner command')
    args = parser.parse_args()
    logging.getLogger('fontTools').setLevel(logging.ERROR)
    root = os.path.abspath(args.root)

    scenes = build_list(root)
    packs = []  # (scene name, [(page path, bytes)])
    first = []
    for dirpath, _, files in os.walk(os.path.join(root, 'scenes')):
        for name in sorted(files):
            if name.endswith('.yaml'):
                full = os.path.join(dirpath, name)
                with open(full, 'rb') as f:
                    first.append(('/' + os.path.relpath(full, root), f.read()))
    chars = used_characters(root)
    for font in args.font:
        first.append((font, subset_font(font, chars)))
    packs.append((scenes[0][0], first))

    shipped = {}  # asset -> pack index
    needs = {}  # scene file -> pack indexes
    for index, (name, file) in enumerate(scenes):
        mine = []
        named = named_assets(args.runner, root, name)
        for asset in named:
            if asset in shipped:
                continue
            full = os.path.join(root, asset)
            if not os.path.isfile(full):
                print(f'pack: scene {name} names {asset}, which is not in the tree; the page '
                      'will report it missing', file=sys.stderr)
                continue
            with open(full, 'rb') as f:
                data = f.read()
            mine.append(('/' + asset, shrink_model(data) if asset.endswith('.glb') else data))
        if index == 0:
            packs[0][1].extend(mine)
        elif mine:
            packs.append((name, mine))
        pack = 0 if index == 0 else len(packs) - 1
        for asset, _ in mine:
            shipped[asset[1:]] = pack
        needs[os.path.basename(file)] = sorted(set(shipped[a] for a in named if a in shipped))
    manifest = {'packs': [], 'scenes': needs}
    listed = []
    for name, files in packs:
        # Named by their bytes: a page never mixes one build's pack with another's.
        content = b''.join(data for _, data in files)
        file = f'data-{name}-{hashlib.sha256(content).hexdigest()[:12]}.data'
        entries, offset = [], 0
        for path, data in files:
            entries.append([path, offset, len(data)])
            offset += len(data)
        with open(os.path.join(args.out, file), 'wb') as f:
            f.write(content)
        manifest['packs'].append({'file': file, 'bytes': offset, 'files': entries})
        listed.append(file)
    with open(os.path.join(args.out, 'packs.js'), 'w', encoding='utf-8') as f:
        f.write('// Made by player/web/pack.py: the data packs of this build.\n')
        f.write("Module['fdPacks'] = " + json.dumps(manifest, separators=(',', ':')) + ';\n')
    with open(os.path.join(args.out, 'packs.txt'), 'w', encoding='utf-8') as f:
        f.write(''.join(name + '\n' for name in listed))


if __name__ == '__main__':
    main()
