#!/usr/bin/env python3
"""Writes the letter-pair model of Russian that recognises short texts.

usage: scripts/russian_letter_pairs.py [CATALOG_FOLDER] > platform/host/russian_letter_pairs_table.inc

Counts the pairs of letters in the Russian words of the gettext catalogs
(*.mo) in CATALOG_FOLDER (/usr/share/locale/ru/LC_MESSAGES unless given:
every Debian system has a few megabytes of Russian there), the beginning and
the end of a word counting as a letter of their own, and writes for each pair
its cost: 4 * -ln P(second | first), with half a pair added to every count,
as a C++ table of 34 rows of 34. The table is checked in; run this again only
to change the model.
"""

import glob
import math
import os
import re
import struct
import sys

ALPHABET = " абвгдеёжзийклмнопрстуфхцчшщъыьэюя"  # " ": the edge of a word
SCALE = 4
WORD = re.compile("[а-яё]+")


def catalog_strings(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 28:
        return
    order = "<" if struct.unpack("<I", data[:4])[0] == 0x950412DE else ">"
    count, _, translations = struct.unpack(order + "III", data[8:20])
    for i in range(count):
        length, offset = struct.unpack(order + "II", data[translations + 8 * i:translations + 8 * i + 8])
        try:
            yield data[offset:offset + length].decode("utf-8")
        except UnicodeDecodeError:
            pass


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/locale/ru/LC_MESSAGES"
    size = len(ALPHABET)
    counts = [[0] * size for _ in range(size)]
    paths = sorted(glob.glob(os.path.join(folder, "*.mo")))
    if not paths:
        sys.exit(f"no catalogs in {folder}")
    pairs = 0
    for path in paths:
        for text in catalog_strings(path):
            for word in WORD.findall(text.lower()):
                word = " " + word + " "
                for a, b in zip(word, word[1:]):
                    counts[ALPHABET.index(a)][ALPHABET.index(b)] += 1
                    pairs += 1
    print(f"// Made by scripts/russian_letter_pairs.py from {len(paths)} catalogs, {pairs} pairs.")
    print("// Rows: the first letter, columns: the second; the edge of a word, а..я with ё after е.")
    for row in counts:
        total = sum(row) + 0.5 * size
        costs = [round(-SCALE * math.log((c + 0.5) / total)) for c in row]
        print("{" + ", ".join(str(c) for c in costs) + "},")


if __name__ == "__main__":
    main()
