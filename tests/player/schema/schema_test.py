"""The scene schema against the loader: the schema `--schema` writes takes every shipped and test
scene, refuses each bad scene of a table as the loader (`--check`) does, and is the one committed
for editors."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema
import yaml

RUNNER, ROOT = sys.argv[1], sys.argv[2]


class Yaml12Loader(yaml.SafeLoader):
    """YAML as editors read it (1.2): only true and false are booleans, so `yes:` is a key."""


Yaml12Loader.yaml_implicit_resolvers = {
    k: [r for r in v if r[0] != "tag:yaml.org,2002:bool"]
    for k, v in yaml.SafeLoader.yaml_implicit_resolvers.items()
}
Yaml12Loader.add_implicit_resolver(
    "tag:yaml.org,2002:bool", re.compile(r"^(?:true|True|TRUE|false|False|FALSE)$"), list("tTfF"))

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


schema_text = subprocess.run([RUNNER, "--schema"], check=True, capture_output=True, text=True).stdout
schema = json.loads(schema_text)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)


def schema_errors(text):
    return [e.message for e in validator.iter_errors(yaml.load(text, Loader=Yaml12Loader))]


committed = os.path.join(ROOT, "docs", "scene.schema.json")
if not os.path.exists(committed) or open(committed, encoding="utf-8").read() != schema_text:
    fail("docs/scene.schema.json is not what --schema writes; regenerate it with "
         "'familydays --schema > docs/scene.schema.json'")

# Every scene the game and the tests load is valid to the schema.
scene_files = [f for f in glob.glob(os.path.join(ROOT, "scenes", "**", "*.yaml"), recursive=True) +
               glob.glob(os.path.join(ROOT, "tests", "**", "*.yaml"), recursive=True)
               if os.path.basename(f) not in ("build.yaml", "settings.yaml")]
for f in sorted(scene_files):
    errors = schema_errors(open(f, encoding="utf-8").read())
    if errors:
        fail("%s: the schema refuses a scene the game loads: %s" % (os.path.relpath(f, ROOT), errors[0]))

# Each case: a scene and whether it loads. The schema and the loader must agree, except where
# only the files can tell.
SCENE = "objects:\n  - name: Canvas\n    components:\n%s"
CASES = [
    ("a label", True, SCENE % "      - {type: Label, text: Hello, color: [1, 0, 0, 1]}\n"),
    ("a setting in a number", True,
     SCENE % "      - {type: Label, fontSize: \"${setting:ui.size}\"}\n"),
    ("no objects", False, "name: Empty\n"),
    ("an include of a template file", True, "include: [people.yaml]\nobjects:\n  - {template: Person}\n"),
    # What only the files can tell is the loader's alone: the schema takes it.
    ("an include of no file", False, "include: [nobody.yaml]\nobjects: []\n", "loader only"),
    ("an unknown top-level key", False, "objects: []\nextra: 1\n"),
    ("an unknown class", False, SCENE % "      - {type: Lable}\n"),
    ("an unknown field", False, SCENE % "      - {type: Label, txt: Hello}\n"),
    ("a text for a number", False, SCENE % "      - {type: Label, fontSize: big}\n"),
    ("a colour of three numbers", False, SCENE % "      - {type: Label, color: [1, 0, 0]}\n"),
    ("a position of two numbers", False, "objects:\n  - {name: A, position: [1, 2]}\n"),
    ("an object without a name", False, "objects:\n  - {tag: Player}\n"),
    ("an unknown key on an object", False, "objects:\n  - {name: A, colour: red}\n"),
    ("a component without a type", False, SCENE % "      - {text: Hello}\n"),
    ("a binding without an op", False,
     SCENE % "      - type: Button\n        onClick: [{target: Canvas}]\n"),
    ("a binding to an unknown op", False,
     SCENE % "      - type: Button\n        onClick: [{target: Canvas, component: Button, op: Explode}]\n"),
    ("an unknown key in a binding", False,
     SCENE % "      - type: Button\n        onClick: [{target: Canvas, op: SetActive, when: now}]\n"),
    ("a shape by name", True, SCENE % "      - {type: MeshRenderer, shape: Sphere}\n"),
    ("a shape by number", True, SCENE % "      - {type: MeshRenderer, shape: 2}\n"),
    ("an unknown shape", False, SCENE % "      - {type: MeshRenderer, shape: Donut}\n"),
    ("a shape number past the last", False, SCENE % "      - {type: MeshRenderer, shape: 6}\n"),
    ("a file of templates", True, "templates:\n  Row: {name: Row}\n"),
    ("a file of templates with a scene's name", False, "name: Rows\ntemplates: {}\n"),
    ("an include that is not a file name", False, "include: [[a]]\nobjects: []\n"),
    ("a picture that is not there", False,
     SCENE % "      - {type: Image, picture: assets/ui/none.png}\n", "loader only"),
]

# The build list's scenes must exist.
with tempfile.TemporaryDirectory() as folder:
    open(os.path.join(folder, "a.yaml"), "w").write("objects: []\n")
    open(os.path.join(folder, "build.yaml"), "w").write(
        "scenes:\n  - {name: A, file: a.yaml}\n  - {name: Gone, file: gone.yaml}\n")
    # A file of templates only is read as an include, its mistakes reported at its own lines.
    os.mkdir(os.path.join(folder, "templates"))
    open(os.path.join(folder, "templates", "shared.yaml"), "w").write("include: []\ntemplates:\n  - x\n")
    check = subprocess.run([RUNNER, "--check", folder], capture_output=True, text=True)
    if check.returncode != 1 or not re.search(r"build\.yaml:3: error: scene 'Gone'", check.stdout):
        fail("a missing scene of the build list: " + check.stdout.strip())
    if not re.search(r"templates/shared\.yaml:3: error: 'templates' is a mapping", check.stdout):
        fail("a broken template file: " + check.stdout.strip())
    shipped = subprocess.run([RUNNER, "--check", os.path.join(ROOT, "scenes")],
                             capture_output=True, text=True)
    if shipped.returncode != 0:
        fail("the shipped scenes do not check: " + shipped.stdout.strip())

with tempfile.TemporaryDirectory() as folder:
    (open(os.path.join(folder, "settings.yaml"), "w")).write("ui:\n  size: 20\n")
    (open(os.path.join(folder, "people.yaml"), "w")).write(
        "templates:\n  Person:\n    name: Person\n    components: [{type: Label, text: Hi}]\n")
    for name, loads, text, *only in CASES:
        path = os.path.join(folder, "case.yaml")
        open(path, "w").write(text)
        check = subprocess.run([RUNNER, "--check", folder], capture_output=True, text=True)
        if (check.returncode == 0) != loads:
            fail("%s: the loader %s it: %s" % (name, "refuses" if loads else "takes",
                                               check.stdout.strip()))
            continue
        if not loads and not re.search(r"case\.yaml:\d+: error: ", check.stdout):
            fail("%s: --check names no file and line: %s" % (name, check.stdout.strip()))
        errors = schema_errors(text)
        if only:
            if errors:
                fail("%s: the schema refuses what only the loader can judge: %s" % (name, errors[0]))
            continue
        if bool(errors) == loads:
            fail("%s: the schema %s it%s" % (name, "refuses" if loads else "takes",
                                             ": " + errors[0] if errors else ""))

sys.exit(1 if failures else 0)
