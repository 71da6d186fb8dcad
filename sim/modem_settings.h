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
    ModemSettings();

    // A write from the line ("AT+NAME=argument"). Arguments of a drop-down
    // parameter must be one of its words; some words are listed in another
    // form ("8N1" is listed as "8-NON-1"). False means the modem says ERROR.
    bool write(std::string_view name, std::string_view argument);

    // Direct access, unchecked: any text for any known name.
    bool set(std::string_view name, std::string value);
    std::optional<std::string> value(std::string_view name) const;

    void restoreDefaults();

    // "+SHOW:" and one padded "label: value" line per parameter, each ended
    // by CR LF. Without GPS the lines of the GPS module are left out.
    std::string listing(bool withGps) const;

private:
    struct Definition;
    struct Parameter {
        const Definition* definition;
        std::string value;
    };
    static const std::vector<Definition>& definitions();
    Parameter* find(std::string_view name);
    const Parameter* find(std::string_view name) const;

    std::vector<Parameter> parameters_;
};

}  // namespace quillon::sim
