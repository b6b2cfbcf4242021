#!/usr/bin/env python3
"""Copies the user's guide (docs/users-guide.md, which the program shows in its guide
window) into the README and, turned into roff, into the manual page, between their
"users-guide" markers, so that the three say the same.

    tools/guide-sync.py           rewrites the two copies
    tools/guide-sync.py --check   exits 1, naming the file, when a copy differs
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
GUIDE = ROOT / "docs" / "users-guide.md"
README = ROOT / "README.md"
MANUAL = ROOT / "dist" / "dashwren.1"
README_MARKS = ("<!-- users-guide: begin (a copy of docs/users-guide.md: tools/guide-sync.py) -->",
                "<!-- users-guide: end -->")
MANUAL_MARKS = ('.\\" users-guide: begin (made from docs/users-guide.md by tools/guide-sync.py)',
                '.\\" users-guide: end')


def inline(text):
    """Markdown's inline marks as roff fonts; roff's own escape character escaped."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"\*\*(.+?)\*\*", r"\\fB\1\\fR", text)
    text = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)
    text = text.replace("-", "\\-")
    return text


def roff_line(text):
    """A line of text that roff must not take for a request."""
    return "\\&" + text if text[:1] in (".", "'") else text


def to_roff(markdown):
    out = []
    # Paragraphs and list items: a line that starts one, and the lines that go on with it.
    blocks = []
    for line in markdown.splitlines():
        if not line.strip():
            blocks.append(None)
        elif re.match(r"(#|\||- |\d+\. |!\[)", line) or not blocks or blocks[-1] is None:
            blocks.append(line.strip())
        else:
            blocks[-1] += " " + line.strip()
    for block in blocks:
        if block is None:
            continue
        if block.startswith("## "):
            continue  # the manual page's own section heading stands above the copy
        if block.startswith("### "):
            out.append(".SS " + inline(block[4:]))
        elif block.startswith("!["):
            continue  # pictures are for the README and the window
        elif block.startswith("|"):
            cells = [c.strip() for c in block.strip("|").split("|")]
            if set("".join(cells)) <= set("-: ") or cells[0] == "Key":
                continue  # the table's head and rule
            out += [".TP", ".B " + inline(cells[0]), roff_line(inline(cells[1]))]
        elif block.startswith("- "):
            out += [".IP \\(bu 2", roff_line(inline(block[2:]))]
        elif re.match(r"\d+\. ", block):
            number, rest = block.split(" ", 1)
            out += [".IP " + number + " 4", roff_line(inline(rest))]
        else:
            out += [".PP", roff_line(inline(block))]
    return "\n".join(out) + "\n"


def replaced(path, marks, body):
    text = path.read_text(encoding="utf-8")
    begin, end = text.find(marks[0]), text.find(marks[1])
    if begin < 0 or end < begin:
        sys.exit(f"guide-sync: {path.relative_to(ROOT)} has no users-guide markers")
    return text[: begin + len(marks[0])] + "\n" + body + text[end:]


def main():
    guide = GUIDE.read_text(encoding="utf-8")
    copies = [(README, replaced(README, README_MARKS, guide)),
              (MANUAL, replaced(MANUAL, MANUAL_MARKS, to_roff(guide)))]
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in copies:
        if path.read_text(encoding="utf-8") == text:
            continue
        if check:
            stale.append(str(path.relative_to(ROOT)))
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        sys.exit("guide-sync: not the same as docs/users-guide.md: " + ", ".join(stale) +
                 " (run tools/guide-sync.py)")


if __name__ == "__main__":
    main()
