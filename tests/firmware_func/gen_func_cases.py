#!/usr/bin/env python3
"""Writes the case table of the function tests: arguments (edge cases and generated ones across
each function's domain) and the exact results, computed with `bc -l` to 60+ digits (exact
integer arithmetic in Python for factorials, permutations and combinations).

Usage: [FUNC_CASES_SCALE=n] [FUNC_CASES_SEED=s] gen_func_cases.py OUTPUT.inc
Each row: {"Routine", unit, "x", "y", {"want1", "want2", "want3"}}; a want of "E" means a Math
ERROR, "" no such result. Results below 1e-99 are "0"; 1e100 or more is "E".
"""
import os
import random
import subprocess
import sys
from decimal import Decimal, getcontext, ROUND_HALF_UP
from fractions import Fraction
from math import comb, factorial, perm

getcontext().prec = 120
rng = random.Random(int(os.environ.get("FUNC_CASES_SEED", "20261217")))
# FUNC_CASES_SCALE=n multiplies the generated arguments (for a deeper run by hand).
SCALE = int(os.environ.get("FUNC_CASES_SCALE", "1"))
UNITS = (0, 1, 2)
rows = []       # (routine, unit, x, y, [bc expressions or literal results])


def num15(mant_digits=15, lo=-99, hi=99, neg=False):
    m = rng.randrange(10 ** (mant_digits - 1), 10 ** mant_digits)
    e = rng.randint(lo, hi)
    s = f"{m}e{e - mant_digits + 1}"
    v = Decimal(s)
    return ("-" if neg else "") + canon(v)


def canon(v):
    """Shortest exact text of a decimal, e.g. 1.5e-30."""
    v = Decimal(v).normalize()
    if v == 0:
        return "0"
    s = f"{v:e}"
    mant, exp = s.split("e")
    e = int(exp)
    if -6 <= e <= 15 and len(mant.replace("-", "").replace(".", "")) + max(0, -e) <= 30:
        return format(v, "f")
    return mant + "e" + str(e)


def in_range(lo, hi, digits=15, neg_too=False):
    """A random number in [lo, hi) with the given significant digits."""
    lo, hi = Fraction(Decimal(lo)), Fraction(Decimal(hi))
    v = lo + (hi - lo) * Fraction(rng.random())
    if v == 0:
        return "0"
    d = Decimal(v.numerator) / Decimal(v.denominator)
    q = Decimal(1).scaleb(d.adjusted() - digits + 1)
    d = d.quantize(q, rounding=ROUND_HALF_UP)
    if neg_too and rng.random() < 0.5:
        d = -d
    return canon(d)


def log_range(elo, ehi, neg_too=False, digits=15):
    m = rng.randrange(10 ** (digits - 1), 10 ** digits)
    e = rng.randint(elo, ehi)
    v = Decimal(m).scaleb(e - digits + 1)
    if neg_too and rng.random() < 0.5:
        v = -v
    return canon(v)


def plain(s):
    """Decimal text bc can read."""
    return format(Decimal(s), "f")


def add(routine, x, expr, unit=0, y=""):
    rows.append((routine, unit, x, y, expr if isinstance(expr, list) else [expr]))


UNIT_TO_RAD = {0: "(pi/180)", 1: "1", 2: "(pi/200)"}
RAD_TO_UNIT = {0: "(180/pi)", 1: "1", 2: "(200/pi)"}
QUARTER = {0: Decimal(90), 1: None, 2: Decimal(100)}
LIMIT = {0: Decimal("9e9"), 1: Decimal("5e7") * Decimal("3.14159265358979323846264338327950288"),
         2: Decimal("1e10")}


def D(s):
    return Decimal(s)


# ---- roots -------------------------------------------------------------------------------
for x in ["0", "1", "4", "2", "0.25", "1e-99", "9.99999999999999e99", "1e10", "1e11", "3",
          "99", "0.01", "123456789012345", "1.00000000000001", "0.999999999999999"]:
    add("FuncSqrt", x, f"sqrt({plain(x)})")
