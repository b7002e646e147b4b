#!/usr/bin/env python3
"""Whether two `twoport-readings --phasors --format csv` outputs hold the same
numbers: every cell the same text, but a phasor part (a column ending in .re
or .im) may be written with more digits where long double is wider; it must
then round to the 80-bit value's 21 digits as written on x86.
Usage: same-phasors.py X86.csv OTHER.csv (status 1 and the first difference)."""
import csv
import sys
from decimal import Decimal, Context, ROUND_HALF_EVEN


def rounded(text):
    if text in ("", "nan", "inf", "-inf"):
        return text
    return Context(prec=21, rounding=ROUND_HALF_EVEN).plus(Decimal(text))


def main(x86_path, other_path):
    with open(x86_path, newline="", encoding="utf-8") as a, open(other_path, newline="", encoding="utf-8") as b:
        x86, other = list(csv.reader(a)), list(csv.reader(b))
    if len(x86) != len(other) or not x86:
        print(f"{len(x86)} lines against {len(other)}", file=sys.stderr)
        return 1
    header = x86[0]
    for number, (left, right) in enumerate(zip(x86, other), 1):
        if len(left) != len(right):
            print(f"line {number}: {len(left)} cells against {len(right)}", file=sys.stderr)
            return 1
        for name, p, q in zip(header, left, right):
            phasor = number > 1 and name.endswith((".re", ".im"))
            if p != q and not (phasor and rounded(p) == rounded(q)):
                print(f"line {number}, {name}: {p} against {q}", file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
