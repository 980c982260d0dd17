#!/usr/bin/env python3
"""Makes the application's icon fonts: only the Material Symbols icons that the QML names.

The full icon font holds thousands of icons in a compressed variable font that would be
decompressed on every start. The build runs this script in three steps: `index` lists every icon
of the full font (its name, from the ligature table, and its code point); `scan` finds the icon
names the QML uses and writes their map of name to code point, which the application reads to
draw an icon by its code point; `fonts` writes two small static TrueType fonts at the default
design, one outlined and one filled, holding only the icons of that map.

An icon name is found where the QML writes it as a string literal:
  - on the right of a binding to `iconName` or to any property whose name ends in `IconName`
    (`selectedIconName: "home"`, `iconName: open ? "close" : "menu"`, and the same keys in
    JavaScript objects and list elements);
  - on the right of `name:` inside an `AppIcon { ... }`;
  - in the extra list given with --extra (one name a line, `#` starts a comment): for names that
    are only computed at run time.
A name the font lacks ends the build with the name and where it was written.
"""

import argparse
import pathlib
import re
import sys

# Characters that may follow `\` inside a string; anything else stays as written.
_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", "'": "'", '"': '"', "`": "`"}
_ICON_KEY = re.compile(r"^(iconName|[A-Za-z_][A-Za-z0-9_]*IconName)$")


def tokens(text):
    """Yields (kind, value, line) for identifiers, string literals and punctuation; comments and
    blanks are skipped, line ends are kept because a QML binding ends with its line."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            yield ("newline", c, line)
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c in "\"'`":
            start_line, value, i = line, [], i + 1
            while i < n and text[i] != c:
                if text[i] == "\\" and i + 1 < n:
                    value.append(_ESCAPES.get(text[i + 1], text[i + 1]))
                    i += 2
                    continue
                if text[i] == "\n":
                    line += 1
                value.append(text[i])
                i += 1
            i += 1
            yield ("string", "".join(value), start_line)
        elif c.isalpha() or c == "_":
            start = i
            while i < n and (text[i].isalnum() or text[i] in "_."):
                i += 1
            yield ("ident", text[start:i], line)
        else:
            yield ("punct", c, line)
            i += 1


def icon_names_in(text):
    """Yields (name, line) for every icon name the QML text writes."""
    toks = list(tokens(text))
    # For every open brace: the QML type it opens (an identifier that starts with a capital
    # letter right before it, such as `AppIcon {` or `T.Button {`), or None for blocks and objects.
    opened = []
    i = 0
    while i < len(toks):
        kind, value, _ = toks[i]
        if kind == "punct" and value == "{":
            before = toks[i - 1] if i > 0 else None
            is_type = before is not None and before[0] == "ident" and before[1].split(".")[-1][:1].isupper()
            opened.append(before[1].split(".")[-1] if is_type else None)
        elif kind == "punct" and value == "}":
            if opened:
                opened.pop()
        elif kind == "ident" and i + 1 < len(toks) and toks[i + 1][1] == ":":
            in_icon = opened and opened[-1] == "AppIcon" and value == "name"
            if _ICON_KEY.match(value) or in_icon:
                i += 2
                depth = 0
                # The value runs to the end of its line, or to the `,`/`;`/`}` that ends it,
                # whatever lies inside brackets.
                while i < len(toks):
                    kind, value, line = toks[i]
                    if kind == "punct" and value in "([{":
                        depth += 1
                    elif kind == "punct" and value in ")]}":
                        if depth == 0:
                            break
                        depth -= 1
                    elif depth == 0 and (kind == "newline" or (kind == "punct" and value in ",;")):
                        break
                    elif kind == "string" and value:
                        yield (value, line)
                    i += 1
                continue
        i += 1


def wanted_icons(qml_root, extra):
    """Maps each icon name to the places (file:line) that name it."""
    places = {}
    root = pathlib.Path(qml_root)
    for path in sorted(root.rglob("*.qml")):
        for name, line in icon_names_in(path.read_text(encoding="utf-8")):
            places.setdefault(name, []).append(f"{path}:{line}")
    if extra:
        for number, raw in enumerate(pathlib.Path(extra).read_text(encoding="utf-8").splitlines(), 1):
            name = raw.split("#", 1)[0].strip()
            if name:
                places.setdefault(name, []).append(f"{extra}:{number}")
    return places


def ligature_code_points(font):
    """Maps every icon name of the font to its code point: the ligature table turns the name's
    letters into the icon's glyph, and the character map gives that glyph's code point."""
    from fontTools.ttLib.tables import otTables

    cmap = font.getBestCmap()
    glyph_code = {}
    for code, glyph in sorted(cmap.items()):
        # Several code points may draw one glyph; the one in the private use area is the icon's.
        if glyph not in glyph_code or 0xE000 <= code <= 0xF8FF:
            glyph_code[glyph] = code
    letter = {glyph: chr(code) for code, glyph in cmap.items() if code < 0x80}
    names = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            if isinstance(table, otTables.ExtensionSubst):
                table = table.ExtSubTable
            if not isinstance(table, otTables.LigatureSubst):
                continue
            for first, ligatures in table.ligatures.items():
                for ligature in ligatures:
                    parts = [first] + list(ligature.Component)
                    if all(part in letter for part in parts) and ligature.LigGlyph in glyph_code:
                        names["".join(letter[part] for part in parts)] = glyph_code[ligature.LigGlyph]
    return names


def rename(font, family):
    """Gives the font its own family name, so the outlined and the filled fonts stand apart."""
    postscript = family.replace(" ", "") + "-Regular"
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = family + " Regular"
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 3:
            record.string = postscript


def subset(font, code_points):
    """Keeps only the glyphs of `code_points` in the (variable) font, without layout tables."""
    from fontTools import subset as subsetting

    options = subsetting.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subsetting.Subsetter(options)
    subsetter.populate(unicodes=code_points)
    subsetter.subset(font)


def save_static(font, fill, family, output):
    """Writes the variable font as a static TrueType font at its default design, with the fill
    axis at `fill`, under its own family name."""
    from fontTools.varLib import instancer

    location = {axis.axisTag: axis.defaultValue for axis in font["fvar"].axes}
    location["FILL"] = fill
    static = instancer.instantiateVariableFont(font, location, inplace=False)
    for table in ("STAT", "GSUB"):
        if table in static:
            del static[table]
    rename(static, family)
    static.flavor = None
    static.save(output)


def read_map(path):
    """Reads a map of icon names to code points: one `name hex` a line."""
    names = {}
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        name, code = line.split()
        names[name] = int(code, 16)
    return names


def write_map(path, names):
    """Writes a map of icon names to code points; leaves the file untouched when nothing changed,
    so that what is made from it is only made again when the map changes."""
    text = "".join(f"{name} {code:x}\n" for name, code in sorted(names.items()))
    output = pathlib.Path(path)
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8")


def index(args):
    """Lists every icon of the full font with its code point."""
    from fontTools.ttLib import TTFont

    write_map(args.output, ligature_code_points(TTFont(args.font)))
    return 0


def scan(args):
    """Checks the icon names the QML uses against the font's index and writes their map."""
    wanted = wanted_icons(args.qml, args.extra)
    available = read_map(args.index)
    missing = sorted(name for name in wanted if name not in available)
    if missing:
        print("error: the icon font has no icon named:", file=sys.stderr)
        for name in missing:
            print(f"  {name!r} (at {', '.join(wanted[name])})", file=sys.stderr)
        return 1
    write_map(args.output, {name: available[name] for name in wanted})
    return 0


