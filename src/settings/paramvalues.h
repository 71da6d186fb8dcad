#pragma once
// What the writing pages hold, without widgets: one state per parameter row, in tab order and
// each page's collection order. It fills, remembers and collects exactly as the pages do, so a
// tool without a window reads a listing and writes the same commands in the same order.
#include "settings/paramrow.h"
#include "settings/paramstate.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <string_view>
#include <vector>

namespace quillon {

class DeviceSettings;

struct ParamEntry {
    int page = 0;  // index into PageRowTables()
    const ParamRow* row = nullptr;
    ParamState state;
    bool listed = false;  // the latest listing named it
};

struct ParamChange {
    const ParamRow* row = nullptr;
    QByteArray command;
};

class ParamValues {
public:
    ParamValues();

    // A settings file's text: every row it names takes its value; the others keep theirs. Answers
    // how many rows it named.
    int Fill(std::string_view text);
    // The device's listing: as Fill, and each row's state remembered as the device's value.
    void FillAndRemember(std::string_view listing, DeviceSettings& store);
    // One change per row whose state differs from the device's, in the pages' order.
    std::vector<ParamChange> Collect(DeviceSettings& store);

    std::span<const ParamEntry> Entries() const { return entries; }
    // Rows written by the AT name ("IPAD", any case) or listed under the label (exact).
    std::vector<ParamEntry*> Find(const QString& name);
    static bool Names(const ParamRow& row, const QString& name);
    // The tab title's text of a page of PageRowTables().
    static int PageTitleText(int page);

private:
    int FillAll(std::string_view text, DeviceSettings* store);

    std::vector<ParamEntry> entries;
};

}  // namespace quillon
