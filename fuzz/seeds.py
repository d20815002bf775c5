#!/usr/bin/env python3
# Writes the generated seed files of fuzz/corpus/ (packed tables, deep and huge inputs);
# the hand-written seeds sit beside them. Run from anywhere; rewrites the same bytes.
import gzip
import os
import struct
import zlib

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

    # Tables the size of the inflation cap made in the target: 16 MiB of rows, of tabs.
    put("text_table", "repeat_16mib_rows", b"R\x03\x04\xf0\xef" + b"a\tb\n")
    put("text_table", "repeat_16mib_tabs", b"R\x03\x04\xf0\xef" + b"\t")

    # Pictures of formats the game does not decode, a few bytes each declaring 16000 x 16000
    # (or nothing sensible); the BMP, GIF and ICO ones are found files beside these.
    big = b"16000"
    put("picture", "pic_svg_16000x16000.svg",
        b'<svg xmlns="http://www.w3.org/2000/svg" width="' + big + b'" height="' + big + b'"/>')
    put("picture", "pic_ppm_16000x16000.ppm", b"P6 " + big + b" " + big + b" 255\n")
    put("picture", "pic_pbm_16000x16000.pbm", b"P4 " + big + b" " + big + b"\n")
    put("picture", "pic_xpm_16000x16000.xpm",
        b'/* XPM */\nstatic char*x[]={"' + big + b" " + big + b' 1 1","a c #000","a"};\n')
    # PCX: 8 bits, one plane, a window from x 1 to x 0, so 0 pixels wide.
    pcx = struct.pack("<BBBBHHHHHH", 10, 5, 1, 8, 1, 0, 0, 0, 72, 72) + bytes(48) + \
        struct.pack("<BBHHHH", 0, 1, 0, 1, 0, 0) + bytes(54)
    put("picture", "pic_pcx_width0.pcx", pcx)
    # PNG headers: a valid 2 x 1 picture, then 0 pixels wide and 16000 x 16000.
    def png(w, h, idat):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(idat)) + chunk(b"IEND", b"")
    put("picture", "png_2x1.png", png(2, 1, b"\0\xff\0\0\xff\0\0\xff\x80"))
    put("picture", "png_width0.png", png(0, 1, b"\0"))
    put("picture", "png_16000x16000.png", png(16000, 16000, b"\0"))
    # A JPEG whose frame declares 16000 x 16000 after a comment segment.
    put("picture", "jpeg_16000x16000.jpg", b"\xff\xd8\xff\xfe\x00\x04hi\xff\xc0\x00\x11\x08" +
        struct.pack(">HH", 16000, 16000) + b"\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01\xff\xd9")

    # Preference operations: a kind byte (int, float, text, delete), a key, a value.
    put("prefs_round_trip", "typical", b"\x00\x04Gold" + struct.pack("<i", 120) + b"\x01\x06Volume" +
        struct.pack("<f", 0.75) + b"\x02\x04Name\x05Ro\xc3\xa9s" + b"\x03\x04Gold")
    put("prefs_round_trip", "broken_utf8_keys", b"\x00\x04Gol\xff" + struct.pack("<i", 1) + b"\x00\x04Gol\xfe" +
        struct.pack("<i", 2) + b"\x02\x04Name\x02\xc3\x28")
    put("prefs_round_trip", "nan_and_infinities", b"\x01\x01a" + struct.pack("<f", float("nan")) + b"\x01\x01b" +
        struct.pack("<f", float("inf")) + b"\x01\x01c" + struct.pack("<f", float("-inf")) + b"\x01\x01d" +
        struct.pack("<f", -0.0))

    # Replies as large as the HTTP client keeps (4 MiB): a catalogue of many games, an ad
    # configuration with a long text and many members, a score table of many rows.
    cap = 4 << 20
    game = ('{"id":"g%d","status":"1","title_zh":"a","title_en":"b","desc_zh":"c","desc_en":"d",'
            '"apple_id":"1","icon":"http://127.0.0.1:7878/moregame/icons/g.png"}')
    games, n = [], 0
    while n < cap - 400:
        games.append(game % len(games))
        n += len(games[-1]) + 1
    put("more_game_catalogue", "four_mib.json", "[" + ",".join(games) + "]")
    filler = ",".join('"k%d":%d' % (i, i) for i in range(200_000))
    ad = '{"code":0,"data":{"showAdBar":85,"showInterstitial":101,"noAdCount":3,' + filler + ',"note":"'
    put("ad_config", "four_mib", ad + "x" * (cap - len(ad) - 4) + '"}}')
    rows, n = [], 6
    while n < cap - 64:
        rows.append("P%d#%d" % (len(rows), 10_000_000 - len(rows)))
        n += len(rows[-1]) + 1
    put("score_table", "four_mib", "true01" + "\n".join(rows))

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
