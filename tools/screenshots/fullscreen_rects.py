#!/usr/bin/env python3
"""Full screen's item rectangles beside the design numbers that size them.

    fullscreen_rects.py ITEMS.txt OUT.txt

ITEMS.txt is what Mivaro writes while MIVARO_ITEM_TREE names a file (a line
"window W H", then "path x y width height opacity scale" for each named item on
show).
OUT.txt gets one line per item: its rectangle, the design rule that sizes it
(where one does), the design number times k, and "!!" where they differ by more
than 2 px; the last line counts the marks. k is full screen's one scale:
min(W / 1440, H / 900). A corner widget is measured by what it draws: the union
of its own rectangle and its shown descendants' (a widget whose item is empty
may still draw outside it).
"""
import re
import sys

TOLERANCE = 2.0


def read(path):
    items = []
    size = None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            parts = line.split()
            if parts[0] == "window":
                size = (float(parts[1]), float(parts[2]))
            elif len(parts) == 7:
                x, y, w, h, o, s = map(float, parts[1:])
                items.append({"path": parts[0], "name": parts[0].split("/")[-1], "x": x, "y": y, "w": w, "h": h, "o": o,
                              "s": s})
    return size, items


def drawn(item, items):
    """The union (x0, y0, x1, y1) of the item's and its shown descendants' non-empty
    rectangles; None when nothing is drawn."""
    rects = [o for o in items if (o is item or o["path"].startswith(item["path"] + "/"))
             and o["w"] > 0 and o["h"] > 0 and o["o"] > 0]
    if not rects:
        return None
    return (min(o["x"] for o in rects), min(o["y"] for o in rects),
            max(o["x"] + o["w"] for o in rects), max(o["y"] + o["h"] for o in rects))


def meets(a, b):
    """How far two rectangles (x0, y0, x1, y1) overlap: the smaller side of their
    common part, 0 when they are apart."""
    return max(0, min(min(a[2], b[2]) - max(a[0], b[0]), min(a[3], b[3]) - max(a[1], b[1])))