for x in ["-1", "-1e-99"]:
    add("FuncSqrt", x, "E")
for _ in range(60 * SCALE):
    x = log_range(-99, 99)
    add("FuncSqrt", x, f"sqrt({plain(x)})")

for x in ["0", "27", "-27", "8", "-1e-99", "1e99", "2", "1e-98", "1000", "0.001", "-0.125",
          "9.99999999999999e99", "64"]:
    ax = plain(x.lstrip("-"))
    sign = "-" if x.startswith("-") else ""
    add("FuncCbrt", x, "0" if D(x) == 0 else f"{sign}e(l({ax})/3)")
for _ in range(60 * SCALE):
    x = log_range(-99, 99, neg_too=True)
    add("FuncCbrt", x, f"{'-' if x.startswith('-') else ''}e(l({plain(x.lstrip('-'))})/3)")

# ---- exponentials and logarithms -----------------------------------------------------------
for x in ["0", "1", "-1", "230.258509299404", "1e-20", "-1e-20", "2.30258509299405", "100",
          "-100", "0.5", "-0.05", "0.0999999999999999", "2.4", "-2.3", "50.5", "-227.9"]:
    add("FuncExp", x, f"e({plain(x)})")
for x in ["230.26", "1e5", "1e99"]:
    add("FuncExp", x, "E")
for x in ["-231", "-1e5", "-1e99"]:
    add("FuncExp", x, "0")
for _ in range(70 * SCALE):
    x = in_range(-227, 230, neg_too=False) if rng.random() < 0.6 else log_range(-30, 1, True)
    add("FuncExp", x, f"e({plain(x)})")

for x in ["0", "1", "2", "-5", "99", "99.999999999999", "-99", "0.5", "1e-15", "-0.3",
          "0.301029995663981", "-98.5", "12.3456789"]:
    add("FuncTenPow", x, f"e({plain(x)}*l(10))")
for x in ["100", "1e10"]:
    add("FuncTenPow", x, "E")
for x in ["-100.5", "-1e10"]:
    add("FuncTenPow", x, "0")
for _ in range(60 * SCALE):
    x = in_range(-99, 99.99)
    add("FuncTenPow", x, f"e({plain(x)}*l(10))")

ln_edges = ["1", "2", "10", "0.5", "1e-99", "9.99999999999999e99", "1.00000000000001",
            "0.999999999999999", "1.05", "0.95", "0.9", "1.1", "1.0999", "0.90001", "3.16227766",
            "9.99", "0.1", "1.00001", "0.99999"]
for x in ln_edges:
    add("FuncLn", x, f"l({plain(x)})")
    add("FuncLog", x, f"l({plain(x)})/l(10)")
for x in ["0", "-1", "-1e-50"]:
    add("FuncLn", x, "E")
    add("FuncLog", x, "E")
for x in ["100", "1e-50", "1000", "1e99", "0.001"]:
    add("FuncLog", x, f"l({plain(x)})/l(10)")
for _ in range(60 * SCALE):
    x = log_range(-99, 99) if rng.random() < 0.7 else in_range(0.8, 1.2)
    add("FuncLn", x, f"l({plain(x)})")
for _ in range(40 * SCALE):
    x = log_range(-99, 99) if rng.random() < 0.7 else in_range(0.8, 1.2)
    add("FuncLog", x, f"l({plain(x)})/l(10)")

for b, x in [("2", "8"), ("10", "1000"), ("0.5", "8"), ("3", "1e-50"), ("1.5", "1.5"),
             ("7", "0.999999")]:
    add("FuncLogB", b, f"l({plain(x)})/l({plain(b)})", y=x)
for b, x in [("1", "5"), ("0", "5"), ("2", "0"), ("-2", "4"), ("2", "-4")]:
    add("FuncLogB", b, "E", y=x)
for _ in range(30 * SCALE):
    b, x = log_range(-20, 20), log_range(-99, 99)
    if D(b) != 1:
        add("FuncLogB", b, f"l({plain(x)})/l({plain(b)})", y=x)

