#!/usr/bin/env python3
"""Makes the five call-sign pools of the contest simulator: contest/call_pools.cpp.

The calls are made up from the prefix shapes real amateur stations use on each
continent (prefix, call-district digit, suffix letters), drawn from a generator with
a fixed seed so that the output is the same on every run. Run it from anywhere; it
writes contest/call_pools.cpp beside this folder (or the path given) and checks the
figures the program relies on before writing.

What the lists must hold, and why:
- calls_intl, 6000 entries, 4570 of them different: 865 calls stand more than once
  (up to 12 times) so that they are heard more often, as busy stations are. About a
  quarter are North American. Besides plain calls it holds the portable forms
  (/digit, /P, /M, /MM, /QRP, /A, call/area, area/call, area/call/P) in fixed numbers
  and with fixed lengths, since a "/" near the end keeps the tail from being
  randomised when a call is drawn.
- calls_5 and calls_6, 30 each: fifth and sixth call district; calls_6 is calls_5
  with the digits 5 and 6 swapped, in every place but one.
- calls_tx and calls_ca, 60 each, the "USA" pools: whether a call holds a "5" (or a
  "6") decides between an in-state county and a state in the county-state
  exchanges, so the number of such calls is fixed.

Usage: gen_call_pools.py [OUTPUT]
"""
import os
import random
import re
import sys
from collections import Counter

SEED = 20261216
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
ALL_DIGITS = "0123456789"

# ---------------------------------------------------------------------------
# Prefix shapes: (prefix, district digits, suffix lengths allowed).

# Two-letter US prefixes for the fifty states; the territories (Alaska, Hawaii,
# Puerto Rico, ...) have their own prefixes and are listed apart.
TERRITORIES = ("AH", "AL", "KH", "KL", "KP", "NH", "NL", "NP", "WH", "WL", "WP")


def us_two_letter_prefixes(suffix_length):
    # AA to AK are only handed out with one or two suffix letters.
    out = ["A" + c for c in "ABCDEFGHIJK"] if suffix_length < 3 else []
    for first in "KNW":
        out += [first + c for c in LETTERS]
    return [p for p in out if p not in TERRITORIES]


US_ONE = [(p, ALL_DIGITS, (2, 3)) for p in "KNW"]
US_TWO = ([(p, ALL_DIGITS, (1, 2)) for p in us_two_letter_prefixes(2) if p[0] == "A"] +
          [(p, ALL_DIGITS, (1, 2, 3)) for p in us_two_letter_prefixes(3)])

