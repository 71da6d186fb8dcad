#include "sim/command_interpreter.h"

#include "sim/device_clock.h"
#include "sim/modem_settings.h"

#include <cctype>

namespace quillon::sim {

namespace {

Reply answer(std::string body = {}, Reply::Action action = Reply::Action::None)
{
    return {std::move(body), true, action};
}

Reply refuse()
{
    return {{}, false, Reply::Action::None};
}

Reply verdict(bool ok)
{
    return ok ? answer() : refuse();
}

}  // namespace

CommandInterpreter::CommandInterpreter(ModemSettings& settings, DeviceClock& clock)
    : settings_(settings), clock_(clock)
{
}

std::string CommandInterpreter::commandKey(std::string_view command)
{
    std::string key(command.substr(0, command.find('=')));
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

Reply CommandInterpreter::execute(std::string_view command) const
{
    const std::string key = commandKey(command);
    const std::size_t equals = command.find('=');
    if (equals != std::string_view::npos) {
        const std::string_view argument = command.substr(equals + 1);
        if (key == "AT+EXCCLK")
            return verdict(clock_.set(argument));
        if (key.starts_with("AT+"))
            return verdict(settings_.write(std::string_view(key).substr(3), argument));
        return refuse();
    }

    if (key == "AT" || key == "---")  // "---" while already in command mode
        return answer();
    if (key == "ATI")
        return answer("Manufacturer: Kestrun\r\nModel: Vexomet DTU-4G\r\nRevision: 2.1.0\r\nIMEI: 860000000000018\r\n");
    if (key == "AT+NOECHO")
        return answer({}, Reply::Action::EchoOff);
    if (key == "AT+SHOW")
        return answer(settings_.listing(gpsListed_));
    if (key == "AT+VER")
        return answer("+VER: 2.1.0 (build 0415)\r\n");
    if (key == "AT+CSQ")
        return answer("+CSQ: 24,99\r\n");
    if (key == "AT+CPIN?")
        return answer("+CPIN: READY\r\n");
    if (key == "AT+CGATT?")
        return answer("+CGATT: 1\r\n");
    if (key == "AT+EXCCLK?")
        return answer("+EXCCLK: " + clock_.text() + "\r\n");
    if (key == "AT+FACTORY") {
        settings_.restoreDefaults();
        return answer();
    }
    if (key == "AT+RESET")
        return answer({}, Reply::Action::Restart);
    if (key == "AT+QUIT")
        return answer({}, Reply::Action::LeaveCommandMode);

    // Any parameter can be read back: "AT+MODE?" gives "+MODE: TCP".
    if (key.starts_with("AT+") && key.ends_with('?')) {
        const std::string name = key.substr(3, key.size() - 4);
        if (const auto value = settings_.value(name))
            return answer("+" + name + ": " + *value + "\r\n");
    }
    return refuse();
}

}  // namespace quillon::sim
