#!/usr/bin/env python3
"""Packs files for the page to fetch after the game has started (web/shell.html puts them in
the game's file system):

  pack-content.py OUT [--skip PATH]... SOURCE=PATH...

Writes OUT.data, the files one after another, and OUT.json, where each one is:
{"size": bytes of OUT.data, "files": [{"path": "/content/audio/coin.wav", "start": 0,
"end": 11068}, ...]}. A SOURCE folder brings every file under it, in name order, below PATH;
--skip leaves out a PATH (a file that comes with the page itself).
"""

import json
import os
import sys


def listed(source, path):
    if not os.path.isdir(source):
        yield source, path
        return
    for folder, dirs, files in os.walk(source):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(folder, name)
            yield full, path + "/" + os.path.relpath(full, source).replace(os.sep, "/")


def main(args):
    if len(args) < 2:
        sys.exit(__doc__)
    out, skip, pairs = args[0], set(), []
    rest = iter(args[1:])
    for arg in rest:
        if arg == "--skip":
            skip.add(next(rest))
        else:
            source, sep, path = arg.partition("=")
            if not sep or not path.startswith("/"):
                sys.exit(f"pack-content: {arg!r} is not SOURCE=/PATH")
            pairs.append((source, path.rstrip("/")))
    files, offset = [], 0
    with open(out + ".data.part", "wb") as data:
        for source, path in pairs:
            for full, mounted in listed(source, path):
                if mounted in skip:
                    continue
                with open(full, "rb") as f:
                    body = f.read()
                data.write(body)
                files.append({"path": mounted, "start": offset, "end": offset + len(body)})
                offset += len(body)
    with open(out + ".json.part", "w") as f:
        json.dump({"size": offset, "files": files}, f, separators=(",", ":"))
    os.replace(out + ".data.part", out + ".data")
    os.replace(out + ".json.part", out + ".json")


if __name__ == "__main__":
    main(sys.argv[1:])