PREFIXES = {
    "NA": US_ONE * 12 + US_TWO + [
        ("VE", "1234567", (2, 3)), ("VE", "39", (2, 3)), ("VA", "1234567", (2, 3)),
        ("VY", "12", (2, 3)), ("VO", "12", (2, 3)), ("XE", "123", (1, 2, 3)),
        ("KP", "4", (2, 3)), ("KL", "7", (2, 3)), ("CO", "28", (2, 3)), ("CM", "2", (2, 3)),
        ("HI", "38", (2, 3)), ("TI", "25", (2, 3)), ("YN", "1", (2, 3)), ("HP", "1", (2, 3)),
        ("VP", "9", (2, 3)), ("6Y", "5", (2, 3)), ("8P", "6", (2, 3)), ("C6", "A", ()),
        ("TG", "9", (2, 3)), ("HR", "1", (2, 3)), ("FM", "5", (2, 3)),
    ],
    "EU": [
        ("G", "03", (3,)), ("G", "4", (2, 3)), ("M", "0156", (3,)), ("2E", "01", (3,)),
        ("GM", "034", (3,)), ("GW", "034", (3,)), ("GI", "04", (3,)), ("EI", "23456789", (2, 3)),
        ("F", "14568", (2, 3)), ("DL", "123456789", (1, 2, 3)), ("DK", "123456789", (2, 3)),
        ("DJ", "123456789", (2, 3)), ("DF", "123456789", (2, 3)), ("DG", "123456789", (3,)),
        ("DH", "123456789", (3,)), ("DO", "123456789", (3,)), ("ON", "45678", (2, 3)),
        ("PA", "0123", (2, 3)), ("PD", "0123456789", (2, 3)), ("OZ", "123456789", (2, 3)),
        ("SM", "01234567", (2, 3)), ("LA", "123456789", (2, 3)), ("OH", "123456789", (2, 3)),
        ("ES", "12345678", (2, 3)), ("YL", "2", (2, 3)), ("LY", "12345", (2, 3)),
        ("SP", "123456789", (2, 3)), ("SQ", "123456789", (2, 3)), ("OK", "12", (1, 2, 3)),
        ("OM", "2345678", (2, 3)), ("HA", "123456789", (2, 3)), ("HG", "123456789", (2, 3)),
        ("S5", "1789", (2, 3)), ("9A", "1234567", (2, 3)), ("YU", "1234567", (2, 3)),
        ("E7", "1234567", (2, 3)), ("LZ", "12345", (1, 2, 3)), ("YO", "23456789", (2, 3)),
        ("SV", "1259", (2, 3)), ("I", "0123458", (2, 3)), ("IK", "0123456789", (3,)),
        ("IZ", "0123456789", (3,)), ("IW", "123456789", (3,)), ("EA", "1234567", (1, 2, 3)),
        ("EC", "1234567", (2, 3)), ("CT", "1247", (2, 3)), ("HB", "9", (1, 2, 3)),
        ("OE", "123456789", (1, 2, 3)), ("UA", "123456", (2, 3)), ("RA", "123456", (2, 3)),
        ("RU", "13456", (2, 3)), ("RV", "13456", (2, 3)), ("RW", "13456", (2, 3)),
        ("RZ", "13456", (2, 3)), ("RK", "13456", (2, 3)), ("R", "1234567", (2, 3)),
        ("UR", "0123456789", (2, 3)), ("UT", "0123456789", (2, 3)), ("UX", "0123456789", (2, 3)),
        ("EW", "12345678", (2, 3)), ("TF", "3", (2, 3)), ("LX", "1", (2, 3)),
        ("9H", "1", (2, 3)), ("ER", "13", (2, 3)), ("4O", "3", (2, 3)), ("Z3", "5", (2,)),
    ],
    "AS": [
        ("JA", "0123456789", (1, 2, 3)), ("JH", "0123456789", (3,)), ("JR", "0123456789", (3,)),
        ("JE", "0123456789", (3,)), ("JF", "0123456789", (3,)), ("JG", "0123456789", (3,)),
        ("JI", "0123456789", (3,)), ("JJ", "0123456789", (3,)), ("JK", "0123456789", (3,)),
        ("JL", "0123456789", (3,)), ("JM", "0123456789", (3,)), ("JN", "0123456789", (3,)),
        ("JO", "0123456789", (3,)), ("7K", "1234", (3,)), ("7L", "1234", (3,)),
        ("7M", "1234", (3,)), ("7N", "1234", (3,)), ("BV", "2589", (2, 3)),
        ("BA", "1234567", (3,)), ("BD", "1234567", (3,)), ("BG", "1234567", (3,)),
        ("BH", "1234", (3,)), ("BY", "1234", (2, 3)), ("HL", "12345", (2, 3)),
        ("DS", "12345", (3,)), ("VU", "23", (2, 3)), ("9M", "268", (2, 3)), ("9V", "1", (2, 3)),
        ("HS", "0", (2, 3)), ("E2", "0", (2, 3)), ("A6", "1", (1, 2, 3)), ("A7", "1", (2, 3)),
        ("4X", "1456", (1, 2, 3)), ("4Z", "145", (2, 3)), ("UN", "1234567", (2, 3)),
        ("EX", "28", (2, 3)), ("DU", "1234679", (2, 3)), ("UA", "90", (2, 3)),
        ("RA", "90", (2, 3)), ("RW", "90", (2, 3)), ("RZ", "90", (2, 3)), ("TA", "1234", (2, 3)),
        ("AP", "2", (2, 3)), ("VR", "2", (2, 3)), ("4S", "7", (2, 3)), ("XW", "8", (2, 3)),
    ],
    "SA": [
        ("LU", "123456789", (1, 2, 3)), ("LW", "123456789", (2, 3)), ("PY", "12345678", (1, 2, 3)),
        ("PP", "15", (2, 3)), ("PU", "12345", (3,)), ("PT", "27", (2, 3)), ("CE", "12345678", (2, 3)),
        ("CA", "3", (2, 3)), ("CX", "123456789", (2, 3)), ("OA", "4", (2, 3)),
        ("HK", "13456", (2, 3)), ("YV", "1234567", (2, 3)), ("HC", "12", (2, 3)),
        ("ZP", "5", (2, 3)), ("CP", "1456", (2, 3)), ("PZ", "1", (2, 3)), ("9Y", "4", (2, 3)),
        ("FY", "5", (2, 3)), ("8R", "1", (2, 3)),
    ],
    "OC": [
        ("VK", "12345678", (1, 2, 3)), ("ZL", "1234", (1, 2, 3)), ("KH", "6", (2, 3)),
        ("KH", "2", (2, 3)), ("FK", "8", (2, 3)), ("3D", "2", (2, 3)), ("P2", "9", (2, 3)),
        ("YB", "0123456789", (2, 3)), ("YC", "0123456789", (2, 3)), ("V7", "3", (2,)),
        ("T8", "8", (2,)), ("FO", "5", (2, 3)), ("E5", "1", (2, 3)),
    ],
    "AF": [
        ("ZS", "123456", (1, 2, 3)), ("ZR", "16", (2, 3)), ("5H", "13", (2, 3)), ("5Z", "4", (2, 3)),
        ("CN", "28", (2, 3)), ("EA", "89", (2, 3)), ("CT", "3", (2, 3)), ("SU", "1", (2, 3)),
        ("7X", "24", (2, 3)), ("9J", "2", (2, 3)), ("5N", "0123456789", (2, 3)), ("TZ", "6", (2, 3)),
        ("6W", "17", (2, 3)), ("V5", "1", (2, 3)), ("ZD", "78", (2, 3)), ("D4", "4", (2, 3)),
        ("3V", "8", (2, 3)), ("TR", "8", (2, 3)), ("9G", "1", (2, 3)), ("EL", "2", (2, 3)),
        ("A2", "1", (2, 3)), ("7Q", "7", (2, 3)), ("5R", "8", (2, 3)), ("3B", "8", (2, 3)),
        ("3DA", "0", (1, 2)), ("J2", "8", (2, 3)), ("9Q", "1", (2, 3)), ("ST", "2", (2, 3)),
    ],
}
# The one-letter prefixes whose stations use one-by-one calls (three characters).
ONE_BY_ONE = [("K", ALL_DIGITS), ("W", ALL_DIGITS), ("N", ALL_DIGITS), ("G", "05"),
              ("F", "5"), ("R", "1234567"), ("I", "12"), ("M", "1")]

