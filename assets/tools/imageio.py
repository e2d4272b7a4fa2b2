"""Reading the PNG files rsvg-convert writes and writing the TGA, BMP and PNG files the game
and the previews use. Pixels travel as numpy arrays of shape (height, width, 4), RGBA, uint8,
the first row at the top."""
import struct
import zlib

import numpy as np

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data):
    pos = len(PNG_SIGNATURE)
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def _unfilter(raw, height, stride, bpp):
    rows = np.zeros((height, stride), dtype=np.uint8)
    prev = [0] * stride
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = raw[pos + 1:pos + 1 + stride]
        pos += 1 + stride
        if kind == 0:
            cur = list(line)
        elif kind == 1:
            arr = np.frombuffer(line, dtype=np.uint8).reshape(-1, bpp).astype(np.int64)
            cur = (np.cumsum(arr, axis=0) & 255).reshape(-1).tolist()
        elif kind == 2:
            cur = [(a + b) & 255 for a, b in zip(line, prev)]
        else:
            # Average and Paeth depend on the pixel to the left: walk byte by byte.
            cur = list(line)
            for x in range(stride):
                a = cur[x - bpp] if x >= bpp else 0
                b = prev[x]
                if kind == 3:
                    p = (a + b) >> 1
                else:
                    c = prev[x - bpp] if x >= bpp else 0
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                cur[x] = (cur[x] + p) & 255
        rows[y] = cur
        prev = cur
    return rows


def read_png(path):
    """An 8-bit RGBA or RGB, non-interlaced PNG (what rsvg-convert writes) as RGBA."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    idat = b""
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"{path}: unsupported PNG layout")
        elif kind == b"IDAT":
            idat += body
    channels = 4 if colour == 6 else 3
    rows = _unfilter(zlib.decompress(idat), height, width * channels, channels)
    pixels = rows.reshape(height, width, channels)
    if channels == 3:
        alpha = np.full((height, width, 1), 255, dtype=np.uint8)
        pixels = np.concatenate([pixels, alpha], axis=2)
    return pixels


def write_png(path, pixels):
    height, width, _ = pixels.shape
    raw = b"".join(b"\x00" + pixels[y].tobytes() for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(PNG_SIGNATURE)
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def _rle_row(row):
    """One row of 4-byte BGRA pixels as TGA run-length packets (runs never cross rows)."""
    out = bytearray()
    n = len(row)
    i = 0
    while i < n:
        run = 1
        while i + run < n and run < 128 and row[i + run] == row[i]:
            run += 1
        if run > 1:
            out.append(0x80 | (run - 1))
            out += row[i]
            i += run
            continue
        start = i
        i += 1
        while i < n and i - start < 128 and not (i + 1 < n and row[i + 1] == row[i]):
            i += 1
        out.append(i - start - 1)
        for p in row[start:i]:
            out += p
    return bytes(out)


def write_tga(path, pixels):
    """32-bit true colour with an 8-bit alpha channel, run-length encoded, first row at the top."""
    height, width, _ = pixels.shape
    bgra = pixels[:, :, [2, 1, 0, 3]]
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = bytearray()
    for y in range(height):
        line = bgra[y].tobytes()
        body += _rle_row([line[x * 4:x * 4 + 4] for x in range(width)])
    with open(path, "wb") as f:
        f.write(header)
        f.write(body)


def write_bmp(path, pixels):
    """24-bit Windows bitmap (BITMAPINFOHEADER), rows stored bottom-up, no compression."""
    height, width, _ = pixels.shape
    row_bytes = (width * 3 + 3) & ~3
    pad = b"\x00" * (row_bytes - width * 3)
    bgr = pixels[:, :, [2, 1, 0]]
    image = b"".join(bgr[y].tobytes() + pad for y in range(height - 1, -1, -1))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


def over(dst, src, x, y):
    """Alpha-blends src onto dst with src's top-left at (x, y), clipped to dst."""
    h, w, _ = src.shape
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, dst.shape[1]), min(y + h, dst.shape[0])
    if x0 >= x1 or y0 >= y1:
        return
    s = src[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.float32)
    d = dst[y0:y1, x0:x1].astype(np.float32)
    a = s[:, :, 3:4] / 255.0
    d[:, :, :3] = s[:, :, :3] * a + d[:, :, :3] * (1 - a)
    d[:, :, 3:4] = np.maximum(d[:, :, 3:4], s[:, :, 3:4])
    dst[y0:y1, x0:x1] = np.clip(d + 0.5, 0, 255).astype(np.uint8)


def read_tga(path):
    """Reads back the TGA files write_tga makes (and uncompressed 24/32-bit ones)."""
    with open(path, "rb") as f:
        data = f.read()
    idlen, _, kind = data[0], data[1], data[2]
    width, height, bpp, desc = struct.unpack("<HHBB", data[12:18])
    n = bpp // 8
    pos = 18 + idlen
    out = bytearray()
    total = width * height * n
    if kind == 2:
        out = data[pos:pos + total]
    else:
        while len(out) < total:
            head = data[pos]
            pos += 1
            count = (head & 0x7F) + 1
            if head & 0x80:
                out += data[pos:pos + n] * count
                pos += n
            else:
                out += data[pos:pos + n * count]
                pos += n * count
    px = np.frombuffer(bytes(out), dtype=np.uint8).reshape(height, width, n)
    if not desc & 0x20:
        px = px[::-1]
    rgba = np.full((height, width, 4), 255, dtype=np.uint8)
    rgba[:, :, 0], rgba[:, :, 1], rgba[:, :, 2] = px[:, :, 2], px[:, :, 1], px[:, :, 0]
    if n == 4:
        rgba[:, :, 3] = px[:, :, 3]
    return rgba


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack("<I", data[10:14])[0]
    width, height = struct.unpack("<ii", data[18:26])
    row_bytes = (width * 3 + 3) & ~3
    rgba = np.full((abs(height), width, 4), 255, dtype=np.uint8)
    for y in range(abs(height)):
        row = np.frombuffer(data, dtype=np.uint8, count=width * 3, offset=offset + y * row_bytes)
        row = row.reshape(width, 3)
        target = abs(height) - 1 - y if height > 0 else y
        rgba[target, :, 0], rgba[target, :, 1], rgba[target, :, 2] = row[:, 2], row[:, 1], row[:, 0]
    return rgba


def read_picture(path):
    return read_tga(path) if path.endswith(".tga") else read_bmp(path) if path.endswith(".bmp") else read_png(path)
