/*
 * Answers one AT command at a time from the simulated modem's settings, clock and traps. execute()
 * looks for the first '=': a command with one goes to write(), one without goes to query(), both
 * by the upper-case key in front of it. Nothing is sent or switched here: echo off, restart and
 * leaving command mode go back as the reply's action for the caller to carry out. Settings, clock
 * and traps are held by reference, so they must outlive the interpreter, and a changed trap shows
 * in the next listing.
 */
#include "sim/command_interpreter.h"

#include "sim/modem_settings.h"
#include "sim/modem_traps.h"

#include <cctype>

namespace quillon::sim {

namespace {

// What the configuration program prints ahead of its listing.
constexpr const char* kListingInfo = "Kestrun Vexomet DTU-4G, firmware 2.1.0 (build 0415)\r\nCurrent settings\r\n";

Reply answer(std::string body = {}, Reply::Action action = Reply::Action::None)
{
    Reply reply;
    reply.body = std::move(body);
    reply.action = action;
    return reply;
}

Reply refuse()
{
    Reply reply;
    reply.ok = false;
    return reply;
}

Reply verdict(bool ok)
{
    return ok ? answer() : refuse();
}

}  // namespace

CommandInterpreter::CommandInterpreter(ModemSettings& settings, DeviceClock& clock, const ModemTraps& traps)
    : settings_(settings), clock_(clock), traps_(traps)
{
}

std::string CommandInterpreter::commandKey(std::string_view command)
{
    // Without a '=' find() gives npos and substr() keeps the whole command, so "at+mode?" becomes
    // "AT+MODE?".
    std::string key(command.substr(0, command.find('=')));
    // toupper() is undefined for negative values, which a plain char above 0x7F can have, hence
    // the cast.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

Reply CommandInterpreter::execute(std::string_view command)
{
    const std::string key = commandKey(command);
    const std::size_t equals = command.find('=');
    if (equals != std::string_view::npos)
        return write(key, command.substr(equals + 1));
    return query(key);
}

Reply CommandInterpreter::write(const std::string& key, std::string_view argument)
{
    if (key == "AT+EXCCLK") {
        const auto setting = clock_.set(argument);
        // Refused settings leave no record, so clockSettings() holds accepted ones alone.
        if (setting)
            clockSettings_.push_back(*setting);
        return verdict(setting.has_value());
    }
    if (key.starts_with("AT+"))
        return verdict(settings_.write(std::string_view(key).substr(3), argument));
    return refuse();
}

Reply CommandInterpreter::query(const std::string& key) const
{
    if (key == "AT" || key == "---")  // "---": the escape from communication mode
        return answer();
    if (key == "ATI")
        return answer("Manufacturer: Kestrun\r\nModel: Vexomet DTU-4G\r\nRevision: 2.1.0\r\nIMEI: 860000000000018\r\n");
    if (key == "AT+NOECHO")
        return answer({}, Reply::Action::EchoOff);
    if (key == "AT+SHOW")
        return listing();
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
        // query() is const, but settings_ is a reference, so the settings behind it can still be
        // changed.
        settings_.restoreDefaults();
        return answer();
    }
    if (key == "AT+RESET")
        return answer({}, Reply::Action::Restart);
    if (key == "AT+QUIT")
        return answer({}, Reply::Action::LeaveCommandMode);

    // Any parameter can be read back: "AT+MODE?" gives "+MODE: TCP".
    if (key.starts_with("AT+") && key.ends_with('?')) {
        // Drops "AT+" in front and '?' behind: "AT+MODE?" has 8 characters, and 8 - 4 = 4 leaves
        // "MODE".
        const std::string name = key.substr(3, key.size() - 4);
        if (const auto value = settings_.value(name))
            return answer("+" + name + ": " + *value + "\r\n");
    }
    return refuse();
}

Reply CommandInterpreter::listing() const
{
    Reply reply = answer(settings_.listing(
        {gpsListed_, traps_.longerLabelsFirst, traps_.missingParameter, traps_.oversizedListing}));
    reply.info = kListingInfo;
    if (traps_.withoutShowMarker)
        reply.body.erase(0, reply.body.find("\r\n") + 2);
    if (traps_.lineAfterVerdict) {
        // The last line moves behind the verdict and loses its line end.
        reply.body.pop_back();
        reply.body.pop_back();
        // With the final CR LF gone, rfind() finds the break before the last line: in "A\r\nB" it
        // is at 1, so the last line starts at 3.
        const std::size_t lastLine = reply.body.rfind("\r\n") + 2;
        reply.trailer = reply.body.substr(lastLine);
        reply.body.erase(lastLine);
    }
    return reply;
}

}  // namespace quillon::sim
