#!/usr/bin/env python3
"""The layers of the code, read from its includes.

scripts/layers.txt names the layers from the top down, one a line, each with the folders (modules)
it holds. A file may include files of its own folder and of the layers below its own; an include of
a folder on the same line runs sideways, one of a folder higher up runs back up.

    scripts/layers.py            rewrites the picture: docs/layers.svg and the block between the
                                 layers markers in docs/ARCHITECTURE.md
    scripts/layers.py --check    exits 1, naming each file and include, when an include runs back
                                 up, a folder is in no layer, or the picture is not the one the
                                 includes give (CTest runs this)
    --root DIR                   another checkout (the tests use small made-up trees)

Standard library only; it reads the tree in well under a second.
"""
import argparse
import html
import os
import re
import sys

TABLE = os.path.join("scripts", "layers.txt")
PICTURE = os.path.join("docs", "layers.svg")
DOC = os.path.join("docs", "ARCHITECTURE.md")
BEGIN = "<!-- layers: begin (scripts/layers.py writes this block from the includes) -->"
END = "<!-- layers: end -->"
# Where code lives; tests, benchmarks and fuzz targets may include anything and are not read.
CODE_ROOTS = ("src", "apps", "tools")
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Table:
    def __init__(self, layers, include_dirs, allowed=None):
        # layers: [(name, [folder, ...])] from the top down.
        self.layers = layers
        self.include_dirs = include_dirs
        # (from folder, to folder) -> the table's line: arrows kept for now, each with its reason.
        self.allowed = allowed or {}
        self.rank = {}
        for index, (_, folders) in enumerate(layers):
            for folder in folders:
                # The bottom layer has rank 0.
                self.rank[folder] = len(layers) - 1 - index

    def layer_of(self, folder):
        rank = self.rank.get(folder)
        return None if rank is None else self.layers[len(self.layers) - 1 - rank][0]


def read_table(root):
    path = os.path.join(root, TABLE)
    layers, include_dirs, problems, allowed = [], [], [], {}
    seen = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, rest = line.partition(":")
            name = name.strip()
            if not sep or not name:
                problems.append("%s:%d: expected 'layer: folder folder ...'" % (TABLE, number))
                continue
            folders = rest.split()
            if name == "include-dirs":
                include_dirs.extend(folders)
                continue
            if name == "allow":
                if len(folders) != 3 or folders[1] != "->":
                    problems.append("%s:%d: expected 'allow: FROM -> TO'" % (TABLE, number))
                else:
                    allowed[(folders[0], folders[2])] = number
                continue
            for folder in folders:
                if folder in seen:
                    problems.append("%s:%d: %s is already in the layer on line %d" % (TABLE, number, folder, seen[folder]))
                seen[folder] = number
            layers.append((name, folders))
    return Table(layers, include_dirs, allowed), problems


def code_files(root):
    for top in CODE_ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if SOURCE.search(name):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def module_of(path):
    """The folder a file belongs to: src/UI/Widgets/Button.h -> UI/Widgets, apps/hearthly/x.cpp -> apps/hearthly."""
    folder = os.path.dirname(path)
    return folder[len("src/"):] if folder.startswith("src/") else folder


def resolve(root, table, path, target):
    """The file of the tree an include names: beside the includer, then under each include folder."""
    for base in [os.path.dirname(path), "src"] + table.include_dirs:
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def read_includes(root, table):
    """Every include between two folders: (file, line, include text, from folder, to folder)."""
    arrows, lines = [], {}
    for path in code_files(root):
        source = module_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read().splitlines()
        lines[source] = lines.get(source, 0) + len(text)
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            found = resolve(root, table, path, match.group(1))
            if found is None:
                continue
            target = module_of(found)
            if target != source:
                arrows.append((path, number, match.group(1), source, target))
    return arrows, lines