# ---- powers and roots of two arguments -----------------------------------------------------
for x, y in [("2", "10"), ("-2", "3"), ("0", "2"), ("2", "-2"), ("10", "99"), ("2", "0.5"),
             ("1.0000001", "1e9"), ("-1.5", "-7"), ("3", "0"), ("-3", "4"), ("0.5", "1000"),
             ("7", "99"), ("1.1", "-99"), ("-2", "101"), ("9.99999999999999e99", "1"),
             ("123.456", "2.5"), ("1e-50", "-1.9"), ("1e-49", "-2"), ("10", "-99"), ("0.1", "32"),
             ("1000", "-32"), ("-0.5", "-32"), ("1.0001", "10000"), ("0.999999", "1e8"),
             ("1.00000000000001", "1e14"), ("2", "-33"), ("-3", "33"), ("7.5", "-31")]:
    xv, yv = D(x), D(y)
    if xv == 0:
        expr = "0"
    elif yv == int(yv) and abs(yv) <= 200:
        expr = f"({plain(x)})^({int(yv)})"
    else:
        expr = f"e({plain(y)}*l({plain(x)}))"
    add("FuncPow", x, expr, y=y)
for x, y in [("-2", "0.5"), ("0", "0"), ("0", "-1"), ("10", "100"), ("-8", "0.333333333333333"),
             ("2", "400"), ("1e-50", "-2"), ("1e-4", "-25"), ("0.1", "-100")]:
    add("FuncPow", x, "E", y=y)
for _ in range(40 * SCALE):
    x = log_range(-5, 5)
    lx = abs(float(D(x).ln())) or 1.0
    y = in_range(-200 / lx, 200 / lx, digits=rng.choice([1, 2, 6, 15]))
    add("FuncPow", x, f"e({plain(y)}*l({plain(x)}))", y=y)
for _ in range(25 * SCALE):
    x = log_range(-3, 3, neg_too=True)
    y = str(rng.randint(-40, 40))
    add("FuncPow", x, f"({plain(x)})^({y})" if D(x) != 0 else "0", y=y)

for n, y in [("2", "9"), ("3", "-27"), ("3", "8"), ("4", "16"), ("5", "-32"), ("-2", "4"),
             ("0.5", "3"), ("7", "0"), ("2.5", "100")]:
    ay = plain(y.lstrip("-"))
    sign = "-" if y.startswith("-") else ""
    add("FuncRoot", n, "0" if D(y) == 0 else f"{sign}e(l({ay})/({plain(n)}))", y=y)
for n, y in [("0", "5"), ("2", "-4"), ("4", "-16"), ("2.5", "-3"), ("-3", "0"), ("1e-50", "2"),
             ("-1e-50", "0.5")]:
    add("FuncRoot", n, "E", y=y)
for n, y in [("1e-50", "0.5"), ("-1e-50", "2")]:
    add("FuncRoot", n, "0", y=y)
for _ in range(30 * SCALE):
    n = str(rng.randint(2, 30)) if rng.random() < 0.6 else in_range(0.5, 20, digits=6)
    y = log_range(-99, 99)
    add("FuncRoot", n, f"e(l({plain(y)})/({plain(n)}))", y=y)

# ---- trigonometry --------------------------------------------------------------------------
def trig_expr(fn, x, unit):
    t = f"({plain(x)})*{UNIT_TO_RAD[unit]}"
    return {"FuncSin": f"s({t})", "FuncCos": f"c({t})", "FuncTan": f"s({t})/c({t})"}[fn]


