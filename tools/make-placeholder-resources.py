#!/usr/bin/python3
"""Placeholder resources for the headless phone (not part of the system).

Scans the game's code (src/) for the resources it names and writes into OUT:
  pictures         a labelled placeholder of a plausible size (PNG, or JPEG by name)
  localized bases  the three region variants (_cn, _en, _ar) of each base name
  animation files  a minimal valid exported animation with the movements the code plays
  sounds           a short silent file (MP3 frames of silence, or WAV)
  text tables      stringCn/En/Ar.plist mapping every text key to readable words
Names built with %d / %02d are expanded for the first frames. Files go into the
resource folders the application searches, so TD_RESOURCE_DIR=OUT finds them.

usage: make-placeholder-resources.py [--src DIR] [--out DIR]
"""
import argparse
import hashlib
import json
import os
import re
import struct
import sys
from xml.sax.saxutils import escape

from PIL import Image, ImageDraw, ImageFont

PICTURE = re.compile(r'"([A-Za-z0-9_./%-]+\.(?:png|jpg|jpeg))"')
SOUND = re.compile(r'"([A-Za-z0-9_./%-]+\.(?:mp3|wav|ogg))"')
ANIMATION = re.compile(r'"([A-Za-z0-9_./%-]+)\.ExportJson"')
LOCALIZED = re.compile(r'locPictureFile\(\s*"([A-Za-z0-9_./-]+)"')
MOVEMENT = re.compile(r'(?:play|playWithName|kxPlayMovement\(\s*[^,()]+,)\(?\s*"([A-Za-z0-9_]+)"')
# A picture named together with the size the layout gives it, e.g.
# kxSprite("a.png", engine::Size(300, 90)) or kxButton(locPictureFile("b"), ..., {160, 70}, ...).
SIZED = re.compile(r'"([A-Za-z0-9_./%-]+?)(\.png|\.jpg)?"\)?\s*,[^;"]{0,120}?'
                   r'(?:Size\(|\{)\s*(\d+(?:\.\d+)?)f?\s*,\s*(\d+(?:\.\d+)?)f?\s*[)}]')
TEXT_KEY = re.compile(r'(?:locString|[A-Za-z_]*[Tt]ext|loc)\(\s*"([A-Za-z][A-Za-z0-9_]{1,48})"')
# Arrays of names: text keys (k...Keys), localized picture bases (k...NamePictures),
# animation names (k...Armature...).
ARRAY = re.compile(r'\b(k\w*)\s*(?:\[[^\]]*\])?\s*=\s*\{([^;]*?)\};', re.S)
LITERAL = re.compile(r'"([^"\\]*)"')

REGIONS = {"Cn": "_cn", "En": "_en", "Ar": "_ar"}
FRAME_RANGE = range(0, 13)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# (pattern on the file name, size); the first match wins.
SIZES = [
    (r'(box|panel|dialog|popup|msg)', (560, 400)),
    (r'(^|_)bg\d*\.|^bg|background', (640, 1136)),
    (r'(btn|button)', (200, 80)),
    (r'(head|avatar|photo)', (100, 100)),
    (r'(icon|flag|star|heart|coin)', (64, 64)),
    (r'(^nk_|tile|cell|^xh|effect|spark|^te_)', (90, 90)),
    (r'^sd_', (100, 100)),
    (r'(_cn|_en|_ar)\.', (240, 64)),
    (r'^[a-z]+\.(png|jpg)$', (240, 300)),
]


def expand(name):
    """Names with a printf number in them, for the first frames."""
    m = re.search(r'%(0?\d*)d', name)
    if not m:
        return [name]
    return [name[:m.start()] + (('%' + m.group(1) + 'd') % i) + name[m.end():] for i in FRAME_RANGE]


