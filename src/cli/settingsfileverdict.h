#pragma once
// A settings file read and checked before any port opens, by the rules a restore applies: what a
// restore of many ports reads once, and what `check` reports.
#include "cli/fileproblem.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace quillon::cli {

struct SettingsFileVerdict {
    QByteArray text;   // what a restore reads of the file
    bool readable = false;  // the file could be read and holds a setting line
    bool truncated = false;  // only its first 8191 bytes count
    // What stops a restore: the file itself, or values its rows cannot take.
    std::vector<FileProblem> problems;
    // Lines that look like settings but name no parameter: a restore passes over them.
    std::vector<FileProblem> passedOver;
};

SettingsFileVerdict CheckSettingsFile(const QString& path);

}  // namespace quillon::cli