CONTINENT_WEIGHTS = [("NA", 25), ("EU", 43), ("AS", 16), ("SA", 6), ("OC", 5), ("AF", 5)]

# Areas a station operates from away from home: two or three characters after the
# call, one to three before it.
AREAS_AFTER = ["KH6", "KL7", "KP4", "VP9", "VE3", "VE7", "EA8", "EA6", "HB0", "OH0", "FM",
               "FG", "J3", "8P", "V4", "TF", "LX", "OY", "CT3", "IS0", "SV9", "KH2"]
AREAS_BEFORE = ["F", "G", "I", "D", "EA", "PA", "ON", "OZ", "SM", "LA", "OH", "OE", "HB",
                "DL", "TF", "OY", "SV", "CT", "EI", "GM", "GW", "9H", "LX", "HB0", "OH0",
                "IS0", "SV9", "EA8", "EA6", "CT3", "TK", "IT9", "OJ0"]


def weighted_choice(rng, pairs):
    total = sum(w for _, w in pairs)
    x = rng.randrange(total)
    for item, w in pairs:
        if x < w:
            return item
        x -= w
    raise AssertionError


def letters(rng, n):
    return "".join(rng.choice(LETTERS) for _ in range(n))


def plain_call(rng, length, continent):
    """A plain call of the given length: prefix, district digit, suffix letters."""
    if length == 3:
        prefix, digits = rng.choice(ONE_BY_ONE)
        return prefix + rng.choice(digits) + letters(rng, 1)
    while True:
        prefix, digits, suffixes = rng.choice(PREFIXES[continent])
        if prefix == "C6":  # Bahamas: C6A and one or two letters more
            if length in (4, 5):
                return "C6A" + letters(rng, length - 3)
            continue
        suffix = length - len(prefix) - 1
        if suffix in suffixes:
            return prefix + rng.choice(digits) + letters(rng, suffix)


def plain_call_any_length(rng, continent, lengths=(4, 5, 6)):
    return plain_call(rng, rng.choice(lengths), continent)


# ---------------------------------------------------------------------------
# calls_intl