trig_edges = {
    0: ["0", "30", "45", "60", "90", "180", "270", "360", "-90", "1e-10", "8.99999999999999e9",
        "123456789.123", "-720.5", "44.9999999999999", "135", "1e-99"],
    1: ["0", "3.14159265358979", "1.5707963267949", "1e-10", "1.5e8", "-0.785398163397448",
        "6.28318530717959", "100", "-1e5", "0.5", "1e-99"],
    2: ["0", "50", "100", "200", "300", "-400", "1e-10", "9.99999999999999e9", "33.3333333"],
}
for unit in UNITS:
    for fn in ["FuncSin", "FuncCos", "FuncTan"]:
        for x in trig_edges[unit]:
            xv = D(x)
            q = QUARTER[unit]
            if fn in ("FuncSin", "FuncTan") and q is not None and xv % (2 * q) == 0:
                want = "0"
            elif fn == "FuncCos" and q is not None and (xv - q) % (2 * q) == 0:
                want = "0"
            elif fn == "FuncTan" and q is not None and (xv - q) % (2 * q) == 0:
                want = "E"
            else:
                want = trig_expr(fn, x, unit)
            add(fn, x, want, unit)
        add(fn, canon(LIMIT[unit] * D("1.0000001")), "E", unit)
        for _ in range(25 * SCALE):
            r = rng.random()
            if r < 0.5:
                x = in_range(-4 * (QUARTER[unit] or D("1.5707963267948966")),
                             4 * (QUARTER[unit] or D("1.5707963267948966")))
            elif r < 0.8:
                x = log_range(-12, 0, neg_too=True)
            else:
                x = in_range(-LIMIT[unit] / 10, LIMIT[unit] / 10)
            add(fn, x, trig_expr(fn, x, unit), unit)

for unit in UNITS:
    conv = RAD_TO_UNIT[unit]
    inv_edges = ["1", "-1", "0", "0.5", "-0.5", "0.999999999999999", "-0.999999999999999",
                 "1e-10", "0.707106781186548", "1e-99"]
    for x in inv_edges:
        xv = plain(x)
        if abs(D(x)) == 1:
            asin_e = f"{'-' if D(x) < 0 else ''}(pi/2)*{conv}"
        else:
            asin_e = f"a({xv}/sqrt(1-({xv})^2))*{conv}"
        if D(x) == 1:
            acos_e = "0"
        elif D(x) == -1:
            acos_e = f"pi*{conv}"
        else:
            acos_e = f"(pi/2-a({xv}/sqrt(1-({xv})^2)))*{conv}"
        add("FuncAsin", x, asin_e, unit)
        add("FuncAcos", x, acos_e, unit)
    for x in ["1.0000001", "-2", "1e10"]:
        add("FuncAsin", x, "E", unit)
        add("FuncAcos", x, "E", unit)
    for x in ["0", "1", "-1", "1e50", "-1e99", "0.05", "0.15", "1e-99", "3", "-0.25"]:
        add("FuncAtan", x, f"a({plain(x)})*{conv}", unit)
    for _ in range(20 * SCALE):
        x = in_range(-1, 1) if rng.random() < 0.7 else log_range(-15, -1, True)
        xv = plain(x)
        add("FuncAsin", x, f"a({xv}/sqrt(1-({xv})^2))*{conv}", unit)
        add("FuncAcos", x, f"(pi/2-a({xv}/sqrt(1-({xv})^2)))*{conv}", unit)
        y = log_range(-20, 20, True)
        add("FuncAtan", y, f"a({plain(y)})*{conv}", unit)

# unit = the result's unit + 10 * x's unit (R4, R5)
for src in UNITS:
    for dst in UNITS:
        for x in ["90", "1", "-45.5", "1e-50", "123456.789", "3.14159265358979", "0", "200"]:
            if src == dst:
                expr = f"({plain(x)})*1"
            elif dst == 1:
                expr = f"({plain(x)})*{UNIT_TO_RAD[src]}"
            elif src == 1:
                expr = f"({plain(x)})*{RAD_TO_UNIT[dst]}"
            elif dst == 2:
                expr = f"({plain(x)})*10/9"
            else:
                expr = f"({plain(x)})*9/10"
            add("FuncAngleConvert", x, expr if D(x) != 0 else "0", dst + 10 * src)

