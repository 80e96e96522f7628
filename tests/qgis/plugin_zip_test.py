"""The ZIP of the plugin as the Plugin Manager's "Install from ZIP" takes it
and as QGIS's plugin repository checks it: one top folder named as the
plugin's package, its metadata with the fields the repository requires, the
icon the metadata names, every module, icon and help page of the source
folder and no compiled Python.

Arguments: the build folder, the ZIP's path, the plugin's source folder."""

import configparser
import os
import subprocess
import sys
import zipfile

REQUIRED = ("name", "qgisMinimumVersion", "description", "about", "version", "author", "email",
            "repository", "tracker", "homepage", "icon", "tags", "hasProcessingProvider")


def main(build, archive, source):
    made = subprocess.run(["cmake", "--build", build, "--target", "qgis_plugin_zip"],
                          capture_output=True, text=True)
    assert made.returncode == 0, made.stdout + made.stderr
    with zipfile.ZipFile(archive) as plugin:
        names = set(plugin.namelist())
        metadata = configparser.ConfigParser(interpolation=None)
        metadata.read_string(plugin.read("velmora_processing/metadata.txt").decode("utf-8"))
    problems = []
    if not all(n.startswith("velmora_processing/") for n in names):
        problems.append(f"files outside the plugin's folder: {sorted(names)}")
    if any("__pycache__" in n or n.endswith(".pyc") for n in names):
        problems.append("compiled Python in the ZIP")
    general = metadata["general"]
    missing = [key for key in REQUIRED if not general.get(key, "").strip()]
    if missing:
        problems.append(f"metadata.txt lacks {missing}")
    if "localhost" in general.get("email", ""):
        problems.append("metadata.txt gives no contact")
    if f"velmora_processing/{general.get('icon')}" not in names:
        problems.append(f"the icon {general.get('icon')} is not in the ZIP")
    for folder, _, files in os.walk(source):
        if "__pycache__" in folder:
            continue
        for name in files:
            if name.endswith((".py", ".svg", ".html", ".txt")):
                inside = os.path.relpath(os.path.join(folder, name), os.path.dirname(source))
                if inside not in names:
                    problems.append(f"{inside} is not in the ZIP")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