def scan(src):
    found = {"pictures": set(), "localized": set(), "sounds": set(), "animations": set(), "movements": set(),
             "keys": set(), "sizes": {}}
    for root, _, files in os.walk(src):
        for f in files:
            if not f.endswith((".cpp", ".h")):
                continue
            text = open(os.path.join(root, f), encoding="utf-8", errors="replace").read()
            for n in PICTURE.findall(text):
                if not n.startswith("_"):
                    found["pictures"].update(expand(n))
            found["sounds"].update(n for s in SOUND.findall(text) for n in expand(s))
            found["animations"].update(ANIMATION.findall(text))
            found["localized"].update(LOCALIZED.findall(text))
            found["movements"].update(MOVEMENT.findall(text))
            found["keys"].update(TEXT_KEY.findall(text))
            for base, ext, w, h in SIZED.findall(text):
                if float(w) >= 1 and float(h) >= 1:
                    found["sizes"].setdefault(base + ext if ext else base, (int(float(w)), int(float(h))))
            for name, body in ARRAY.findall(text):
                values = [v for v in LITERAL.findall(body) if v]
                if "Keys" in name:
                    found["keys"].update(v for v in values if re.fullmatch(r'[A-Za-z][A-Za-z0-9_]*', v))
                elif "NamePicture" in name or "LocPicture" in name:
                    found["localized"].update(values)
                elif "Armature" in name:
                    found["animations"].update(values)
                elif "Movement" in name:
                    found["movements"].update(v for v in values if re.fullmatch(r'[A-Za-z0-9_]+', v))
    return found


# Sizes the code names beside a picture, then those of tools/placeholder-sizes.txt.
KNOWN_SIZES = {}
# Pictures drawn over others: "dim" (translucent black, behind dialogs) or
# "overlay" (transparent but for its outline and label); digit strips
# ("glyphs=0123456789", one character a cell); from the size table.
STYLES = {}


def read_size_hints(path):
    """Lines 'name WxH' (a localized base name covers its three regions); # comments."""
    hints = {}
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            line = line.split("#", 1)[0].split()
            if len(line) in (2, 3) and re.fullmatch(r'\d+x\d+', line[1]):
                w, h = line[1].split("x")
                hints[line[0]] = (int(w), int(h))
                if len(line) == 3:
                    STYLES[line[0]] = line[2]
    return hints


def size_for(name):
    base = os.path.basename(name)
    stem = re.sub(r'(_cn|_en|_ar)\.png$', '', base)
    for key in (name, base, stem):
        if key in KNOWN_SIZES:
            return KNOWN_SIZES[key]
    base = base.lower()
    for pattern, size in SIZES:
        if re.search(pattern, base):
            return size
    return (160, 160)


def words(key):
    """'loginFailedTip' -> 'Login failed tip'."""
    parts = re.sub(r'([a-z0-9])([A-Z])', r'\1 \2', key.replace("_", " ")).split()
    text = " ".join(parts).lower()
    return text[:1].upper() + text[1:] if text else key


