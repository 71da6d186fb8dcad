/*
 * Moves parameter values between a modem's listing, the page's controls, the settings store and
 * command jobs. A fill puts the state read from the listing into each row's control. Remembering
 * and collecting both read the control back through StateOf, so the store is handed the same form
 * of value each time. Filling follows `fillOrder`, collecting the table's own order.
 */
#include "pages/paramtable.h"

#include "control/job.h"
#include "pages/cdialogconfigex.h"
#include "pages/ipaddresscontrol.h"
#include "pages/networkmodecombo.h"
#include "pages/paramcontrols.h"
#include "settings/devicetext.h"
#include "settings/networkmodelist.h"
#include "settings/paramstate.h"
#include "resources/loadtext.h"

#include <QComboBox>
#include <QLineEdit>

namespace quillon {

namespace {

// What a control holds as a row's state. A drop-down gives its selected index, or for the network
// mode the selected mode's bit, which means the same on every modem whatever the list holds.
ParamState StateOf(const ParamRow& row, const QWidget* control)
{
    ParamState state;
    if (!IsDropDown(row.kind)) {
        state.text = DeviceBytes(ControlText(control));
        return state;
    }
    // A missing control, or one that is no drop-down, gives -1 in both branches below, the same as
    // no selection.
    const auto* combo = qobject_cast<const QComboBox*>(control);
    if (row.kind == ParamKind::NetworkMode)
        state.index = SelectedModeBit(combo);
    else
        state.index = combo ? combo->currentIndex() : -1;
    return state;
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
    const std::optional<ParamState> state = ReadParamState(row, text);
    // Without a state the control keeps what it showed, and FillAndRemember still goes on to
    // remember that content.
    if (!state)
        return;
    QWidget* control = page.control(row.control);
    Q_ASSERT_X(control, "ParamTable", "a row names a control the page does not have");
    // A view into state->text, valid only as long as `state` lives, which is to the end of this
    // call.
    const std::string_view bytes(state->text.constData(), std::size_t(state->text.size()));
    switch (row.kind) {
    case ParamKind::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            SetEditText(edit, bytes);
        break;
    case ParamKind::IpAddress:
        if (auto* ip = qobject_cast<IpAddressControl*>(control))
            SetIpControl(ip, bytes);
        break;
    case ParamKind::Switch:
        if (auto* combo = qobject_cast<QComboBox*>(control))
            FillSwitchCombo(combo, state->index);
        break;
    case ParamKind::Choice:
    case ParamKind::NumberedChoice:
    case ParamKind::MappedChoice:
    case ParamKind::IndexChoice:
        if (auto* combo = qobject_cast<QComboBox*>(control))
            FillIndexCombo(combo, row.items, state->index);
        break;
    // The items come from the state just read, as modems differ in their modes; row.items plays no
    // part here.
    case ParamKind::NetworkMode:
        if (auto* combo = qobject_cast<QComboBox*>(control))
            FillNetworkModeCombo(combo, {state->modeBits, state->index});
        break;
    }
}

void ParamTable::RememberRow(const ParamRow& row) const
{
    RememberParamState(store, row, StateOf(row, page.control(row.control)));
}

bool ParamTable::CollectRow(const ParamRow& row, Job& job) const
{
    if (!CollectParamState(store, row, StateOf(row, page.control(row.control)), job.command))
        return false;
    job.type = row.jobType;
    job.label = JobLabel(row);
    return true;
}

void ParamTable::Relabel() const
{
    for (const ParamRow& row : rows)
        if (auto* combo = qobject_cast<QComboBox*>(page.control(row.control)))
            RelabelComboItems(combo);
}

void ParamTable::Collect(Job* jobs, int capacity, int* count) const
{
    if (!jobs || !count)
        return;
    int n = 0;
    for (const ParamRow& row : rows) {
        // Tested before the row is collected, so jobs[n] stays within the array; a capacity of 0
        // gives a count of 0.
        if (n >= capacity)
            break;
        // A row that yields no job leaves `n` alone and the next row reuses its slot: if only the
        // first and third of three rows changed, they land in jobs[0] and jobs[1] and the count is
        // 2.
        if (CollectRow(row, jobs[n]))
            ++n;
    }
    *count = n;
}

}  // namespace quillon