# Entries of each length, over the whole pool.
INTL_LENGTHS = {3: 13, 4: 1278, 5: 2712, 6: 1873, 7: 39, 8: 50, 9: 21, 10: 12, 11: 2}
# The portable forms: how many of each length.
INTL_FORMS = {
    "digit": {6: 8, 7: 16, 8: 16},
    "P": {6: 3, 7: 10, 8: 9},
    "M": {7: 3, 8: 3},
    "MM": {7: 1, 8: 2, 9: 1},
    "QRP": {8: 1, 9: 2, 10: 2},
    "A": {7: 1, 8: 1},
    "call/area": {8: 4, 9: 4, 10: 4},
    "area/call": {7: 7, 8: 14, 9: 13, 10: 5},
    "area/call/P": {9: 1, 10: 1, 11: 2},
}
# How many different calls stand 2, 3, ... 12 times: 865 calls in 2295 places.
INTL_REPEATS = {12: 1, 11: 1, 10: 2, 9: 3, 8: 4, 7: 6, 6: 10, 5: 20, 4: 50, 3: 255, 2: 513}
INTL_SIZE = 6000
INTL_DISTINCT = 4570

SUFFIX_FORMS = {"P": "/P", "M": "/M", "MM": "/MM", "QRP": "/QRP", "A": "/A"}
# Who signs which portable form: /P and /A are European habits, /MM and /M anyone's.
FORM_CONTINENTS = {
    "digit": [("US", 70), ("JA", 15), ("RU", 15)],
    "P": [("EU", 85), ("OC", 10), ("AF", 5)],
    "M": [("EU", 50), ("NA", 30), ("OC", 20)],
    "MM": [("EU", 40), ("NA", 40), ("AS", 20)],
    "QRP": [("NA", 60), ("EU", 40)],
    "A": [("EU", 100)],
    "call/area": [("NA", 50), ("EU", 50)],
    "area/call": [("EU", 80), ("NA", 20)],
    "area/call/P": [("EU", 100)],
}


# Countries whose stations sign "/digit" when away from their own call district.
DISTRICT_COUNTRIES = {
    "US": US_ONE + US_TWO,
    "JA": [(p, d, s) for p, d, s in PREFIXES["AS"] if p.startswith("J")],
    "RU": [(p, d, s) for p, d, s in PREFIXES["EU"] + PREFIXES["AS"] if p[0] in "RU" and
           p not in ("UR", "UT", "UX", "UN")],
}
PREFIXES.update(DISTRICT_COUNTRIES)


def home_call(rng, length, continent):
    """The home call inside a portable form: a plain call of 4 to 6 characters."""
    return plain_call(rng, length, continent)


def portable_call(rng, form, length):
    continent = weighted_choice(rng, FORM_CONTINENTS[form])
    if form == "digit":
        base = home_call(rng, length - 2, continent)
        home_digit = re.search(r"\d(?=[A-Z]+$)", base).group()
        return base + "/" + rng.choice([d for d in ALL_DIGITS if d != home_digit])
    if form in SUFFIX_FORMS:
        tail = SUFFIX_FORMS[form]
        return home_call(rng, length - len(tail), continent) + tail
    if form == "call/area":
        for _ in range(1000):
            area = rng.choice(AREAS_AFTER)
            base_length = length - 1 - len(area)
            if 4 <= base_length <= 6:
                return home_call(rng, base_length, continent) + "/" + area
    if form in ("area/call", "area/call/P"):
        tail = "/P" if form == "area/call/P" else ""
        for _ in range(1000):
            area = rng.choice(AREAS_BEFORE)
            base_length = length - 1 - len(area) - len(tail)
            if 4 <= base_length <= 6:
                base = home_call(rng, base_length, continent)
                if not base.startswith(area):
                    return area + "/" + base + tail
    raise AssertionError(f"no {form} call of length {length}")


def make_intl(rng):
    used = set()

    def fresh(make):
        while True:
            call = make()
            if call not in used:
                used.add(call)
                return call

    portable = []
    for form, by_length in INTL_FORMS.items():
        for length, count in by_length.items():
            for _ in range(count):
                portable.append(fresh(lambda: portable_call(rng, form, length)))

    # Plain calls: each entry's length, over the places left by the portable forms.
    budget = dict(INTL_LENGTHS)
    for call in portable:
        budget[len(call)] -= 1
    # The two odd plain calls: a four-letter suffix and a three-digit special call.
    odd = [fresh(lambda: rng.choice(["DL", "PA", "OZ", "SM"]) + rng.choice("123456789") +
                 letters(rng, 4)),
           fresh(lambda: rng.choice(["OL", "HG", "SN", "II"]) + "100" + letters(rng, 1))]
    for call in odd:
        budget[len(call)] -= 1

    plain = []  # (call, times)
    for times in sorted((t for t, n in INTL_REPEATS.items() for _ in range(n)), reverse=True):
        while True:
            length = rng.choice([4, 5, 5, 6])
            if budget[length] >= times:
                break
        budget[length] -= times
        continent = weighted_choice(rng, CONTINENT_WEIGHTS)
        plain.append((fresh(lambda: plain_call(rng, length, continent)), times))
    for length, count in budget.items():
        assert count >= 0, (length, count)
        for _ in range(count):
            continent = weighted_choice(rng, CONTINENT_WEIGHTS)
            plain.append((fresh(lambda: plain_call(rng, length, continent)), 1))

    pool = portable + odd + [call for call, times in plain for _ in range(times)]
    rng.shuffle(pool)
    return pool