def make_fonts(args):
    """Writes the outlined and the filled icon font holding the icons of the map."""
    from fontTools.ttLib import TTFont

    font = TTFont(args.font)
    subset(font, sorted(set(read_map(args.map).values())))
    save_static(font, 0, args.family, args.output)
    save_static(font, 1, args.family + " Filled", args.filled_output)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    steps = parser.add_subparsers(dest="step", required=True)
    indexing = steps.add_parser("index", help="list every icon of the full font")
    indexing.add_argument("--font", required=True, help="the full Material Symbols font (WOFF2 or TTF)")
    indexing.add_argument("--output", required=True, help="the index to write")
    scanning = steps.add_parser("scan", help="map the icon names the QML uses to their code points")
    scanning.add_argument("--qml", required=True, help="the folder whose QML files are scanned")
    scanning.add_argument("--extra", help="a file of icon names that are only computed at run time")
    scanning.add_argument("--index", required=True, help="the index of the full font")
    scanning.add_argument("--output", required=True, help="the map to write")
    making = steps.add_parser("fonts", help="write the icon fonts for the icons of a map")
    making.add_argument("--font", required=True, help="the full Material Symbols font (WOFF2 or TTF)")
    making.add_argument("--map", required=True, help="the map that the scan wrote")
    making.add_argument("--family", default="Material Symbols Rounded", help="family name of the outlined font")
    making.add_argument("--output", required=True, help="the outlined font to write (TTF)")
    making.add_argument("--filled-output", required=True, help="the filled font to write (TTF)")
    args = parser.parse_args()
    return {"index": index, "scan": scan, "fonts": make_fonts}[args.step](args)


if __name__ == "__main__":
    sys.exit(main())
