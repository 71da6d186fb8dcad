#include "pages/paramtable.h"

#include "control/job.h"
#include "pages/cdialogconfigex.h"
#include "pages/ipaddresscontrol.h"
#include "pages/networkmodecombo.h"
#include "pages/paramcontrols.h"
#include "settings/devicetext.h"
#include "settings/networkmode.h"
#include "settings/showvalue.h"
#include "settings/writeifchanged.h"
#include "resources/loadtext.h"

#include <QComboBox>
#include <QLineEdit>

namespace quillon {

namespace {

// What a drop-down row remembers and compares: the selected index, or for the network mode the
// selected mode's bit, which means the same on every modem whatever the list holds.
int DropDownState(const ParamRow& row, const QWidget* control)
{
    const auto* combo = qobject_cast<const QComboBox*>(control);
    if (row.kind == ParamKind::NetworkMode)
        return SelectedModeBit(combo);
    return combo ? combo->currentIndex() : -1;
}

}  // namespace

ParamTable::ParamTable(const CDialogConfigEx& owner, std::span<const ParamRow> table, DeviceSettings& settings)
    : page(owner), rows(table), store(settings), fillOrder(FillOrder(table))
{
}

void ParamTable::Fill(QByteArrayView text) const
{
    FillAll(text, false);
}

void ParamTable::FillAndRemember(QByteArrayView text) const
{
    FillAll(text, true);
}

void ParamTable::FillAll(QByteArrayView text, bool remember) const
{
    const std::string_view listing(text.data(), std::size_t(text.size()));
    for (const ParamRow* row : fillOrder) {
        FillRow(*row, listing);
        if (remember)
            RememberRow(*row);
    }
}

void ParamTable::FillRow(const ParamRow& row, std::string_view text) const
{
    if (row.kind == ParamKind::NetworkMode) {
        const auto list = ReadNetworkModeList(text);
        if (auto* combo = qobject_cast<QComboBox*>(page.control(row.control)); combo && list)
            FillNetworkModeCombo(combo, *list);
        return;
    }
    std::string value;
    if (!FindShowValue(text, row.listingLabel, value))
        return;
    QWidget* control = page.control(row.control);
    Q_ASSERT_X(control, "ParamTable", "a row names a control the page does not have");
    switch (row.kind) {
    case ParamKind::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            SetEditText(edit, value);
        break;
    case ParamKind::IpAddress:
        if (auto* ip = qobject_cast<IpAddressControl*>(control))
            SetIpControl(ip, value);
        break;
    case ParamKind::Switch:
        if (auto* combo = qobject_cast<QComboBox*>(control))
            FillSwitchCombo(combo, value);
        break;
    case ParamKind::Choice:
    case ParamKind::NumberedChoice:
    case ParamKind::MappedChoice:
    case ParamKind::IndexChoice:
        if (auto* combo = qobject_cast<QComboBox*>(control))
            FillIndexCombo(combo, row.items, SelectedIndex(row, value));
        break;
    case ParamKind::NetworkMode:
        break;  // filled above from its two values
    }
}

void ParamTable::RememberRow(const ParamRow& row) const
{
    const QWidget* control = page.control(row.control);
    if (IsDropDown(row.kind))
        store.RememberIndex(CommandName(row.format), DropDownState(row, control));
    else
        RememberControl(control, store, CommandName(row.format));
}

bool ParamTable::CollectRow(const ParamRow& row, Job& job) const
{
    const QWidget* control = page.control(row.control);
    const std::string_view slot = CommandName(row.format);
    bool changed = false;
    if (IsDropDown(row.kind)) {
        changed = CollectIndex(store, slot, DropDownState(row, control), row.commands, row.format, job.command);
    } else {
        changed = CollectText(store, slot, DeviceBytes(ControlText(control)), row.format, job.command);
    }
    if (changed) {
        job.type = row.jobType;
        job.label = JobLabel(row);
    }
    return changed;
}

void ParamTable::Collect(Job* jobs, int capacity, int* count) const
{
    if (!jobs || !count)
        return;
    int n = 0;
    for (const ParamRow& row : rows) {
        if (n >= capacity)
            break;
        if (CollectRow(row, jobs[n]))
            ++n;
    }
    *count = n;
}

}  // namespace quillon