def problems_of(table, arrows, lines):
    problems = []
    for folder in sorted(lines):
        if folder not in table.rank:
            problems.append("%s: the folder is in no layer of %s; add it to the line of its layer" % (folder, TABLE))
    for folder in sorted(table.rank):
        if folder not in lines:
            problems.append("%s names %s, which holds no code: remove it" % (TABLE, folder))
    used = set()
    for path, number, text, source, target in arrows:
        if source not in table.rank or target not in table.rank:
            continue
        if (source, target) in table.allowed:
            used.add((source, target))
            continue
        if table.rank[target] == table.rank[source]:
            problems.append('%s:%d: #include "%s" runs sideways: %s and %s are both in the layer "%s" of %s' %
                            (path, number, text, target, source, table.layer_of(source), TABLE))
        elif table.rank[target] > table.rank[source]:
            problems.append('%s:%d: #include "%s" runs back up: %s (layer "%s") is above %s (layer "%s") in %s' %
                            (path, number, text, target, table.layer_of(target), source, table.layer_of(source),
                             TABLE))
    for (source, target), number in sorted(table.allowed.items()):
        if (source, target) not in used:
            problems.append("%s:%d: %s no longer includes %s: remove the allow line" % (TABLE, number, source, target))
    return problems


def folder_arrows(arrows):
    pairs = {}
    for _, _, _, source, target in arrows:
        pairs[(source, target)] = pairs.get((source, target), 0) + 1
    return pairs


def reduced(pairs):
    """The arrows no longer way implies, so the picture shows the layering rather than every include."""
    graph = {}
    for source, target in pairs:
        graph.setdefault(source, set()).add(target)

    def reaches(start, goal, skip):
        stack, seen = [start], set()
        while stack:
            node = stack.pop()
            for nxt in graph.get(node, ()):
                if (node, nxt) == skip or nxt in seen:
                    continue
                if nxt == goal:
                    return True
                seen.add(nxt)
                stack.append(nxt)
        return False

    return sorted(pair for pair in pairs if not reaches(pair[0], pair[1], pair))


def text_block(table, pairs):
    """The layers in words for docs/ARCHITECTURE.md: each folder with the folders it includes directly."""
    uses = {}
    for source, target in reduced(pairs):
        uses.setdefault(source, []).append(target)
    out = [BEGIN, "", "![The layers, from the includes](layers.svg)", "",
           "Each layer from the top down with its folders and the folders each includes, less those it",
           "already reaches through another (so the picture shows the layering rather than every",
           "include); an arrow the table allows for now is marked:", "", "```"]
    for name, folders in table.layers:
        out.append("%s" % name)
        for folder in folders:
            below = ", ".join(target + (" (allowed for now)" if (folder, target) in table.allowed else "")
                              for target in sorted(uses.get(folder, []))) or "-"
            out.append("    %-28s -> %s" % (folder, below))
    out += ["```", "", END]
    return "\n".join(out) + "\n"


