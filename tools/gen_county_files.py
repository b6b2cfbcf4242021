#!/usr/bin/env python3
"""Writes the four county files of the state QSO party exchanges into data/.

Source: the abbreviation lists in a reference folder (one upper-case item per
line): the Texas and California county abbreviations in alphabetical order and
the 49 other US states for each party.

The layout is what the loaders copy:
  txcounty2.txt        lines 1-253 Texas counties (the table), line 254 the last one
  cacounty.txt         lines 1-58 California counties
  txcounty2states.txt  lines 1-253 Texas counties, 254-302 the other 49 states,
                       line 303 the Texas county the table has no room for
  CaCountystate.txt    lines 1-58 California counties, 59-107 the other 49 states

Texas has 254 counties but its tables hold 253, so one county stands past the
copied lines: Zavala (ZAVA), last in alphabetical order. It stays in the files so
the multiplier list shows every county, but no station sends it.

Usage: gen_county_files.py SOURCE_FOLDER [DATA_FOLDER]
"""
import os
import sys

TX_TABLE = 253
CA_TABLE = 58
STATES = 49
TX_SPARE = "ZAVA"


def read_items(path):
    with open(path, encoding="ascii", newline="") as f:
        items = [line.strip() for line in f.read().splitlines()]
    items = [i for i in items if i]
    for i in items:
        if i != i.upper() or " " in i:
            sys.exit(f"{path}: item {i!r} is not an upper-case abbreviation without blanks")
    if len(set(items)) != len(items):
        sys.exit(f"{path}: an item occurs twice")
    return items


def write_lines(path, items):
    # CR LF like every text file the program reads and writes.
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write("".join(i + "\r\n" for i in items))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    src = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) == 3 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data")

    tx = read_items(os.path.join(src, "tx_counties.txt"))
    ca = read_items(os.path.join(src, "ca_counties.txt"))
    not_tx = read_items(os.path.join(src, "us_states_without_TX.txt"))
    not_ca = read_items(os.path.join(src, "us_states_without_CA.txt"))
    if len(tx) != TX_TABLE + 1 or TX_SPARE not in tx:
        sys.exit(f"expected {TX_TABLE + 1} Texas counties with {TX_SPARE}, got {len(tx)}")
    if len(ca) != CA_TABLE:
        sys.exit(f"expected {CA_TABLE} California counties, got {len(ca)}")
    if len(not_tx) != STATES or "TX" in not_tx or len(not_ca) != STATES or "CA" in not_ca:
        sys.exit(f"expected {STATES} other states for each party")

    tx_table = [c for c in tx if c != TX_SPARE]
    write_lines(os.path.join(out, "txcounty2.txt"), tx_table + [TX_SPARE])
    write_lines(os.path.join(out, "cacounty.txt"), ca)
    write_lines(os.path.join(out, "txcounty2states.txt"), tx_table + not_tx + [TX_SPARE])
    write_lines(os.path.join(out, "CaCountystate.txt"), ca + not_ca)


if __name__ == "__main__":
    main()
