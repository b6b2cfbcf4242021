#pragma once
// A small country file and helpers the contest tests share.
#include <memory>
#include <string>

#include "contests/contest_rules.h"

// Four countries, zone overrides on prefixes and exact calls, as the real file has them.
inline const char* const kSmallCty =
    "United States:            05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    AA,K,N,W,=N2NL/MM(7),\n"
    "    K6(3)[6],W6(3)[6],N6(3)[6],W7(4)[7],=W1AW(5)[8],=K6XX/7(4);\n"
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"
    "    VA,VE,VE7(3)[2];\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DL,DJ,DK;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  *JA:\n"
    "    JA,JH,=JA1ZZZ<35.0/-139.0>{AS}~-9~;\n";

inline std::shared_ptr<ReferenceData> small_reference_data() {
    auto data = std::make_shared<ReferenceData>();
    data->cty = CtyTable::parse(kSmallCty, data->cty_error);
    data->scp = parse_scp("K1ABC\nW6XYZ\nDL1AA\nJA1ZZZ\nVE3QQ\n");
    return data;
}
