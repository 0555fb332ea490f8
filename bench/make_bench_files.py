#!/usr/bin/env python3
"""Writes the file pairs of the comparison benchmarks into a directory.

  make_bench_files.py DIR [--lines N] [--only sed,same]

DIR/sed_old.txt, sed_new.txt   N lines (default 1,000,000) of about 80 bytes; 1% of
                               the lines changed, inserted or deleted in the new file
DIR/same_old.txt, same_new.txt N identical lines
DIR/pos_old.txt, pos_new.txt   N/5 lines; 10% of them differ in a few characters
DIR/bin_old.dat, bin_new.dat   100 MB (N * 100 bytes) of 100-byte records; 1% of the
                               records changed in a few bytes
DIR/wide_old.txt, wide_new.txt N/1000 lines (at least 10) of 10,000 bytes; every new line
                               differs from its old line in 5% of its characters
DIR/sed20_old.txt, sed20_new.txt
                               N lines of about 80 bytes; 20% of the lines changed,
                               inserted or deleted in the new file
DIR/apart_old.txt, apart_new.txt
                               N/5 lines each that share no line
DIR/apart_full_old.txt, apart_full_new.txt
                               N lines each that share no line

--only writes just the pairs named (sed, same), for the figures of large files.
The content is fixed by a seed, so every run writes the same bytes.
"""
import argparse
import os
import random

WORDS = ("alpha beta gamma delta epsilon zeta theta kappa lambda sigma omega "
         "record field value total amount customer order item price date").split()


def line(rng, number):
    text = "%08d " % number
    while len(text) < 76:
        text += rng.choice(WORDS) + " "
    return text[:79]


def wide_line(rng, number, size=10_000):
    parts = ["%08d " % number]
    length = len(parts[0])
    while length < size:
        parts.append(rng.choice(WORDS) + " ")
        length += len(parts[-1])
    return "".join(parts)[:size]


def changed(rng, text, count):
    chars = list(text)
    for _ in range(count):
        chars[rng.randrange(9, len(chars))] = rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    return "".join(chars)


def edited(rng, lines, percent):
    """The new file of `lines` with `percent`% of them changed, followed by an
    inserted line, or deleted (a third each)."""
    n = len(lines)
    out = []
    for i, text in enumerate(lines):
        r = rng.random() / percent
        if r < 0.0034:
            out.append(changed(rng, text, 3))
        elif r < 0.0067:
            out.append(text)
            out.append(line(rng, n + i))
        elif r < 0.01:
            continue
        else:
            out.append(text)
    return out


def write_lines(path, lines):
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines))
        out.write("\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    only = set(filter(None, args.only.split(",")))
    os.makedirs(args.dir, exist_ok=True)
    rng = random.Random(20261222)
    n = args.lines

    old = [line(rng, i) for i in range(n)]
    new = edited(rng, old, 1)
    if not only or "sed" in only:
        write_lines(os.path.join(args.dir, "sed_old.txt"), old)
        write_lines(os.path.join(args.dir, "sed_new.txt"), new)
    if not only or "same" in only:
        write_lines(os.path.join(args.dir, "same_old.txt"), old)
        write_lines(os.path.join(args.dir, "same_new.txt"), old)
    if only:
        return

    pos_old = old[: n // 5]
    pos_new = [changed(rng, t, 3) if rng.random() < 0.10 else t for t in pos_old]
    write_lines(os.path.join(args.dir, "pos_old.txt"), pos_old)
    write_lines(os.path.join(args.dir, "pos_new.txt"), pos_new)

    blob = bytearray(rng.randbytes(n * 100))
    with open(os.path.join(args.dir, "bin_old.dat"), "wb") as out:
        out.write(blob)
    for record in range(n):
        if rng.random() < 0.01:
            for _ in range(3):
                blob[record * 100 + rng.randrange(100)] = rng.randrange(256)
    with open(os.path.join(args.dir, "bin_new.dat"), "wb") as out:
        out.write(blob)

    wide_old = [wide_line(rng, i) for i in range(max(n // 1000, 10))]
    wide_new = [changed(rng, t, len(t) // 20) for t in wide_old]
    write_lines(os.path.join(args.dir, "wide_old.txt"), wide_old)
    write_lines(os.path.join(args.dir, "wide_new.txt"), wide_new)

    # Files that differ a lot, from a seed of their own so that the files
    # above keep their bytes.
    rng = random.Random(20261224)
    write_lines(os.path.join(args.dir, "sed20_old.txt"), old)
    write_lines(os.path.join(args.dir, "sed20_new.txt"), edited(rng, old, 20))
    apart_old = old[: n // 5]
    apart_new = [line(rng, 2 * n + i) for i in range(n // 5)]
    write_lines(os.path.join(args.dir, "apart_old.txt"), apart_old)
    write_lines(os.path.join(args.dir, "apart_new.txt"), apart_new)
    write_lines(os.path.join(args.dir, "apart_full_old.txt"), old)
    write_lines(os.path.join(args.dir, "apart_full_new.txt"),
                apart_new + [line(rng, 3 * n + i) for i in range(n - n // 5)])


if __name__ == "__main__":
    main()