# ---- hyperbolic ------------------------------------------------------------------------------
def hyp(fn, x):
    xv = plain(x)
    ax = plain(x.lstrip("-"))
    sg = "-" if x.startswith("-") else ""
    return {
        "FuncSinh": f"(e({xv})-e(-({xv})))/2",
        "FuncCosh": f"(e({xv})+e(-({xv})))/2",
        "FuncTanh": f"(e(2*({xv}))-1)/(e(2*({xv}))+1)",
        "FuncAsinh": f"{sg}l({ax}+sqrt(({ax})^2+1))",
        "FuncAcosh": f"l({xv}+sqrt(({xv})^2-1))",
        "FuncAtanh": f"l((1+({xv}))/(1-({xv})))/2",
    }[fn]


for x in ["0", "1e-10", "0.5", "1", "-1", "20", "25", "230", "-230", "19.99", "0.999", "-1e-99",
          "231"]:
    for fn in ["FuncSinh", "FuncCosh", "FuncTanh"]:
        add(fn, x, hyp(fn, x))
for fn in ["FuncSinh", "FuncCosh"]:
    add(fn, "231.5", "E")
    add(fn, "-1000", "E")
add("FuncTanh", "1000", "1")
add("FuncTanh", "-1e99", "-1")
for _ in range(40 * SCALE):
    x = in_range(-229, 229) if rng.random() < 0.5 else log_range(-12, 1, True)
    for fn in ["FuncSinh", "FuncCosh", "FuncTanh"]:
        add(fn, x, hyp(fn, x))

for x in ["0", "1e-10", "-0.5", "1", "1e20", "1e99", "-1e99", "0.09", "-0.1", "12345"]:
    add("FuncAsinh", x, hyp("FuncAsinh", x))
for x in ["1", "1.0000000001", "2", "1e50", "1.005", "1e99", "1.1"]:
    add("FuncAcosh", x, hyp("FuncAcosh", x))
for x in ["0.5", "0.999999999999999", "-5"]:
    add("FuncAcosh", x, "E")
for x in ["0", "0.5", "-0.5", "0.999999999999999", "1e-10", "-0.05", "0.3"]:
    add("FuncAtanh", x, hyp("FuncAtanh", x))
for x in ["1", "-1", "2"]:
    add("FuncAtanh", x, "E")
for _ in range(40 * SCALE):
    x = log_range(-15, 99, True)
    add("FuncAsinh", x, hyp("FuncAsinh", x))
    x = in_range(1, 2) if rng.random() < 0.5 else log_range(0, 99)
    add("FuncAcosh", x, hyp("FuncAcosh", x))
    x = in_range(-1, 1) if rng.random() < 0.7 else log_range(-15, -1, True)
    add("FuncAtanh", x, hyp("FuncAtanh", x))

# ---- factorial, permutations, combinations -------------------------------------------------
for n in [0, 1, 2, 5, 10, 17, 18, 25, 40, 68, 69]:
    add("FuncFact", str(n), str(factorial(n)))
for x in ["70", "-1", "2.5", "1e10"]:
    add("FuncFact", x, "E")


def big(v):
    return str(v) if v < 10 ** 100 else "E"


for n, r in [(10, 3), (5, 0), (0, 0), (69, 69), (9999999999, 1), (100, 50), (50, 25), (20, 10),
             (70, 2), (1000, 30), (60, 30), (10, 10), (300, 150)]:
    add("FuncNPr", str(n), big(perm(n, r)), y=str(r))
    add("FuncNCr", str(n), big(comb(n, r)), y=str(r))
for n, r in [("3", "5"), ("-1", "0"), ("1e10", "1"), ("2.5", "1"), ("5", "-1"), ("5", "1.5"),
             ("1000", "500")]:
    add("FuncNPr", n, "E", y=r)
    add("FuncNCr", n, "E", y=r)

