#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: small valid files and broken variants of them.

Run from anywhere: python3 tests/fuzz/make_corpus.py. JPEG seeds need ImageMagick's convert.
"""
import pathlib
import struct
import subprocess
import tempfile

HERE = pathlib.Path(__file__).resolve().parent / "corpus"


def write(target, name, data):
    folder = HERE / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def descriptions():
    lines = ["Sala &principale", "Vista sul l\xe0go && giardino", "", "Caff\xe8 \u20ac 10"]
    text = "\r\n".join(lines).encode("cp1252")
    write("descriptions", "crlf.dat", text + b"\r\n")
    write("descriptions", "lf.dat", text.replace(b"\r\n", b"\n"))
    write("descriptions", "cr.dat", text.replace(b"\r\n", b"\r"))
    write("descriptions", "mixed-breaks.dat", b"A\r\r\nB\n\rC\r\n\n\rD\r")
    write("descriptions", "nul-inside.dat", b"Prima\r\nSec\x00onda\r\nTerza\r\n")
    write("descriptions", "empty.dat", b"")
    write("descriptions", "binary.dat", bytes(range(256)) * 2)
    write("descriptions", "fifty-lines.dat",
          b"".join(b"Immagine %d\r\n" % n for n in range(185, 235)))


def bitmap_file(width, height, bits, pixels, palette=b"", compression=0, masks=b"",
                header_size=40, declared_size=None, gap=0):
    if header_size == 12:
        info = struct.pack("<IHHHH", 12, width, height & 0xFFFF, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression,
                           len(pixels), 2835, 2835, len(palette) // 4, 0)[:header_size]
        if header_size == 64:
            info += bytes(24)
        info += masks + bytes(header_size - 40 - len(masks)) if 40 < header_size < 64 or header_size > 64 else masks
    offset = 14 + len(info) + len(palette) + gap
    size = declared_size if declared_size is not None else offset + len(pixels)
    return (b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + info + palette + b"\x55" * gap
            + pixels)


def bitmaps():
    # 2 x 2 pictures: red, green over blue, white, rows bottom-up and padded to 4 bytes.
    rgb24 = b"\xff\x00\x00\xff\xff\xff\x00\x00" + b"\x00\x00\xff\x00\xff\x00\x00\x00"
    write("bitmap", "rgb24.bmp", bitmap_file(2, 2, 24, rgb24))
    write("bitmap", "rgb24-top-down.bmp", bitmap_file(2, -2, 24, rgb24))
    write("bitmap", "core-header.bmp", bitmap_file(2, 2, 24, rgb24, header_size=12))
    palette = b"\x00\x00\xff\x00" + b"\x00\xff\x00\x00" + b"\xff\x00\x00\x00" + b"\xff\xff\xff\x00"
    write("bitmap", "pal8.bmp", bitmap_file(2, 2, 8, b"\x02\x03\x00\x00\x00\x01\x00\x00", palette))
    write("bitmap", "pal4.bmp", bitmap_file(2, 2, 4, b"\x23\x00\x00\x00\x01\x00\x00\x00", palette))
    write("bitmap", "pal1.bmp", bitmap_file(2, 2, 1, b"\x40\x00\x00\x00\x80\x00\x00\x00",
                                            palette[:8]))
    rle8 = b"\x01\x02\x01\x03\x00\x00\x01\x00\x01\x01\x00\x01"
    write("bitmap", "rle8.bmp", bitmap_file(2, 2, 8, rle8, palette, compression=1))
    rle4 = b"\x02\x23\x00\x00\x02\x01\x00\x01"
    write("bitmap", "rle4.bmp", bitmap_file(2, 2, 4, rle4, palette, compression=2))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    rgb565 = b"\x1f\x00\xff\xff\x00\xf8\xe0\x07"
    write("bitmap", "bitfields16.bmp", bitmap_file(2, 2, 16, rgb565, masks + b"", 3))
    rgb32 = b"\xff\x00\x00\x00\xff\xff\xff\x00\x00\x00\xff\x00\x00\xff\x00\x00"
    write("bitmap", "rgb32-v4-header.bmp", bitmap_file(2, 2, 32, rgb32, header_size=108))
    write("bitmap", "rgb32-v5-alpha.bmp", bitmap_file(2, 2, 32, b"\x00\x00\xff\x80" * 4, 
                                                        masks=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000), header_size=124))
    write("bitmap", "rgb555.bmp", bitmap_file(2, 2, 16, b"\xff\x7f\x00\x7c\x10\x42\x1f\x00"))
    write("bitmap", "bitfields16-alpha-v4.bmp",
          bitmap_file(2, 2, 16, b"\xff\x7f\x00\xfc\xe0\x03\x1f\x80", compression=3,
                      masks=struct.pack("<IIII", 0x7C00, 0x03E0, 0x1F, 0x8000), header_size=108))
    write("bitmap", "bitfields16-4444-52.bmp",
          bitmap_file(2, 2, 16, b"\xff\xff\x88\x08\xf0\xf0\x0f\x00", compression=3,
                      masks=struct.pack("<III", 0x0F00, 0xF0, 0xF), header_size=52))
    write("bitmap", "bitfields32-101010.bmp",
          bitmap_file(2, 2, 32, struct.pack("<IIII", 0x3FFFFFFF, 0x20080200, 0xFFC00, 0x3FF),
                      compression=3, masks=struct.pack("<IIII", 0x3FF00000, 0xFFC00, 0x3FF,
                                                       0xC0000000), header_size=108))
    write("bitmap", "bitfields32-111110.bmp",
          bitmap_file(2, 2, 32, struct.pack("<IIII", 0xFFFFFFFF, 0x80100200, 0x1FFC00, 0x3FF),
                      compression=3, masks=struct.pack("<III", 0xFFE00000, 0x1FFC00, 0x3FF)))
    write("bitmap", "alphabitfields32.bmp",
          bitmap_file(2, 2, 32, struct.pack("<IIII", 0xFF0000, 0xFF00FF00, 0xFF, 0xFFFFFFFF),
                      compression=6, masks=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF,
                                                       0xFF000000)))
    write("bitmap", "pal2.bmp", bitmap_file(3, 2, 2, b"\xe4\x00\x00\x00\x1b\x00\x00\x00",
                                            palette))
    write("bitmap", "pal8-past-palette.bmp", bitmap_file(2, 2, 8, b"\x00\x01\x00\x00\x02\xff\x00\x00",
                                                         palette[:8]))
    write("bitmap", "pal8-offset-gap.bmp", bitmap_file(2, 2, 8, b"\x02\x03\x00\x00\x00\x01\x00\x00",
                                                       palette, gap=9))
    core_palette = b"\x00\x00\xff\x00\xff\x00"
    core8 = struct.pack("<IHHHH", 12, 2, 2, 1, 8) + core_palette
    write("bitmap", "core-pal8-short.bmp",
          b"BM" + struct.pack("<IHHI", 14 + len(core8) + 8, 0, 0, 14 + len(core8)) + core8
          + b"\x00\x01\x00\x00\x01\x00\x00\x00")
    write("bitmap", "os2-pal8.bmp", bitmap_file(2, 2, 8, b"\x02\x03\x00\x00\x00\x01\x00\x00",
                                                palette, header_size=64))
    write("bitmap", "os2-short-rgb24.bmp", bitmap_file(2, 2, 24, rgb24, header_size=16))
    rle8_escapes = bytes([2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 1, 1, 4, 0, 0, 3, 3, 0, 1])
    write("bitmap", "rle8-escapes.bmp", bitmap_file(5, 4, 8, rle8_escapes, palette, compression=1))
    write("bitmap", "rle8-top-down.bmp", bitmap_file(2, -2, 8, rle8, palette, compression=1))
    rle4_escapes = bytes([5, 0x12, 0, 0, 0, 5, 0x34, 0x12, 0x30, 0, 0, 0, 0, 2, 2, 0, 2, 0x41,
                          0, 1])
    write("bitmap", "rle4-escapes.bmp", bitmap_file(5, 3, 4, rle4_escapes, palette, compression=2))
    write("bitmap", "truncated.bmp", bitmap_file(2, 2, 24, rgb24)[:-5])
    write("bitmap", "absurd-size.bmp", bitmap_file(2000000, 2000000, 24, rgb24))
    write("bitmap", "zero-width.bmp", bitmap_file(0, 2, 24, rgb24))
    write("bitmap", "bad-offset.bmp", bitmap_file(2, 2, 24, rgb24)[:10] + b"\xff\xff\xff\x7f"
          + bitmap_file(2, 2, 24, rgb24)[14:])
    write("bitmap", "not-bitmap.bmp", b"GIF89a" + bytes(40))
    write("bitmap", "short.bmp", b"BM\x10\x00")
    write("bitmap", "empty.bmp", b"")


def jpegs():
    with tempfile.TemporaryDirectory() as scratch:
        def convert(name, *options, size="16x16", source="gradient:red-blue"):
            out = pathlib.Path(scratch) / name
            subprocess.run(["convert", "-size", size, source, *options, "-strip", str(out)],
                           check=True)
            data = out.read_bytes()
            write("jpeg", name, data)
            return data

        colour = convert("colour.jpg", "-quality", "75")
        convert("grey.jpg", "-colorspace", "Gray")
        convert("progressive.jpg", "-interlace", "JPEG", size="24x16")
        convert("cmyk.jpg", "-colorspace", "CMYK")
        convert("no-subsampling.jpg", "-sampling-factor", "1x1", size="8x24")
        write("jpeg", "truncated.jpg", colour[: len(colour) * 2 // 3])
        write("jpeg", "leading-garbage.jpg", b"\x00junk before the picture" + colour)
        # The frame header declares 65500 x 65500 over the same 16 x 16 data.
        sof = colour.index(b"\xff\xc0")
        write("jpeg", "giant-declared.jpg",
              colour[: sof + 5] + struct.pack(">HH", 65500, 65500) + colour[sof + 9:])
        write("jpeg", "no-start-marker.jpg", colour[2:])
        write("jpeg", "header-only.jpg", colour[: colour.index(b"\xff\xda")])


descriptions()
bitmaps()
jpegs()
