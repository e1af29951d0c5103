#!/usr/bin/env python3
"""Finishes the web build's site folder for a phone: the icons, a favicon, the web app manifest,
the service worker and site.json, the page's list of what the site holds.

  python3 scripts/web_site.py SITE --page DIR --icons DIR --manifest FILE

site.json lists the site's own files and the pack's, each with its size (the loading indicator
counts bytes against them), the pack in play order: what every screen shares, the title, the
level map, then level by level, as the pack's manifest groups its files. The service worker gets
the site's and the pack's versions written into it: a rebuilt site is a new worker, which the
browser installs, and a pack that did not change is not fetched again.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import struct
import sys

# Where a group of the manifest comes in the play; levels come after, in their own order.
GROUP_ORDER = [
    ("Shared", 0),
    ("Title screen", 1),
    ("Level map", 2),
    ("Rewarded-video pop-up", 3),
    ("Sounds", 4),
    ("Particles", 5),
]
FIRST_LEVEL_RANK = 10
# What the title needs before it shows, asked for beside the program: its own pictures.
TITLE_RANKS = {1}
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 180, 192, 256, 512]
FAVICON_SIZES = [16, 32, 48]


def play_order(manifest):
    """The pack's file names in play order, and the ranks of their groups."""
    rank, ranked = None, []
    with open(manifest, encoding="utf-8") as f:
        for index, line in enumerate(f):
            line = line.strip()
            if line.startswith("#"):
                title = line.lstrip("# ").strip()
                level = re.match(r"Level (\d+)\b", title)
                if level:
                    rank = FIRST_LEVEL_RANK + int(level.group(1))
                for name, r in GROUP_ORDER:
                    if title.startswith(name):
                        rank = r
                continue  # other headings go on the group before them
            if not line:
                continue
            name = line[1:line.index('"', 1)] if line.startswith('"') else line.split()[0]
            ranked.append((rank if rank is not None else 99, index, name))
    ranked.sort()
    return [(name, r) for r, _, name in ranked]


def digest(paths):
    h = hashlib.sha256()
    for p in paths:
        h.update(os.path.basename(p).encode())
        with open(p, "rb") as f:
            h.update(f.read())
    return h.hexdigest()[:16]


def favicon(pngs):
    """An .ico of PNG pictures, which every current browser reads."""
    head = struct.pack("<HHH", 0, 1, len(pngs))
    entries, data, offset = b"", b"", 6 + 16 * len(pngs)
    for size, png in pngs:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
        data += png
        offset += len(png)
    return head + entries + data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--page", required=True, help="platform/web/page")
    parser.add_argument("--icons", required=True, help="the icons the asset generator drew")
    parser.add_argument("--manifest", required=True, help="the pack's manifest")
    args = parser.parse_args()
    site = args.site

    icons = os.path.join(site, "icons")
    os.makedirs(icons, exist_ok=True)
    names = ["velorine-%d.png" % n for n in ICON_SIZES]
    names += ["velorine-maskable-192.png", "velorine-maskable-512.png"]
    for name in names:
        source = os.path.join(args.icons, name)
        if not os.path.isfile(source):
            sys.exit("web site: no icon %s (the asset generator draws it)" % source)
        shutil.copyfile(source, os.path.join(icons, name))
    pngs = []
    for n in FAVICON_SIZES:
        with open(os.path.join(icons, "velorine-%d.png" % n), "rb") as f:
            pngs.append((n, f.read()))
    with open(os.path.join(site, "favicon.ico"), "wb") as f:
        f.write(favicon(pngs))
    shutil.copyfile(os.path.join(args.page, "manifest.webmanifest"),
                    os.path.join(site, "manifest.webmanifest"))

    core = ["index.html", "velorine.js", "velorine.wasm", "manifest.webmanifest", "favicon.ico"]
    core += ["icons/" + n for n in names]
    for name in core:
        if not os.path.isfile(os.path.join(site, name)):
            sys.exit("web site: the build left no %s" % os.path.join(site, name))
    ordered = play_order(args.manifest)
    in_pack = set(os.listdir(os.path.join(site, "assets")))
    pack, title, seen = [], [], set()
    for name, rank in ordered:
        if name in in_pack and name not in seen:
            seen.add(name)
            pack.append(name)
            if rank in TITLE_RANKS:
                title.append(name)
    # Files the manifest does not name (none today) come last.
    pack += sorted(n for n in in_pack - seen - {"files.txt"}
                   if os.path.isfile(os.path.join(site, "assets", n)))

    size = lambda rel: os.path.getsize(os.path.join(site, rel))
    pack_paths = ["assets/" + n for n in pack]
    versions = {
        "site": digest([os.path.join(site, n) for n in core]),
        "pack": digest([os.path.join(site, p) for p in pack_paths]),
    }
    listing = {
        "versions": versions,
        "core": [[n, size(n)] for n in core],
        "pack": [[p, size(p)] for p in pack_paths],
        "title": ["assets/" + n for n in title],
    }
    with open(os.path.join(site, "site.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, separators=(",", ":"))

    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@SITE_VERSION@", versions["site"])
    worker = worker.replace("@PACK_VERSION@", versions["pack"])
    worker = worker.replace("'@CORE_FILES@'", json.dumps(core + ["site.json"]))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    print("web site: %d files of the site, %d of the pack, versions %s and %s"
          % (len(core), len(pack), versions["site"], versions["pack"]))


if __name__ == "__main__":
    main()
