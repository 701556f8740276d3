#!/usr/bin/env python3
"""Packs the page's data files, one for each scene of the build list, so that the first screen
waits only for its own files and every other scene's files are fetched before that scene loads
(player/web/Packs.js fetches them).

    pack.py --root SRC --out DIR [--font PATH]... -- RUNNER...

The first pack holds every scene, template and settings file, the UI fonts and the first
scene's assets; each later scene's pack holds the assets it names that no earlier scene named.
What a scene names is read from RUNNER's dump of it as loaded (`--run 0 --dump`: templates
expanded, inactive objects included), so it is what the game itself would read. The fonts are
subset to the characters the game can draw, and each kept glyph is checked against the
original. Writes DIR/data-<Scene>.data, DIR/packs.js (the manifest, `Module['fdPacks']`) and
DIR/packs.txt (the pack files, one a line).
"""
import argparse
import io
import json
import logging
import os
import re
import subprocess
import sys

import yaml
from fontTools import subset
from fontTools.ttLib import TTFont

QUOTED_ASSET = re.compile(r'"(assets/[^"\\]+)"')
# Dear ImGui's atlas loads Basic Latin and Latin-1 (its default ranges), so that is what the
# game can draw; names typed by players are Latin-1 too.
LATIN1 = range(0x20, 0x100)
TEXT_FOLDERS = ('scenes', 'game', 'engine', 'player/window', 'player/runner')
TEXT_SUFFIXES = ('.yaml', '.cpp', '.h')


def fail(message):
    sys.exit('pack: ' + message)


def build_list(root):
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
    font = TTFont(path)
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


def main():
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
                mine.append(('/' + asset, f.read()))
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
        file = f'data-{name}.data'
        entries, offset = [], 0
        with open(os.path.join(args.out, file), 'wb') as f:
            for path, data in files:
                f.write(data)
                entries.append([path, offset, len(data)])
                offset += len(data)
        manifest['packs'].append({'file': file, 'bytes': offset, 'files': entries})
        listed.append(file)
    with open(os.path.join(args.out, 'packs.js'), 'w', encoding='utf-8') as f:
        f.write('// Made by player/web/pack.py: the data packs of this build.\n')
        f.write("Module['fdPacks'] = " + json.dumps(manifest, separators=(',', ':')) + ';\n')
    with open(os.path.join(args.out, 'packs.txt'), 'w', encoding='utf-8') as f:
        f.write(''.join(name + '\n' for name in listed))


if __name__ == '__main__':
    main()