def picture(path, name):
    w, h = size_for(name)
    digest = hashlib.sha1(name.encode()).digest()
    fill = (110 + digest[0] % 130, 110 + digest[1] % 130, 110 + digest[2] % 130, 255)
    style = STYLES.get(os.path.basename(name))
    if style == "dim":
        fill = (0, 0, 0, 128)
    elif style == "overlay":
        fill = (0, 0, 0, 0)
    img = Image.new("RGBA", (w, h), fill)
    d = ImageDraw.Draw(img)
    if style == "dim":
        img.save(path, "PNG")
        return
    if style and style.startswith("glyphs="):
        # A digit strip: one readable character a cell, on a transparent ground.
        img.paste((0, 0, 0, 0), (0, 0, w, h))
        chars = style[len("glyphs="):]
        cell = w / len(chars)
        gsize = max(8, int(min(h * 0.8, cell * 1.3)))
        font = ImageFont.truetype(FONT, gsize) if os.path.exists(FONT) else ImageFont.load_default()
        for i, ch in enumerate(chars):
            cw = d.textlength(ch, font=font)
            d.text((i * cell + (cell - cw) / 2, (h - gsize) / 2), ch, fill=(250, 240, 120, 255), font=font,
                   stroke_width=1, stroke_fill=(30, 30, 30, 255))
        img.save(path, "PNG")
        return
    d.rectangle([0, 0, w - 1, h - 1], outline=(40, 40, 40, 255), width=max(1, min(w, h) // 40))
    label = os.path.splitext(os.path.basename(name))[0]
    size = max(8, min(h // 3, 28))
    font = ImageFont.truetype(FONT, size) if os.path.exists(FONT) else ImageFont.load_default()
    while size > 8 and d.textlength(label, font=font) > w - 4:
        size -= 1
        font = ImageFont.truetype(FONT, size) if os.path.exists(FONT) else font
        if not os.path.exists(FONT):
            break
    tw = d.textlength(label, font=font)
    d.text(((w - tw) / 2, (h - size) / 2), label, fill=(20, 20, 20, 255), font=font)
    if name.lower().endswith((".jpg", ".jpeg")):
        img.convert("RGB").save(path, "JPEG", quality=85)
    else:
        img.save(path, "PNG")


def silent_mp3(path, frames=10):
    # MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono; empty side information is silence.
    header = bytes([0xFF, 0xFB, 0x90, 0xC0])
    with open(path, "wb") as f:
        for _ in range(frames):
            f.write(header + bytes(417 - 4))


def silent_wav(path, seconds=0.1, rate=8000):
    n = int(seconds * rate)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + n * 2) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", n * 2) + bytes(n * 2))


def text_table(path, keys):
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write('<plist version="1.0">\n<dict>\n')
        for k in sorted(keys):
            f.write("    <key>%s</key>\n    <string>%s</string>\n" % (escape(k), escape(words(k))))
        f.write("</dict>\n</plist>\n")


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description="Placeholder resources for the headless phone.")
    ap.add_argument("--src", default=os.path.join(here, "src"))
    ap.add_argument("--out", default=os.path.join(here, "build", "resources"))
    args = ap.parse_args()
    found = scan(args.src)
    KNOWN_SIZES.update(found["sizes"])
    KNOWN_SIZES.update(read_size_hints(os.path.join(here, "tools", "placeholder-sizes.txt")))
    dirs = {k: os.path.join(args.out, k) for k in ("clearPic", "clearPicEn", "clearPicAr", "clearAnimate",
                                                    "clearMusic")}
    for d in dirs.values():
        os.makedirs(d, exist_ok=True)

    def picture_dir(name):
        if "_en." in name:
            return dirs["clearPicEn"]
        if "_ar." in name:
            return dirs["clearPicAr"]
        return dirs["clearPic"]

    pictures = set(found["pictures"])
    # Pictures whose names the code builds at run time are listed in the size table.
    hints = read_size_hints(os.path.join(here, "tools", "placeholder-sizes.txt"))
    pictures.update(n for hint in hints if hint.endswith((".png", ".jpg")) for n in expand(hint))
    found["localized"].update(hint for hint in hints if re.fullmatch(r'[A-Za-z0-9_]+', hint))
    for base in found["localized"]:
        pictures.update(base + suffix + ".png" for suffix in REGIONS.values())
    for name in sorted(pictures):
        path = os.path.join(picture_dir(name), name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        picture(path, name)
    for name in sorted(found["sounds"]):
        path = os.path.join(dirs["clearMusic"], name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if name.endswith(".mp3"):
            silent_mp3(path)
        elif name.endswith(".wav"):
            silent_wav(path)
        else:
            print("no silent form for %s; left out" % name, file=sys.stderr)
    movements = sorted(found["movements"]) or ["play"]
    for name in sorted(found["animations"]):
        # Two labelled pictures per movement, so a screen shows which one plays and how far.
        moves = []
        for m in movements:
            frames = ["%s_%s_%d.png" % (name, m, k) for k in (1, 2)]
            for f in frames:
                picture(os.path.join(dirs["clearAnimate"], f), f)
            moves.append({"name": m, "frames": 30, "loop": False, "blend": 0, "pictures": frames})
        aw, ah = KNOWN_SIZES.get(name, (200, 240))
        KNOWN_SIZES.setdefault(name + ".png", (aw, ah))
        # A region's file ("X_en") holds the animation under its plain name too.
        names = [name] + [name[:-3] for suffix in REGIONS.values() if name.endswith(suffix)]
        doc = {"frameRate": 60, "armatures": [{
            "name": n, "width": aw, "height": ah, "picture": name + ".png", "movements": moves} for n in names]}
        with open(os.path.join(dirs["clearAnimate"], name + ".ExportJson"), "w") as f:
            json.dump(doc, f, indent=1)
        picture(os.path.join(dirs["clearAnimate"], name + ".png"), name + ".png")
    for region in REGIONS:
        text_table(os.path.join(dirs["clearPic"], "string%s.plist" % region), found["keys"])
    print("placeholder resources in %s: %d pictures, %d animations, %d sounds, %d text keys" % (
        args.out, len(pictures), len(found["animations"]), len(found["sounds"]), len(found["keys"])))


if __name__ == "__main__":
    main()
