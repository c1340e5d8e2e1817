#!/usr/bin/python3
"""Puts the page's fonts in OUT, each cut to what the game can show so the first visit stays
small: Debian's DejaVu Sans to the Latin scripts and common symbols, Noto Sans CJK SC to the
characters of the game's texts and levels plus the 3755 most common Chinese characters, which a
player's own level names mostly use.

usage: web-fonts.py SOURCE_DIR OUT
"""
import pathlib
import subprocess
import sys

DEJAVU = pathlib.Path("/usr/share/fonts/truetype/dejavu")
NOTO_CJK = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
# The collection's faces in order: JP, KR, SC, TC, HK.
SIMPLIFIED_INDEX = 2


def common_chinese():
    """Level 1 of GB 2312: rows 0xB0 to 0xD7, the last row ending at 0xF9."""
    chars = []
    for row in range(0xB0, 0xD8):
        for cell in range(0xA1, 0xFF if row < 0xD7 else 0xFA):
            chars.append(bytes([row, cell]).decode("gb2312"))
    return chars


def game_characters(source):
    files = [*source.glob("src/**/*.cpp"), *source.glob("src/**/*.h"),
             *source.glob("assets/**/*.json")]
    return {c for f in files for c in f.read_text(encoding="utf-8") if ord(c) > 0x7E}


# Latin with its accents, general punctuation, currency, arrows, maths, shapes and symbols.
LATIN_RANGES = [(0x20, 0x24F), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2190, 0x22FF),
                (0x25A0, 0x26FF)]


def subset(font, chars, output, *options):
    text = output.with_suffix(".txt")
    text.write_text("".join(sorted(chars)), encoding="utf-8")
    subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", str(font), *options,
                    f"--text-file={text}", "--layout-features=*", "--no-hinting",
                    f"--output-file={output}"], check=True)
    text.unlink()


def main():
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    game = game_characters(source)
    latin = {chr(c) for first, last in LATIN_RANGES for c in range(first, last + 1)} | game
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        subset(DEJAVU / name, latin, out / name)
    chinese = {chr(c) for c in range(0x20, 0x7F)} | set(common_chinese()) | game
    # CJK punctuation and full-width forms, which Chinese texts mix with the characters.
    chinese |= {chr(c) for c in [*range(0x3000, 0x3020), *range(0xFF01, 0xFF5F)]}
    subset(NOTO_CJK, chinese, out / "NotoSansSC-Subset.otf", f"--font-number={SIMPLIFIED_INDEX}",
           "--desubroutinize")


if __name__ == "__main__":
    main()
