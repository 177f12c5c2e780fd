#!/usr/bin/python3
# Decodes a PNG with Pillow and prints what the converter tests compare, one item a line.
import sys
from PIL import Image

if sys.argv[1] == "--compare":
    # Each NAME.gif in the folder against NAME.png, both decoded by Pillow as RGBA.
    import glob, os
    for gif in sorted(glob.glob(os.path.join(sys.argv[2], "*.gif"))):
        png = gif[:-4] + ".png"
        with Image.open(gif) as a, Image.open(png) as b:
            same = a.size == b.size and list(a.convert("RGBA").getdata()) == list(b.convert("RGBA").getdata())
        print(os.path.basename(gif), "same" if same else "differ")
    sys.exit(0)

path = sys.argv[1]
with Image.open(path) as im:
    im.verify()
with Image.open(path) as im:
    im.load()
    print("mode", im.mode)
    print("size", im.size[0], im.size[1])
    print("pixels", " ".join(str(v) for v in im.getdata()))
    if im.mode == "P":
        pal = im.getpalette() or []
        print("palette", " ".join(str(v) for v in pal))
    t = im.info.get("transparency")
    if t is not None:
        if isinstance(t, bytes):
            print("transparency", " ".join(str(v) for v in t))
        else:
            print("transparency", t)
    for key, value in getattr(im, "text", {}).items():
        print("text", key, value.encode("latin-1").hex())
