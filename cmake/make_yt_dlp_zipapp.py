#!/usr/bin/python3
"""Makes the bundled yt-dlp: one executable file that the system's python3 runs, a zip
application of the yt_dlp package as yt-dlp's own Unix release is (a "#!" line naming the system's
python3, then a ZIP archive with the package, its vendored scripts included, and, at its root, the
package's __main__.py).

Python cannot cache compiled modules inside a ZIP archive, so every start would compile each
module it imports again (about half of the time "yt-dlp --version" takes). Each module therefore
also goes in compiled by the interpreter that runs this script, which must be the one the "#!"
line names: an unchecked hash-based .pyc beside its source, the place the ZIP importer looks. An
interpreter of another version finds a foreign magic number and compiles from the source instead.

Entries are written in a fixed order with a fixed time stamp, so the same package gives the same
file. The result is written beside the target and renamed over it.

Usage: make_yt_dlp_zipapp.py <folder that holds yt_dlp> <output file>
"""
import importlib.util
import marshal
import os
import sys
import zipfile

INTERPRETER = b"#!/usr/bin/python3\n"
STAMP = (1980, 1, 1, 0, 0, 0)
SKIPPED_FOLDERS = {"__pycache__", "__pyinstaller"}
UNCHECKED_HASH_BASED = (1).to_bytes(4, "little")


def package_files(root):
    package = os.path.join(root, "yt_dlp")
    for folder, folders, files in os.walk(package):
        folders[:] = sorted(f for f in folders if f not in SKIPPED_FOLDERS)
        for name in sorted(files):
            if not name.endswith(".pyc"):
                path = os.path.join(folder, name)
                yield path, os.path.relpath(path, root)


def add(archive, name, data):
    entry = zipfile.ZipInfo(name, STAMP)
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.external_attr = 0o644 << 16
    archive.writestr(entry, data)


def compiled(source, name):
    code = compile(source, name, "exec", dont_inherit=True)
    return importlib.util.MAGIC_NUMBER + UNCHECKED_HASH_BASED + importlib.util.source_hash(source) + marshal.dumps(code)


def add_file(archive, path, name):
    with open(path, "rb") as file:
        data = file.read()
    add(archive, name, data)
    if name.endswith(".py"):
        add(archive, name + "c", compiled(data, name))


def main(root, output):
    main_module = os.path.join(root, "yt_dlp", "__main__.py")
    if not os.path.isfile(main_module):
        sys.exit(f"{main_module} is missing: no yt_dlp package in {root}")
    partial = output + ".part"
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(partial, "wb") as target:
        target.write(INTERPRETER)
        with zipfile.ZipFile(target, "w") as archive:
            add_file(archive, main_module, "__main__.py")
            for path, name in package_files(root):
                add_file(archive, path, name)
    os.chmod(partial, 0o755)
    os.replace(partial, output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
