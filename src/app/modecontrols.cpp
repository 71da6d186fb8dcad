/*
 * Answers, for a working mode, which control numbers belong to it and in which order Tab visits
 * them. Both public functions hand their three lists to ForMode, which picks one. The spans point
 * at constants with static storage, so a caller may keep them.
 */
#include "app/modecontrols.h"

namespace quillon {

namespace {
constexpr int kConfig[] = {1031, 1007, 1092, 1017, 1018, 1019, 1010, 1016, 1020,
                           1021, 1028, 1102, 1026, 1025, 1027, 1024, 1023, 1091};
constexpr int kCommunication[] = {1037, 1036, 1264, 1265, 1015, 1009, 1022, 1033,
                                  1034, 1263, 1266, 1013, 1012, 1011, 1014, 1520, 1521, 1540, 1541, 1542, 1543, 1544};
constexpr int kUpgrade[] = {1039, 1110, 1111, 1112, 1113, 1026, 1025};

// 1125, 1124, 1094 and 1128 stand in all three focus lists but in no mode list; the other numbers
// of a focus list also stand in its mode's list above.
constexpr int kConfigFocus[] = {1125, 1124, 1007, 1094, 1017, 1018, 1019, 1026, 1025, 1010,
                                1016, 1020, 1021, 1028, 1102, 1027, 1024, 1023, 1128};
constexpr int kCommunicationFocus[] = {1125, 1124, 1094, 1037, 1036, 1263, 1266, 1009, 1022,
                                       1012, 1264, 1265, 1520, 1011, 1013, 1128, 1014, 1015, 1540, 1542, 1544};
constexpr int kUpgradeFocus[] = {1125, 1124, 1094, 1026, 1025, 1039, 1110, 1111, 1128};

std::span<const int> ForMode(WorkingMode mode, std::span<const int> config, std::span<const int> communication,
                             std::span<const int> upgrade)
{
    switch (mode) {
    case WorkingMode::Communication:
        return communication;
    case WorkingMode::Upgrade:
        return upgrade;
    case WorkingMode::Config:
        break;
    }
    // Config gets here by its break, and so would a value outside the enum.
    return config;
}
}  // namespace

std::span<const int> ModeControls(WorkingMode mode)
{
    return ForMode(mode, kConfig, kCommunication, kUpgrade);
}

std::span<const int> FocusOrder(WorkingMode mode)
{
    return ForMode(mode, kConfigFocus, kCommunicationFocus, kUpgradeFocus);
}

}  // namespace quillon
