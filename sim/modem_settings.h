#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::sim {

// The modem's stored parameters, their factory values and the "+SHOW:"
// listing. Parameters are named after their AT command ("IPAD" for
// "AT+IPAD=..."). The network-mode support mask has no command of its own;
// it is "NETSUPPORT" here and cannot be written over the line.
class ModemSettings {
public:
    // The free-text parameter that the label-order trap lists first, and the
    // value it stores there: the text of a label listed later.
    static constexpr std::string_view kLabelInValueParameter = "COMFIXINFO";
    static constexpr std::string_view kLabelInValue = "Work Mode:UDP";

    ModemSettings();

    // A write from the line ("AT+NAME=argument"). Arguments of a drop-down
    // parameter must be one of its words; some words are listed in another
    // form ("8N1" is listed as "8-NON-1"). False means the modem says ERROR.
    bool write(std::string_view name, std::string_view argument);

    // Direct access, unchecked: any text for any known name.
    bool set(std::string_view name, std::string value);
    std::optional<std::string> value(std::string_view name) const;

    // Every parameter that can be written goes back to its factory value.
    void restoreDefaults();

    struct ListingOptions {
        bool withGps = true;             // false: the lines of the GPS module are left out
        bool longerLabelsFirst = false;  // see ModemTraps
        std::string_view missingParameter;
        bool oversized = false;  // padded with reserved lines past 8191 bytes
    };
    // "+SHOW:" and one padded "label: value" line per parameter, each ended
    // by CR LF.
    std::string listing(const ListingOptions& options) const;

private:
    struct Definition;
    struct Parameter {
        const Definition* definition;
        std::string value;
    };
    static const std::vector<Definition>& definitions();
    static std::string listingLine(const std::string& label, const std::string& value);
    static void putLongerLabelsFirst(std::vector<const Parameter*>& listed);
    Parameter* find(std::string_view name);
    const Parameter* find(std::string_view name) const;

    std::vector<Parameter> parameters_;
};

}  // namespace quillon::sim
