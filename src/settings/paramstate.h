#pragma once
// What a parameter's control holds, as data: the state a listing gives it, the value it shows, and
// the command a changed state becomes. A page keeps the state in its widget, a tool without a
// window in a ParamValues; both read, compare and write it through these rules only.
#include "settings/paramrow.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

class DeviceSettings;

struct ParamState {
    int index = -1;        // drop-downs: the selected item, -1 for none; NetworkMode: the mode's bit
    QByteArray text;       // text and IP address rows: the bytes the control holds
    std::vector<int> modeBits;  // NetworkMode: the modes its list offers, in list order
};

// The state a listing or settings file gives the row; nothing when it does not name the row, so the
// control keeps what it holds. A text holds what an edit holds once it showed the value.
std::optional<ParamState> ReadParamState(const ParamRow& row, std::string_view listing);

// The value as the control shows it: an item's word ("Enable", "TCP", "Force 4G"), a text or an
// address; empty without a selection.
QString ShownValue(const ParamRow& row, const ParamState& state);

// lastKnown := the state.
void RememberParamState(DeviceSettings& store, const ParamRow& row, const ParamState& state);
// pending := the state; true and `command` set when it differs from lastKnown.
bool CollectParamState(DeviceSettings& store, const ParamRow& row, const ParamState& state, QByteArray& command);

// A value typed for the row, as its control would take it: a drop-down's word (any case) or the
// value the modem lists for it, a text, or an address "a.b.c.d" of four numbers up to 255.
// Nothing when the control could not hold it; `error` then says what it takes.
std::optional<ParamState> ParseParamValue(const ParamRow& row, const ParamState& current, const QString& typed,
                                          QString* error);

// The value in the form the modem lists it, which is the form a restore reads: a text's or an
// address's bytes, a choice's listed value, else the item's number (or the network mode's bit).
QString ListedForm(const ParamRow& row, const ParamState& state);

// One value a drop-down can take: the word it shows and the value the modem lists for it.
struct ParamChoice {
    QString word;
    QString listed;
};
// Every value of a drop-down row before a listing narrows them (a modem offers some network
// modes only); empty for a text or an address.
std::vector<ParamChoice> ParamChoices(const ParamRow& row);

}  // namespace quillon