# ---------------------------------------------------------------------------
# The US pools

def us_call(rng, district, lengths=(4, 5, 6)):
    """A US call of a district: 1x2, 1x3, 2x1, 2x2 or 2x3."""
    length = rng.choice(lengths)
    shapes = {4: [(1, 2), (2, 1)], 5: [(1, 3), (2, 2)], 6: [(2, 3)]}[length]
    prefix_length, suffix_length = rng.choice(shapes)
    if prefix_length == 1:
        prefix = rng.choice("KNW")
    else:
        prefix = rng.choice(us_two_letter_prefixes(suffix_length))
    return prefix + district + letters(rng, suffix_length)


class Unique:
    """Hands out calls not used before anywhere in the US pools."""

    def __init__(self, rng):
        self.rng = rng
        self.used = set()

    def take(self, make):
        while True:
            call = make()
            if call not in self.used:
                self.used.add(call)
                return call


def swap_5_6(call):
    return call.translate(str.maketrans("56", "65"))


def make_us_pools(rng):
    u = Unique(rng)
    other = "0123478"  # districts that put neither a 5 nor a 6 into a call

    # calls_5: 23 different plain calls (two of them twice), three /5, two /R.
    plain5 = [u.take(lambda: us_call(rng, "5")) for _ in range(23)]
    twice = plain5[:2]
    signing5 = [u.take(lambda: us_call(rng, rng.choice(other), (4, 5, 6)) + "/5")
                for _ in range(3)]
    rover5 = [u.take(lambda: us_call(rng, "5", (4, 5)) + "/R") for _ in range(2)]
    calls_5 = plain5 + twice + signing5 + rover5
    rng.shuffle(calls_5)
    for call in calls_5:
        u.used.add(swap_5_6(call))

    # Places that hold a plain call standing once: where the other pools may differ.
    single_plain = [i for i, c in enumerate(calls_5)
                    if "/" not in c and calls_5.count(c) == 1]
    rng.shuffle(single_plain)

    # calls_6: swapped place for place, with one place holding a call of its own.
    calls_6 = [swap_5_6(c) for c in calls_5]
    calls_6[single_plain[0]] = u.take(lambda: us_call(rng, "6"))

    # calls_tx 0-29: calls_5 but for four places: a rover place gets a /5 call,
    # three plain places get other fifth-district calls.
    calls_tx = list(calls_5)
    rover_place = next(i for i, c in enumerate(calls_5) if c.endswith("/R"))
    calls_tx[rover_place] = u.take(lambda: us_call(rng, rng.choice(other)) + "/5")
    for i in single_plain[1:4]:
        calls_tx[i] = u.take(lambda: us_call(rng, "5"))

    # calls_tx 30-59: every district. Three fifth-district calls (the only 5s),
    # two sixth-district calls, one /9 and one /3, the rest from the other districts.
    tx_rest = [u.take(lambda: us_call(rng, "5")) for _ in range(3)]
    tx_sixth = [u.take(lambda: us_call(rng, "6")) for _ in range(2)]
    tx_slash9 = u.take(lambda: us_call(rng, rng.choice("01234")) + "/9")
    tx_slash3 = u.take(lambda: us_call(rng, rng.choice("0124789")) + "/3")
    # Each of 0-4 and 7-9 at least twice, so every district is heard.
    districts = list("01234789") * 2
    districts += [rng.choice("01234789") for _ in range(28 - 3 - 2 - len(districts))]
    tx_rest += [u.take(lambda d=d: us_call(rng, d)) for d in districts]
    tail_tx = tx_rest + tx_sixth + [tx_slash9, tx_slash3]
    rng.shuffle(tail_tx)
    calls_tx += tail_tx

    # calls_ca 30-59: calls_tx's own but in eight places: those holding a 6 or the /3,
    # and five more; there two /6 calls and six calls of any district but the sixth.
    calls_ca = list(calls_6)
    tail_ca = list(tail_tx)
    must_differ = [i for i, c in enumerate(tail_tx) if "6" in c or c.endswith("/3")]
    may_differ = [i for i, c in enumerate(tail_tx)
                  if i not in must_differ and not c.endswith("/9")]
    rng.shuffle(may_differ)
    differ = must_differ + may_differ[:8 - len(must_differ)]
    rng.shuffle(differ)
    for n, i in enumerate(differ):
        if n < 2:
            tail_ca[i] = u.take(lambda: us_call(rng, rng.choice("0123479")) + "/6")
        else:
            tail_ca[i] = u.take(lambda: us_call(rng, rng.choice("012345789")))
    calls_ca += tail_ca
    return calls_5, calls_6, calls_tx, calls_ca


