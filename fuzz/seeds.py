#!/usr/bin/env python3
# Writes the generated seed files of fuzz/corpus/ (packed tables, deep and huge inputs);
# the hand-written seeds sit beside them. Run from anywhere; rewrites the same bytes.
import gzip
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def xor_word(b, at, k):
    widened = struct.pack(">i", k)
    for i in range(4):
        b[at + i] ^= widened[i]


def pack_table(text, k0, k1, level=9):
    """A table file: k0, k1, then the gzip stream with its first and last words scrambled."""
    gz = bytearray(gzip.compress(text, compresslevel=level, mtime=0))
    xor_word(gz, 0, k0)
    xor_word(gz, len(gz) - 4, k1)
    return struct.pack("bb", k0, k1) + bytes(gz)


def main():
    # Valid tables of three scripts, and the row parser's own input ('T', k0, k1, text).
    for code, k0, k1 in (("en", 5, -123), ("ar", -7, 33), ("zh", 0, 0)):
        with open(os.path.join(ROOT, "assets", "loc_src", "loc_%s.tsv" % code), "rb") as f:
            text = f.read()
        put("text_table", "loc_%s.xtxt" % code, pack_table(text, k0, k1))
        put("text_table", "rows_%s.tsv" % code, b"T\x05\x85" + text)
    # A 1 MB file that inflates to 1 GiB, and one of 20 million empty lines.
    put("text_table", "inflates_to_1gib.xtxt", pack_table(bytes(1 << 30), 3, 4))
    put("text_table", "twenty_million_bad_lines.xtxt", pack_table(b"id\tval\n" + b"\n" * 20_000_000, 3, 4))

    # Preferences nested far deeper than the game ever writes.
    for depth in (10_000, 100_000):
        put("prefs", "nested_%d.json" % depth, '{"Gold":' + "[" * depth + "]" * depth + "}")
    # Either side of the deepest document the store keeps (64 levels, the object included).
    for depth in (64, 65):
        put("prefs", "depth_%d.json" % depth, '{"Gold":' + "[" * (depth - 1) + "]" * (depth - 1) + "}")

    # Command lines: arguments separated by zero bytes.
    lines = {
        "typical": ["--headless", "--seed", "42", "--frames", "600", "--fixed-dt", "0.0166667",
                    "--data-dir", "/tmp/tw", "--language", "French", "--script", "run.txt"],
        "game_options": ["--autoplay", "--levels", "3", "--level-step", "5", "--bench", "--render",
                         "--fullscreen", "--help"],
        "window_default": ["--window", "1280x720"],
        "frames_1e30": ["--frames", "1e30"],
        "frames_inf": ["--frames", "inf"],
        "frames_nan": ["--frames", "nan"],
        "seed_nan": ["--seed", "nan"],
        "fixed_dt_nan": ["--fixed-dt", "nan"],
        "fixed_dt_tiny": ["--fixed-dt", "1e-50"],
        "missing_value": ["--script"],
        "unknown": ["--no-such-option", "x"],
    }
    for name, args in lines.items():
        put("command_line", name, "\0".join(args))


if __name__ == "__main__":
    main()
