#include "engine/StrategyTables.h"

namespace tavrin {

// Columns: dealer 2 3 4 5 6 7 8 9 10 A.

const char kHardChart[kHardRows * kChartColumns + 1] =
    "HHHHHHHHHH"   // 8
    "HDDDDHHHHH"   // 9
    "DDDDDDDDHH"   // 10
    "DDDDDDDDDH"   // 11
    "HHSSSHHHHH"   // 12
    "SSSSSHHHHH"   // 13
    "SSSSSHHHHH"   // 14
    "SSSSSHHHHH"   // 15
    "SSSSSHHHHH"   // 16
    "SSSSSSSSSS";  // 17

const char kSoftPairChart[(kSoftRows + kPairRows) * kChartColumns + 1] =
    // soft chart
    "HHHDDHHHHH"   // A,2
    "HHHDDHHHHH"   // A,3
    "HHDDDHHHHH"   // A,4
    "HHDDDHHHHH"   // A,5
    "HDDDDHHHHH"   // A,6
    "SDDDDSSHHH"   // A,7
    "SSSSSSSSSS"   // A,8
    "SSSSSSSSSS"   // A,9
    // pair chart
    "PPPPPPHHHH"   // 2,2
    "PPPPPPHHHH"   // 3,3
    "HHHPPHHHHH"   // 4,4
    "DDDDDDDDHH"   // 5,5
    "PPPPPHHHHH"   // 6,6
    "PPPPPPHHHH"   // 7,7
    "PPPPPPPPPP"   // 8,8
    "PPPPPSPPSS"   // 9,9
    "SSSSSSSSSS"   // 10,10
    "PPPPPPPPPP";  // A,A

const char kHardDeviations[kHardRows * kChartColumns][kEntrySize] = {
    "14 HD",  "9 HD",   "6 HD",   "3 HD",   "3 HD",   "15 HD",  "H",     "H",     "H",     "H",       // 8
    "1 HD",   "-1 HD",  "-3 HD",  "-5 HD",  "-6 HD",  "3 HD",   "8 HD",  "H",     "H",     "14 HD",   // 9
    "-11 HD", "-13 HD", "-14 HD", "-15 HD", "-16 HD", "-8 HD",  "-5 HD", "-2 HD", "2 HD",  "2 HD",    // 10
    "-16 HD", "-17 HD", "-17 HD", "-17 HD", "D",      "-11 HD", "-8 HD", "-6 HD", "-6 HD", "-2 HD",   // 11
    "5 HS",   "4 HS",   "2 HS",   "1 HS",   "1 HS",   "H",      "H",     "H",     "H",     "17 HS",   // 12
    "1 HS",   "-1 HS",  "-3 HS",  "-4 HS",  "-4 HS",  "H",      "H",     "H",     "H",     "12 HS",   // 13
    "-3 HS",  "-4 HS",  "-6 HS",  "-7 HS",  "-8 HS",  "15 HS",  "H",     "14 HS", "8 HS",  "10 HS",   // 14
    "-6 HS",  "-7 HS",  "-8 HS",  "-10 HS", "-10 HS", "11 HS",  "10 HS", "6 HS",  "2 HS",  "7 HS",    // 15
    "-8 HS",  "-10 HS", "-11 HS", "-13 HS", "-10 HS", "10 HS",  "10 HS", "5 HS",  "-1 HS", "6 HS",    // 16
    "S",      "S",      "S",      "S",      "S",      "S",      "S",     "S",     "S",     "-10 HS",  // 17
};

const char kSoftDeviations[kSoftRows * kChartColumns][kEntrySize] = {
    "11 HD", "6 HD",  "1 HD",   "-3 HD",  "-4 HD",  "H",     "H",      "H", "H", "H",      // A,2
    "13 HD", "7 HD",  "1 HD",   "-5 HD",  "-7 HD",  "H",     "H",      "H", "H", "H",      // A,3
    "18 HD", "6 HD",  "1 HD",   "-5 HD",  "-10 HD", "H",     "H",      "H", "H", "H",      // A,4
    "16 HD", "5 HD",  "-2 HD",  "-6 HD",  "D",      "H",     "H",      "H", "H", "H",      // A,5
    "1 HD",  "-4 HD", "-9 HD",  "D",      "D",      "13 HD", "H",      "H", "H", "H",      // A,6
    "1 SD",  "-2 SD", "-10 SD", "-10 SD", "-13 SD", "S",     "-21 HS", "H", "H", "-6 HS",  // A,7
    "8 SD",  "3 SD",  "2 SD",   "1 SD",   "-1 SD",  "S",     "S",      "S", "S", "-S",     // A,8
    "9 SD",  "8 SD",  "6 SD",   "4 SD",   "4 SD",   "17 SD", "S",      "S", "S", "15 SD",  // A,9
};

const char kPairDeviations[kPairRows * kChartColumns][kEntrySize] = {
    "-4 XP",  "-5 XP",  "-2 XP",  "-5 XP",  "-7 XP",  "-13 XP", "12 XP",  "X",      "X",      "X",       // 2,2
    "1 XP",   "-3 XP",  "-5 XP",  "-7 XP",  "-8 XP",  "P",      "-2 XP",  "X",      "X",      "X",       // 3,3
    "X",      "11 XP",  "2 XP",   "-2 XP",  "-2 XP",  "X",      "X",      "X",      "X",      "X",       // 4,4
    "X",      "X",      "X",      "X",      "X",      "-17 XP", "-17 XP", "X",      "X",      "X",       // 5,5
    "-3 XP",  "-6 XP",  "-7 XP",  "-9 XP",  "-10 XP", "P",      "X",      "X",      "X",      "X",       // 6,6
    "-10 XP", "-10 XP", "-10 XP", "-13 XP", "-13 XP", "P",      "-7 XP",  "X",      "X",      "9 XP",    // 7,7
    "P",      "P",      "P",      "P",      "P",      "P",      "P",      "-12 XP", "-13 PX", "-12 XP",  // 8,8
    "-2 XP",  "-4 XP",  "-5 XP",  "-7 XP",  "-6 XP",  "6 XP",   "-9 XP",  "-12 XP", "X",      "-1 XP",   // 9,9
    "S",      "S",      "S",      "S",      "S",      "S",      "S",      "S",      "S",      "S",       // 10,10
    "-16 XP", "-17 XP", "P",      "P",      "P",      "-15 XP", "-13 XP", "-13 XP", "-13 XP", "-11 XP",  // A,A
};

}  // namespace tavrin
