#!/usr/bin/env python3
"""Writes small tracker modules, byte by byte, into the folder given.

  square.it / .s3m / .xm   one looped square-wave note, plays normally;
  tempo0.it / tempo0.s3m   the same with a song tempo of 0: the module reader takes it as
                           it is, and the player divides by the tempo at the first tick, an
                           integer division by zero that raises SIGFPE;
  the oversized twins      the same square, its sample's header (length and loop) claiming
                           far more data than the file holds:
    huge.it / .s3m / .xm     4 GiB (length 0xFFFFFFFF);
    large.it / .s3m / .xm    512 MiB: within reach of an allocator, so a reader that trusts
                             the header allocates and writes all of it;
    large-packed.it          512 MiB once unpacked, from the IT-compressed flag;
    packed-stereo.it         a 64-value sample flagged both compressed and stereo;
    packed-cap.it            a 9 MiB file whose zero bytes, read as compressed blocks of no
                             data, unpack to 280 MiB of 16-bit silence: as much as 31 times
                             the file, within the factor a compressed sample may take, but
                             more than all the samples of a module may take together;
  loop-cut.it / .s3m       the square, its header claiming 4,096 values and its loop ending
                           after the 64 the file holds: the reader keeps a looped sample only
                           to its loop's end (ScreamTracker saves no more), so it plays.
The modules fuzz target's corpus holds the square, tempo-0 and oversized files too (not the
9 MiB one), under names that say what they claim, beside another tempo-0 S3M that fuzzing
found and an 8-channel Startrekker module ("FLT8").
"""
import struct
import sys
from pathlib import Path

SQUARE = bytes([0x60] * 32 + [0xA0] * 32)  # one period, 8-bit unsigned
SQUARE_SIGNED = bytes((b - 128) & 0xFF for b in SQUARE)
HUGE = 0xFFFFFFFF
LARGE = 512 << 20


def impulse_tracker(tempo, claim=None, flags=0, padding=0, loop_end=None):
    """An IT module in sample mode: one sample, one pattern whose first row plays it.

    claim: the sample's length and loop end, in values, in place of the square's; flags:
    more sample flags (0x02 16-bit, 0x04 stereo, 0x08 compressed); padding: zero bytes
    after the pattern, where the sample data are then said to start; loop_end: the loop's
    end, in place of the claimed length."""
    orders = bytes([0, 255])
    header_end = 0xC0 + len(orders) + 4 + 4  # orders, one sample offset, one pattern offset
    sample_at = header_end
    data_at = sample_at + 0x50
    pattern_at = data_at + len(SQUARE_SIGNED)

    header = bytearray(0xC0)
    header[0:4] = b"IMPM"
    header[4:4 + 6] = b"square"
    struct.pack_into("<HHHHHHHHH", header, 0x1E,
                     16,            # row highlight
                     len(orders),   # orders
                     0,             # instruments
                     1,             # samples
                     1,             # patterns
                     0x0214,        # made with tracker version
                     0x0214,        # compatible with version
                     1,             # flags: stereo, samples (no instruments)
                     0)             # special
    header[0x30:0x36] = bytes([128, 48, 6, tempo, 128, 0])  # volumes, speed, tempo, separation
    header[0x40:0x80] = bytes([32] * 64)   # every channel centred
    header[0x80:0xC0] = bytes([64] * 64)   # at full volume

    sample = bytearray(0x50)
    sample[0:4] = b"IMPS"
    sample[0x11] = 64                      # global volume
    sample[0x12] = 0x01 | 0x10 | flags     # sample present, looped
    sample[0x13] = 64                      # volume
    sample[0x2E] = 0x01                    # signed samples
    sample[0x2F] = 32                      # default pan
    length = claim if claim is not None else len(SQUARE_SIGNED)
    rows = bytes([0x81, 0x03, 60, 1, 0]) + bytes(63)  # C-5, sample 1 on row 0; 63 empty rows
    pattern = struct.pack("<HH4x", len(rows), 64) + rows
    if padding:
        data_at = pattern_at + len(pattern)
    end = loop_end if loop_end is not None else length
    struct.pack_into("<IIIIIII", sample, 0x30, length, 0, end, 8363, 0, 0, data_at)

    module = header + orders + struct.pack("<I", sample_at) + struct.pack("<I", pattern_at)
    module += sample + SQUARE_SIGNED + pattern + bytes(padding)
    return bytes(module)