# ---------------------------------------------------------------------------
# Checks: the figures the program's behaviour rests on.

PLAIN = re.compile(r"^[A-Z0-9]{1,3}[0-9][A-Z]{1,3}$")


def check(name, pool, size, distinct):
    assert len(pool) == size, (name, len(pool))
    assert len(set(pool)) == distinct, (name, len(set(pool)))
    for call in pool:
        assert re.fullmatch(r"[A-Z0-9/]+", call), (name, call)


def check_all(intl, c5, c6, ctx, cca):
    check("calls_intl", intl, INTL_SIZE, INTL_DISTINCT)
    counts = Counter(intl)
    assert sum(1 for n in counts.values() if n > 1) == 865
    assert max(counts.values()) == 12
    assert Counter(len(c) for c in intl) == Counter(INTL_LENGTHS)
    assert sum(1 for c in intl if "/" not in c) == 5866
    assert sum(1 for c in intl if "/" not in c and not PLAIN.match(c)) == 2
    north_american = sum(1 for c in intl if "/" not in c and
                         any(c.startswith(p) and PLAIN.match(c) for p, _, _ in PREFIXES["NA"]))
    assert 0.2 < north_american / len(intl) < 0.3, north_american
    for name, pool, size in (("calls_5", c5, 30), ("calls_6", c6, 30), ("calls_tx", ctx, 60),
                             ("calls_ca", cca, 60)):
        check(name, pool, size, size - 2)
        assert all(4 <= len(c) <= 8 for c in pool), name
    assert all("5" in c for c in c5) and all("6" in c for c in c6)
    assert sum(1 for a, b in zip(c5, c6) if swap_5_6(a) == b) == 29
    assert all("5" in c for c in ctx[:30])
    assert sum(1 for a, b in zip(c5, ctx) if a == b) == 26
    assert sum(1 for c in ctx if "5" in c) == 33
    assert cca[:30] == c6
    assert sum(1 for a, b in zip(ctx[30:], cca[30:]) if a == b) == 22
    assert sum(1 for c in cca if "6" in c) == 32
    # The second halves of the US pools come from every call district.
    for name, pool in (("calls_tx", ctx), ("calls_ca", cca)):
        heard = {c[-1] if re.search(r"/\d$", c) else re.search(r"\d", c).group()
                 for c in pool[30:]}
        assert heard == set(ALL_DIGITS), (name, sorted(heard))


def cpp_array(name, pool):
    lines = [f"extern const std::array<std::u16string_view, {len(pool)}> {name} = {{"]
    row = "   "
    for call in pool:
        item = f' u"{call}",'
        if len(row) + len(item) > 100:
            lines.append(row)
            row = "   "
        row += item
    lines.append(row)
    lines.append("};")
    return "\n".join(lines)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "contest", "call_pools.cpp")
    rng = random.Random(SEED)
    intl = make_intl(rng)
    c5, c6, ctx, cca = make_us_pools(rng)
    check_all(intl, c5, c6, ctx, cca)
    text = "\n\n".join([
        "// Made by tools/gen_call_pools.py with a fixed seed; change the generator and run it\n"
        "// again rather than editing the lists by hand.\n"
        '#include "contest/call_pools.h"\n\n// clang-format off',
        cpp_array("calls_intl", intl),
        cpp_array("calls_5", c5),
        cpp_array("calls_6", c6),
        cpp_array("calls_tx", ctx),
        cpp_array("calls_ca", cca),
    ]) + "\n"
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
