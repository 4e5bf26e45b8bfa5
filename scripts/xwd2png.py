#!/usr/bin/env python3
"""Turns an X window dump of a true-colour screen (as Xvfb's -fbdir keeps it) into a PNG file.
   xwd2png.py screen.xwd screen.png"""
import struct
import sys
import zlib


def shift_of(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s, mask


def main(src, dst):
    data = open(src, 'rb').read()
    if len(data) < 100:
        raise SystemExit('not a window dump')
    order = '>' if struct.unpack('>I', data[4:8])[0] == 7 else '<'
    h = struct.unpack(order + '25I', data[:100])
    (header_size, _version, _fmt, _depth, width, height, _xoff, byte_order, _unit, _bit_order, _pad,
     bpp, bytes_per_line, _cls, rmask, gmask, bmask, _bits, _entries, ncolors) = h[:20]
    if bpp not in (24, 32) or width <= 0 or height <= 0 or width * height > 64 * 1024 * 1024:
        raise SystemExit('unsupported dump')
    start = header_size + ncolors * 12
    if len(data) < start + bytes_per_line * height:
        raise SystemExit('dump too short')
    step = bpp // 8
    pix = '<' if byte_order == 0 else '>'
    shifts = [shift_of(m) for m in (rmask, gmask, bmask)]
    rows = bytearray()
    for y in range(height):
        line = data[start + y * bytes_per_line: start + (y + 1) * bytes_per_line]
        rows.append(0)
        for x in range(width):
            b = line[x * step: x * step + step]
            v = int.from_bytes(b, 'little' if pix == '<' else 'big')
            for s, m in shifts:
                c = (v >> s) & m
                rows.append(c * 255 // m if m else 0)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(rows), 6)) + chunk(b'IEND', b'')
    open(dst, 'wb').write(png)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
