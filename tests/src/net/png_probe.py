#!/usr/bin/python3
# Decodes a PNG with Pillow and prints what the converter tests compare, one item a line.
import sys
from PIL import Image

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
