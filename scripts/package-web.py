#!/usr/bin/env python3
"""Lays out the browser build's page in one folder, ready for farm-storage --web.

    scripts/package-web.py PROGRAM_DIR OUT_DIR

PROGRAM_DIR holds what the web build links (farm.js, farm.wasm, farm.data). OUT_DIR gets:
- the three under names with their content hash (farm.<hash>.wasm), which the service lets
  browsers keep for a year, as a new build has new names;
- index.html, the service worker (sw.js) and the web app manifest from app/web, filled in
  with those names, their sizes (for the loading bar) and the build's version;
- the icons, 192 and 512 px, drawn from the game's own sprites with rsvg-convert;
- a brotli (.br) and a gzip (.gz) copy beside every file that compresses.
Files of earlier builds are removed. BROTLI_QUALITY (default 11) trades size for time.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PAGE = ROOT / "app" / "web"
SPRITES = ROOT / "resources" / "sprites"

PROGRAM_FILES = ["farm.js", "farm.wasm", "farm.data"]
ICON_SIZES = [192, 512]
COMPRESSED = {".js", ".wasm", ".data", ".html", ".webmanifest", ".json", ".svg"}

# The icon: a sky, the sun, and on a tile of the plot's grass a coop and a ripe wheat, inside
# the middle 80% that a round or squircle mask leaves whole. Positions in a 512 box.
ICON_BACKGROUND = "#8fd0ee"
ICON_GROUND = "#6ba85c"
ICON_LAYERS = [
    ("sun.svg", 318, 62, 132, 132),
    ("tile_grass.svg", 36, 236, 440, 220),
    ("coop.svg", 66, 150, 230, 230),
    ("wheat_mature.svg", 246, 170, 200, 200),
]


def content_hash(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()[:16]


def hashed_name(name, digest):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest}{ext}"


def sprite_as_nested_svg(file, x, y, width, height):
    """The sprite's picture placed at (x, y) in the given size, as an <svg> element."""
    text = (SPRITES / file).read_text(encoding="utf-8")
    opening = re.match(r"\s*<svg\b([^>]*)>", text)
    if not opening or not text.rstrip().endswith("</svg>"):
        raise SystemExit(f"{file}: not a single <svg> element")
    view_box = re.search(r'viewBox="([^"]+)"', opening.group(1))
    if not view_box:
        raise SystemExit(f"{file}: no viewBox")
    inner = text[opening.end():text.rstrip().rfind("</svg>")]
    return (f'<svg x="{x}" y="{y}" width="{width}" height="{height}" '
            f'viewBox="{view_box.group(1)}">{inner}</svg>')


def icon_svg():
    layers = "".join(sprite_as_nested_svg(*layer) for layer in ICON_LAYERS)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" '
            f'viewBox="0 0 512 512"><rect width="512" height="512" fill="{ICON_BACKGROUND}"/>'
            f'<rect y="300" width="512" height="212" fill="{ICON_GROUND}"/>'
            f"{layers}</svg>")


def draw_icons(work, out):
    source = work / "icon.svg"
    source.write_text(icon_svg(), encoding="utf-8")
    names = {}
    for size in ICON_SIZES:
        drawn = work / f"icon-{size}.png"
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(drawn),
                        str(source)], check=True)
        names[size] = hashed_name(drawn.name, content_hash(drawn))
        shutil.copyfile(drawn, out / names[size])
    return names


def fill(template, values):
    """The template with every "@NAME@" replaced; a name left unfilled is an error."""
    text = (PAGE / template).read_text(encoding="utf-8")
    for name, value in values.items():
        text = text.replace(f"@{name}@", value)
    left = re.search(r"@[A-Z_]+@", text)
    if left:
        raise SystemExit(f"{template}: nothing to fill {left.group(0)} with")
    return text


def write_if_changed(path, text):
    # An unchanged file keeps its time, so its ETag (and the browsers' copies) stay valid.
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def compress(path):
    """Writes path.br and path.gz unless they are already newer than path."""
    quality = os.environ.get("BROTLI_QUALITY", "11")
    for suffix, command in ((".br", ["brotli", "-f", "-n", "-q", quality, "-o"]),
                            (".gz", None)):
        copy = Path(str(path) + suffix)
        if copy.exists() and copy.stat().st_mtime_ns >= path.stat().st_mtime_ns:
            continue
        if command:
            subprocess.run(command + [str(copy), str(path)], check=True)
        else:
            with open(copy, "wb") as sink:
                subprocess.run(["gzip", "-9", "-n", "-c", str(path)], stdout=sink, check=True)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    program, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)

    files = {}
    for name in PROGRAM_FILES:
        source = program / name
        if not source.is_file():
            raise SystemExit(f"{source} is missing: build the web program first")
        target = out / hashed_name(name, content_hash(source))
        if not target.exists():
            shutil.copyfile(source, target)
        files[name] = {"name": target.name, "size": source.stat().st_size}

    with tempfile.TemporaryDirectory() as work:
        icons = draw_icons(Path(work), out)

    manifest = fill("manifest.webmanifest", {
        f"ICON_{size}": icons[size] for size in ICON_SIZES})
    write_if_changed(out / "manifest.webmanifest", manifest)
    # What the service worker keeps for a start without network. The names carry the files'
    # hashes, so a new build is a new list and a new version; the page, which the worker asks
    # of the network first, then has the worker replaced.
    kept = ["./", "manifest.webmanifest"] + [f["name"] for f in files.values()] + \
           [icons[size] for size in ICON_SIZES]
    version = hashlib.sha256("\n".join(kept).encode()).hexdigest()[:16]
    index = fill("index.html", {"FARM_FILES": json.dumps(files), "ICON_192": icons[192],
                                "FARM_VERSION": json.dumps(version)})
    write_if_changed(out / "index.html", index)
    worker = fill("sw.js", {"FARM_BUILD": json.dumps({"version": version, "files": kept})})
    write_if_changed(out / "sw.js", worker)

    current = set(kept[1:]) | {"index.html", "sw.js"}
    for old in out.iterdir():
        base = old.name[:-3] if old.name.endswith((".br", ".gz")) else old.name
        if old.is_file() and base not in current:
            old.unlink()

    to_compress = [out / name for name in sorted(current) if Path(name).suffix in COMPRESSED]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(compress, to_compress))  # raises what a compression raised

    total = sum(f["size"] for f in files.values())
    packed = sum(Path(str(out / f["name"]) + ".br").stat().st_size for f in files.values())
    print(f"page in {out}: {total / 1e6:.2f} MB, {packed / 1e6:.2f} MB with brotli")


if __name__ == "__main__":
    main()
