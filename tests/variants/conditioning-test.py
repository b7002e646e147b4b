#!/usr/bin/env python3
"""The variants twoport-readings draws, checked by an independent hand:
from each variant's readings without C0 (rounded to hundredths, as the
sheet gives them) the coefficients are derived here, in Python's complex
arithmetic, with the sign of each input impedance taken from the element
values, and compared with the exact ones of the elements. No variant of
the 1,000 of two seeds may stray more than 2 %, and the sheet's own
worst_percent must say the same.

Usage: conditioning-test.py TWOPORT-READINGS
"""
import cmath
import csv
import io
import math
import subprocess
import sys

OMEGA = 314.0
LIMIT = 2.0
SEEDS = (7, 2024)
COUNT = 1000


def exact(r1, l1, r2, c1):
    z1 = complex(r1, OMEGA * l1)
    z2 = complex(0, -1 / (OMEGA * c1 * 1e-6))
    z3 = complex(r2, 0)
    return (1 + z1 / z3, z1 + z2 + z1 * z2 / z3, 1 / z3, 1 + z2 / z3)


def impedance(u1, i1, p, sign):
    z = u1 / i1
    cos_phi = max(-1.0, min(1.0, p / (u1 * i1)))
    phi = math.acos(cos_phi)
    return complex(z * cos_phi, sign * z * math.sin(phi))


def measured(row, signs):
    def test(name, sign):
        return impedance(float(row[name + "_U1"]), float(row[name + "_I1"]), float(row[name + "_P"]), sign)

    z1xx = test("1хх", signs[0])
    z2xx = test("2хх", signs[2])
    z2kz = test("2кз", signs[3])
    a = cmath.sqrt(z1xx / (z2xx - z2kz))
    if a.real < 0:
        a = -a
    b = a * z2kz
    c = a / z1xx
    d = c * z2xx
    return (a, b, c, d), (z1xx / z2xx, test("1кз", signs[1]) / z2kz)


def main():
    tool = sys.argv[1]
    failures = 0
    for seed in SEEDS:
        out = subprocess.run([tool, "--variants", str(COUNT), "--seed", str(seed), "--format", "csv"],
                             check=True, capture_output=True, text=True, env={"LC_ALL": "C"}).stdout
        rows = list(csv.DictReader(io.StringIO(out)))
        assert len(rows) == COUNT, len(rows)
        worst_of_seed = worst_check = worst_t = 0.0
        for row in rows:
            r1, l1, r2, c1 = (float(row[k]) for k in ("R1", "L1", "R", "C1"))
            k = exact(r1, l1, r2, c1)
            # The input impedances' true signs: Z1хх = A/C, Z1кз = B/D, Z2хх = D/C, Z2кз = B/A.
            inputs = (k[0] / k[2], k[1] / k[3], k[3] / k[2], k[1] / k[0])
            signs = [1 if z.imag > 0 else -1 for z in inputs]
            m, (ratio_xx, ratio_kz) = measured(row, signs)
            # Shown, not judged: the fourth impedance's check and the T-equivalent's R1.
            worst_check = max(worst_check, abs(ratio_xx - ratio_kz) / abs(ratio_kz) * 100)
            worst_t = max(worst_t, abs(((m[0] - 1) / m[2]).real - r1) / r1 * 100)
            worst = max(abs(m[i] - k[i]) / abs(k[i]) * 100 for i in range(4))
            worst_of_seed = max(worst_of_seed, worst)
            if worst > LIMIT:
                print(f"seed {seed} variant {row['n']} ({r1:g}, {l1:g}, {r2:g}, {c1:g}): "
                      f"coefficients {worst:.2f} % from the exact")
                failures += 1
            # The sheet's figure: 4 digits of the same deviation.
            sheet = float(row["worst_percent"])
            if abs(sheet - worst) > 0.01 + 1e-3 * worst:
                print(f"seed {seed} variant {row['n']}: the sheet says {sheet} %, here {worst:.4f} %")
                failures += 1
        print(f"seed {seed}: {COUNT} variants, the worst {worst_of_seed:.3f} %; "
              f"Z1хх/Z2хх against Z1кз/Z2кз up to {worst_check:.2f} %, the T-equivalent's R1 up to {worst_t:.1f} %")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
