#pragma once
// What the job type codes mean to the worker.
#include <optional>
#include <string_view>

namespace quillon {

inline constexpr int kHighestJobType = 116;

// Job types with work of their own, named where more than one place queues or runs them.
inline constexpr int kSaveEndJob = 0;
inline constexpr int kSaveStartJob = 87;
inline constexpr int kClockJob = 90;
inline constexpr int kRestoreJob = 91;
inline constexpr int kBackupJob = 92;
inline constexpr int kEnterAtJob = 93;
inline constexpr int kLeaveAtJob = 94;
inline constexpr int kRestartJob = 95;
inline constexpr int kVersionJob = 105;
inline constexpr int kListingJob = 107;
inline constexpr int kHandshakeJob = 112;
inline constexpr int kCommunicationJob = 113;
inline constexpr int kUpgradeStartJob = 114;
inline constexpr int kUpgradeStopJob = 115;
inline constexpr int kLanguageJob = 116;

// The parameter a write job (1 to 86, 88, 89) updates; empty for every other type.
std::string_view ParameterNameForJob(int type);

struct FixedCommand {
    std::string_view command;
    int attempts;
};
// The command a job type sends by itself (the queries, escape, restart, factory reset, listing).
std::optional<FixedCommand> FixedCommandForJob(int type);

}  // namespace quillon
