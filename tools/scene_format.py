"""The one written form of scene and prefab files, shared by every tool that writes them.

A value goes on one line when that line stays within WIDTH columns; otherwise its fields (or
elements) go one to a line, two spaces deeper, each written the same way. A scene object (one
with components or children) always opens up, so each component starts a line of its own. Keys
keep their order, Persian is written as it is, and the file ends with one line break. Writing
a file that is already in this form gives back the same bytes, and a change of one field is
a change of the line that holds it.
"""

import json

WIDTH = 110


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _opens(value):
    return isinstance(value, dict) and ("components" in value or "children" in value
                                        or "objects" in value)


def _write(value, indent, used, out):
    """Appends `value` to `out`; `used` columns of its first line are taken already."""
    one = _inline(value)
    container = isinstance(value, (dict, list)) and len(value) > 0
    # One column is kept for the comma that may follow.
    if not container or (not _opens(value) and indent + used + len(one) + 1 <= WIDTH):
        out.append(one)
        return
    inner = " " * (indent + 2)
    if isinstance(value, dict):
        out.append("{\n")
        for i, (key, item) in enumerate(value.items()):
            head = _inline(key) + ": "
            out.append(inner + head)
            _write(item, indent + 2, len(head), out)
            out.append(",\n" if i + 1 < len(value) else "\n")
        out.append(" " * indent + "}")
    else:
        out.append("[\n")
        for i, item in enumerate(value):
            out.append(inner)
            _write(item, indent + 2, 0, out)
            out.append(",\n" if i + 1 < len(value) else "\n")
        out.append(" " * indent + "]")


def dumps(scene):
    out = []
    _write(scene, 0, 0, out)
    out.append("\n")
    return "".join(out)


def format_text(text):
    return dumps(json.loads(text))
