#pragma once
// The generic work of a page over its parameter rows: fill from a listing, remember what the
// device holds, collect the changes as command jobs.
#include "settings/paramrow.h"

#include <QByteArrayView>

#include <span>
#include <string_view>
#include <vector>

namespace quillon {

class CDialogConfigEx;
class DeviceSettings;
struct Job;

class ParamTable {
public:
    // `rows` in collection order; the page and the rows outlive the table.
    ParamTable(const CDialogConfigEx& page, std::span<const ParamRow> rows, DeviceSettings& store);

    // LoadConfigText: every row in fill order; the store is not touched.
    void Fill(QByteArrayView text) const;
    // ShowDeviceConfig: as Fill, each row's control remembered right after its fill.
    void FillAndRemember(QByteArrayView text) const;
    // CollectChanges: one record per changed row, at most `capacity`.
    void Collect(Job* jobs, int capacity, int* count) const;
    // ApplyLanguage: the words the lists took from the string tables, in the current language.
    void Relabel() const;

    // Single rows, for pages that mix in rows of their own rules.
    void FillRow(const ParamRow& row, std::string_view text) const;
    void RememberRow(const ParamRow& row) const;
    bool CollectRow(const ParamRow& row, Job& job) const;

private:
    void FillAll(QByteArrayView text, bool remember) const;

    const CDialogConfigEx& page;
    std::span<const ParamRow> rows;
    DeviceSettings& store;
    std::vector<const ParamRow*> fillOrder;
};

}  // namespace quillon
