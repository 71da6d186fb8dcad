#include "app/windowtexts.h"

namespace quillon {

namespace {
// 1125 stands for the whole port row (its labels and Open/Close), which sets its own texts.
constexpr ControlText kTexts[] = {
    {1124, 104}, {1029, 105}, {1001, 106}, {1008, 107}, {1002, 108}, {1031, kStateText}, {1125, kStateText},
    {1026, 118}, {1025, 119}, {1017, 120}, {1018, 121}, {1019, 122}, {1016, 123}, {1020, 124},
    {1021, 125}, {1028, 126}, {1102, 127}, {1027, 128}, {1024, 129}, {1023, 130}, {1263, 142},
    {1266, 145}, {1037, 118}, {1036, 119}, {1264, 143}, {1265, 144}, {1009, 131}, {1033, 132},
    {1013, 133}, {1012, 134}, {1011, 135}, {1034, 136}, {1113, 137}, {1110, 123}, {1015, 138},
    {1091, 141}, {1111, kStateText}, {1093, 139}, {1092, 140}, {1520, 1520}, {1540, 1540}, {1541, 1541}, {1544, 1542},
};
}  // namespace

std::span<const ControlText> WindowTexts()
{
    return kTexts;
}

}  // namespace quillon