def scream_tracker(tempo, claim=None, loop_end=None):
    """An S3M module: one sample, one pattern whose first row plays it; claim as for IT."""
    orders = bytes([0, 255])
    sample_at, data_at, pattern_at = 0x70, 0xC0, 0x100  # paragraph-aligned

    header = bytearray(0x60)
    header[0:6] = b"square"
    header[0x1C] = 0x1A
    header[0x1D] = 16                      # type: S3M module
    struct.pack_into("<HHHHHH", header, 0x20,
                     len(orders), 1, 1,    # orders, samples, patterns
                     0,                    # flags
                     0x1320,               # made with tracker version
                     2)                    # samples are unsigned
    header[0x2C:0x30] = b"SCRM"
    header[0x30:0x36] = bytes([64, 6, tempo, 0xB0, 0, 0])  # volume, speed, tempo, stereo
    header[0x40:0x60] = bytes([0, 8] + [255] * 30)          # left 1, right 1, rest unused

    sample = bytearray(0x50)
    sample[0] = 1                          # a PCM sample
    sample[0x0D] = 0                       # where its data lies, in paragraphs
    struct.pack_into("<H", sample, 0x0E, data_at // 16)
    length = claim if claim is not None else len(SQUARE)
    end = loop_end if loop_end is not None else length
    struct.pack_into("<III", sample, 0x10, length, 0, end)
    sample[0x1C] = 64                      # volume
    sample[0x1F] = 1                       # looped
    struct.pack_into("<I", sample, 0x20, 8363)
    sample[0x30:0x36] = b"square"
    sample[0x4C:0x50] = b"SCRS"

    rows = bytes([0x20 | 0, 0x40, 1, 0]) + bytes(63)  # C-4, sample 1 in channel 0, row 0
    pattern = struct.pack("<H", len(rows) + 2) + rows

    module = bytearray(header + orders + struct.pack("<HH", sample_at // 16, pattern_at // 16))
    module += bytes(sample_at - len(module)) + sample
    module += bytes(data_at - len(module)) + SQUARE
    module += bytes(pattern_at - len(module)) + pattern
    return bytes(module)


def fasttracker():
    """An XM module: one instrument of one sample, one pattern whose first row plays it."""
    return extended_module(len(SQUARE))


def extended_module(claim):
    """claim: the sample's length and loop length, in bytes."""
    header = bytearray(0x150)
    header[0:17] = b"Extended Module: "
    header[17:17 + 6] = b"square"
    header[37] = 0x1A
    header[38:38 + 8] = b"make_mod"
    struct.pack_into("<HIHHHHHHHH", header, 58,
                     0x0104,                # format version
                     0x114,                 # header size, from here
                     1, 0,                  # orders, restart at
                     2, 1, 1,               # channels, patterns, instruments
                     1,                     # linear frequencies
                     6, 125)                # speed, tempo
    header[0x50] = 0                       # order 0 plays pattern 0

    rows = bytes([0x83, 49, 1, 0x80])      # C-4, instrument 1 in channel 0; channel 1 empty
    rows += bytes([0x80, 0x80]) * 63       # 63 empty rows
    pattern = struct.pack("<IBHH", 9, 0, 64, len(rows)) + rows

    instrument = bytearray(263)
    struct.pack_into("<I", instrument, 0, len(instrument))
    instrument[4:4 + 6] = b"square"
    struct.pack_into("<HI", instrument, 27, 1, 40)  # one sample, its header's size
    # The note map (every note plays sample 0) and envelopes stay zero: no envelope.

    sample = bytearray(40)
    struct.pack_into("<III", sample, 0, claim, 0, claim)
    sample[12] = 64                        # volume
    sample[14] = 0x01                      # 8-bit, looped forwards
    sample[15] = 128                       # centred
    sample[18:18 + 6] = b"square"

    deltas, last = bytearray(), 0
    for value in SQUARE_SIGNED:
        deltas.append((value - last) & 0xFF)
        last = value
    return bytes(header + pattern + instrument + sample + deltas)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_modules.py FOLDER")
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    files = {
        "square.it": impulse_tracker(125),
        "tempo0.it": impulse_tracker(0),
        "square.s3m": scream_tracker(125),
        "tempo0.s3m": scream_tracker(0),
        "square.xm": fasttracker(),
        "huge.it": impulse_tracker(125, HUGE),
        "huge.s3m": scream_tracker(125, HUGE),
        "huge.xm": extended_module(HUGE),
        "large.it": impulse_tracker(125, LARGE),
        "large.s3m": scream_tracker(125, LARGE),
        "large.xm": extended_module(LARGE),
        "large-packed.it": impulse_tracker(125, LARGE, flags=0x08),
        "packed-stereo.it": impulse_tracker(125, len(SQUARE), flags=0x08 | 0x04),
        "packed-cap.it": impulse_tracker(125, 140 << 20, flags=0x08 | 0x02, padding=9 << 20),
        "loop-cut.it": impulse_tracker(125, 4096, loop_end=len(SQUARE)),
        "loop-cut.s3m": scream_tracker(125, 4096, loop_end=len(SQUARE)),
    }
    for name, data in files.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