# ---- polar and rectangular -----------------------------------------------------------------
for unit in UNITS:
    conv = RAD_TO_UNIT[unit]
    for x, y in [("1", "1"), ("-1", "0"), ("0", "2"), ("0", "-2"), ("3", "4"), ("-3", "-4"),
                 ("1e50", "1e50"), ("1e-50", "3e-50"), ("-5", "1e-20"), ("2", "-1e60"),
                 ("1e-99", "1e99"), ("-1e-99", "-1e99"), ("-3", "5"), ("-3", "-5"), ("3", "-5"),
                 ("-1", "1"), ("9.99999999999999e99", "-1e-99")]:
        xv, yv = plain(x), plain(y)
        r = f"sqrt(({xv})^2+({yv})^2)"
        if D(x) > 0:
            th = f"a(({yv})/({xv}))*{conv}"
        elif D(x) < 0:
            th = f"(a(({yv})/({xv}))+{'' if D(y) >= 0 else '-'}pi)*{conv}"
        else:
            th = f"{'' if D(y) > 0 else '-'}(pi/2)*{conv}"
        add("FuncPol", x, [r, th], unit, y=y)
    add("FuncPol", "0", ["0", "0"], unit, y="0")
    for r, t in [("1", "0"), ("2", "30"), ("1", "90"), ("5", "-135.5"), ("1e50", "1"),
                 ("-2", "180"), ("3", "1e-10")]:
        tt = f"({plain(t)})*{UNIT_TO_RAD[unit]}"
        add("FuncRec", r, [f"({plain(r)})*c({tt})", f"({plain(r)})*s({tt})"], unit, y=t)

# ---- degrees, minutes, seconds -------------------------------------------------------------
for x in ["0", "1.5", "-2.25", "12.3456", "1.01666666666667", "359.999999999999", "0.000277777777777778"]:
    v = D(x)
    a = abs(v)
    d = int(a)
    m = int((a - d) * 60)
    s = ((a - d) * 60 - m) * 60
    s = s.quantize(Decimal("1e-10"), rounding=ROUND_HALF_UP)
    if s >= 60:
        s -= 60
        m += 1
    if m >= 60:
        m -= 60
        d += 1
    sg = -1 if v < 0 else 1
    add("FuncToDms", x, [str(sg * d), str(sg * m), canon(sg * s)])

rows_dms = [("1", "30", "0"), ("-2", "15", "0"), ("12", "34", "56.78"), ("0", "0", "1"),
            ("359", "59", "59.9999")]

# ---- run bc ------------------------------------------------------------------------------------
exprs = []
for row in rows:
    for w in row[4]:
        if w not in ("E", "") and not w.lstrip("-").isdigit() and w != "0":
            exprs.append(w)
uniq = sorted(set(exprs))
script = "scale=125\npi=4*a(1)\n" + "\n".join(uniq) + "\n"
out = subprocess.run(["bc", "-l"], input=script, capture_output=True, text=True, check=True).stdout
vals = out.replace("\\\n", "").split()
assert len(vals) == len(uniq), (len(vals), len(uniq))
value = dict(zip(uniq, vals))


def final(w):
    if w in ("E", ""):
        return w
    v = D(value[w]) if w in value else D(w)
    if abs(v) >= D("1e100"):
        return "E"
    if abs(v) < D("1e-99"):
        return "0"
    # 40 significant digits are plenty for a 15-digit result
    return canon(v.quantize(Decimal(1).scaleb(v.adjusted() - 39), rounding=ROUND_HALF_UP))


with open(sys.argv[1], "w") as f:
    f.write("// Generated by gen_func_cases.py: arguments and exact results.\n")
    for routine, unit, x, y, want in rows:
        ws = [final(w) for w in want] + [""] * (3 - len(want))
        f.write('{"%s", %d, "%s", "%s", {"%s", "%s", "%s"}},\n' % (routine, unit, x, y, *ws))
    for d, m, s in rows_dms:
        v = abs(D(d)) + abs(D(m)) / 60 + abs(D(s)) / 3600
        neg = any(t.startswith("-") for t in (d, m, s))
        f.write('{"FuncFromDms", 0, "%s", "%s|%s", {"%s", "", ""}},\n' % (d, m, s, ("-" if neg else "") + str(v)))