def svg_picture(table, pairs):
    """Rows of boxes, one row a layer from the top down; a line for each reduced arrow."""
    char, pad, gap, row_height, box_height = 7.2, 10, 12, 70, 26
    left = 20 + max([len(name) for name, _ in table.layers] + [0]) * char
    rows = []
    for name, folders in table.layers:
        labels = list(folders)
        widths = [len(label) * char + 2 * pad for label in labels]
        rows.append((folders, labels, widths, sum(widths) + gap * max(len(widths) - 1, 0)))
    width = left + max([row[3] for row in rows] + [0]) + 10
    boxes = {}
    for row, (folders, labels, widths, total) in enumerate(rows):
        # Each row centred, so the arrows between rows fan out rather than lean to the left.
        x = left + (width - 10 - left - total) / 2
        y = 20 + row * row_height
        for folder, label, w in zip(folders, labels, widths):
            boxes[folder] = (x, y, w, label)
            x += w + gap
    height = 20 + len(table.layers) * row_height + 20
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="DejaVu Sans Mono, monospace" font-size="12">' % (width + 10, height, width + 10, height),
           '<rect width="100%" height="100%" fill="#ffffff"/>']
    for row, (name, _) in enumerate(table.layers):
        y = 20 + row * row_height
        out.append('<rect x="4" y="%d" width="%d" height="%d" fill="%s"/>' %
                   (y - 8, width + 2, box_height + 16, "#f3f5f8" if row % 2 == 0 else "#e9edf3"))
        out.append('<text x="10" y="%d" fill="#445">%s</text>' % (y + 17, html.escape(name)))
    for source, target in reduced(pairs):
        if source not in boxes or target not in boxes:
            continue
        sx, sy, sw, _ = boxes[source]
        tx, ty, tw, _ = boxes[target]
        # An arrow the table allows for now (it runs back up) is drawn dashed and orange.
        style = ('stroke="#d9822b" stroke-width="1.5" stroke-dasharray="5,3"' if (source, target) in table.allowed
                 else 'stroke="#8a9bb5" stroke-opacity="0.55" stroke-width="1"')
        # Down from the includer's bottom to the included's top; one that runs up, from top to bottom.
        y1, y2 = (sy + box_height, ty) if sy < ty else (sy, ty + box_height)
        out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" %s/>' % (sx + sw / 2, y1, tx + tw / 2, y2, style))
    for folder, (x, y, w, label) in boxes.items():
        out.append('<rect x="%.1f" y="%d" width="%.1f" height="%d" rx="4" fill="#dbe6f5" stroke="#4a6a99"/>' %
                   (x, y, w, box_height))
        out.append('<text x="%.1f" y="%d" fill="#1b2b44">%s</text>' % (x + pad, y + 17, html.escape(label)))
    out.append('<text x="10" y="%d" fill="#445">A line joins a folder to one it includes (none that a longer way implies); '
               'dashed orange: allowed for now in %s, it runs back up.</text>' % (height - 12, TABLE))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def doc_with_block(doc_text, block):
    begin, end = doc_text.find(BEGIN), doc_text.find(END)
    if begin < 0 or end < begin:
        return None
    rest = doc_text[end + len(END):]
    return doc_text[:begin] + block + (rest[1:] if rest.startswith("\n") else rest)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only check; change nothing")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    table, problems = read_table(root)
    arrows, lines = read_includes(root, table)
    problems += problems_of(table, arrows, lines)
    pairs = folder_arrows(arrows)
    picture = svg_picture(table, pairs)
    block = text_block(table, pairs)

    doc_path = os.path.join(root, DOC)
    with open(doc_path, encoding="utf-8") as f:
        doc_text = f.read()
    new_doc = doc_with_block(doc_text, block)
    if new_doc is None:
        problems.append("%s: the markers of the layers block are missing (%s ... %s)" % (DOC, BEGIN, END))
        new_doc = doc_text
    picture_path = os.path.join(root, PICTURE)
    old_picture = open(picture_path, encoding="utf-8").read() if os.path.exists(picture_path) else None

    if args.check:
        if old_picture != picture:
            problems.append("%s is not the picture the includes give: run scripts/layers.py" % PICTURE)
        if new_doc != doc_text:
            problems.append("%s: the layers block is not the one the includes give: run scripts/layers.py" % DOC)
        for line in problems:
            print(line)
        if problems:
            print("layers: %d problem%s" % (len(problems), "" if len(problems) == 1 else "s"))
            return 1
        print("layers: %d layers, %d folders, %d includes between folders, none runs back up or sideways" %
              (len(table.layers), len(table.rank), len(arrows)))
        return 0

    if old_picture != picture:
        with open(picture_path, "w", encoding="utf-8") as f:
            f.write(picture)
    if new_doc != doc_text:
        with open(doc_path, "w", encoding="utf-8") as f:
            f.write(new_doc)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