def checks(item, items, W, H, k):
    """The (rule, label, actual, expected) rows of one item, lengths in pixels."""
    n, x, y, w, h = item["name"], item["x"], item["y"], item["w"], item["h"]
    rows = []

    def size(rule, ew=None, eh=None):
        if ew is not None:
            rows.append((rule, "width", w, ew * k))
        if eh is not None:
            rows.append((rule, "height", h, eh * k))

    def ancestor(pattern):
        for other in items:
            if item["path"].startswith(other["path"] + "/") and re.fullmatch(pattern, other["name"]):
                return other
        return None

    if n == "exitDot":
        size("the dot's 70 × 70 frame", 70, 70)
    elif n == "songBlock":
        size("the song block's row", eh=70)
    elif n == "songBlockRow":
        rows.append(("centred on the screen", "centre x", x + w / 2, W / 2))
    elif n == "smallCover":
        size("the small cover", 68, 68)
    elif n == "titleRow":
        size("the title row", eh=64)
    elif n in ("fadingTextGhost", "fadingTextCurrent") and item["path"].endswith("/title/" + n):
        box = next((o for o in items if o["path"] == item["path"].rsplit("/", 1)[0]), None)
        if box:
            rows.append(("the title's old and new text centred in its row", "centre x",
                         x + w / 2, box["x"] + box["w"] / 2))
    elif n == "fullScreenOnAirDot":
        # Each text of the title has its own dot, beside it.
        text = next((o for o in items if o["path"] == item["path"].rsplit("/", 1)[0]), None)
        if text and text["name"].startswith("fadingText"):
            rows.append(("18 right of its text", "x", x, text["x"] + text["w"] + 18 * k))
            rows.append(("centred on its text", "centre y", y + h / 2, text["y"] + text["h"] / 2))
    elif n == "fullScreenDial":
        size("the dial", eh=360)
    elif n.startswith("tile_") and w > 300 * k:
        size("the middle tile, big = 340", 340, 340)
    elif n == "transportPill":
        size("the transport pill", eh=88)
    elif n == "playKey":
        size("the play key", 68, 68)
    elif n in ("previousKey", "nextKey"):
        size("a control symbol's frame", 56, 56)
    elif n in ("dialSwitcher", "widgetsButton", "logo"):
        size("the bar's pills", eh=52)
    elif n == "shuffleButton":
        size("the shuffle button", 52, 52)
    elif n == "volumeSlider":
        size("the volume slider", 150, 52)
    elif n == "dialList":
        rows.append(("64 above the switcher's bottom", "bottom", y + h, H - (44 + 18 + 64) * k))
        rows.append(("kept within a corner's box, 400 wide", "width past 400", max(0, w - 400 * k), 0))
        if item["o"] > 0:
            for other in items:
                shown = drawn(other, items) if other["name"] == "placedWidget" else None
                if shown:
                    rows.append(("apart from " + other["path"].split("/")[-3], "overlap",
                                 meets((x, y, x + w, y + h), shown), 0))
    elif n.startswith("dialRow_"):
        rows.append(("a dial row, 46 high at least", "height", max(h, 46 * k), 46 * k))
    elif re.fullmatch(r"corner-\w+", n):
        top = n.startswith("corner-top")
        trailing = n.endswith("Trailing")
        size("the corner's box", 400, 164 if top else 136)
        rows.append(("inset 72 at the side", "x", x, W - 472 * k if trailing else 72 * k))
        ey = 44 * k if top else H - (44 + 136) * k
        lifted = not top and abs(y - (ey - 84 * k)) <= TOLERANCE
        rows.append(("inset 44" + (", lifted 84" if lifted else ""), "y", y,
                     ey - 84 * k if lifted else ey))
    elif n == "removeButton":
        cell = ancestor(r"corner-\w+")
        size("the remove button", 32, 32)
        if cell:
            rows.append(("12 left of the cell", "x", x, cell["x"] - 12 * k))
            rows.append(("12 above the cell", "y", y, cell["y"] - 12 * k))
    elif n == "placedWidget":
        cell = ancestor(r"corner-\w+")
        shown = drawn(item, items)
        if cell:
            edited = "/editCell/" in item["path"]
            inset_x, inset_y = (22 * k, 18 * k) if edited else (0, 0)
            box = (cell["x"] + inset_x, cell["y"] + inset_y, cell["x"] + cell["w"] - inset_x, cell["y"] + cell["h"] - inset_y)
            where = ", edited" if edited else ""
            # In the editor every widget draws something: its content or its placeholder.
            if edited:
                rows.append(("something drawn" + where, "drawn", 1 if shown else 0, 1))
            if shown:
                x0, y0, x1, y1 = shown
                rows.append(("what it draws inside its box" + where, "spill",
                             max(box[0] - x0, box[1] - y0, x1 - box[2], y1 - box[3], 0), 0))
                trailing = cell["name"].endswith("Trailing")
                top = cell["name"].startswith("corner-top")
                rows.append(("aligned to its corner's side" + where, "gap",
                             box[2] - x1 if trailing else x0 - box[0], 0))
                rows.append(("aligned to its corner's edge" + where, "gap",
                             y0 - box[1] if top else box[3] - y1, 0))
    elif n in ("sleepPill", "alarmPill"):
        text = next((o for o in items if o["path"] == item["path"] + "/pillText"), None)
        size("the pill's height", eh=52)
        if text:
            # A 20-point symbol stands in a square 1.2 times its size (look/SystemSymbols).
            rows.append(("20 + symbol 24 + 12 + text + 24", "width", w, 80 * k + text["w"]))
    elif n == "done":
        size("the Done key", eh=42)
    elif n == "widgetPanel":
        size("the panel", ew=960)
    elif re.fullmatch(r"tile-\w+", n):
        size("six tiles share 960 - 52 - 5 × 14", ew=(960 - 52 - 5 * 14) / 6)
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    size, items = read(sys.argv[1])
    if not size:
        sys.exit("fullscreen_rects.py: no window line in " + sys.argv[1])
    W, H = size
    k = min(W / 1440, H / 900)
    marks = 0
    out = [f"window {W:.0f} x {H:.0f}, k = {k:.4f}", "item  x y width height opacity  |  rule: measured / design × k"]
    for item in items:
        head = f"{item['path']}  {item['x']:.1f} {item['y']:.1f} {item['w']:.1f} {item['h']:.1f} {item['o']:.2f}"
        if item["s"] != 1:
            head += f" scaled {item['s']:.3f}"
        rows = checks(item, items, W, H, k)
        if not rows:
            out.append(head)
        for rule, label, actual, expected in rows:
            off = abs(actual - expected) > TOLERANCE
            marks += off
            out.append(f"{head}  |  {rule}: {label} {actual:.1f} / {expected:.1f}" + ("  !!" if off else ""))
    out.append(f"marks: {marks}")
    with open(sys.argv[2], "w", encoding="utf-8") as file:
        file.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
