/*
 * Runs a Modem on its own thread, joined to a pseudo-terminal. The thread repeats one pass: tick
 * the modem, transmit what is due, count the pass, then sleep in poll and feed what arrives to the
 * modem. Other threads work on the same modem and line under mutex_, which the thread gives up
 * while it polls. Calls that change something also write to wakeFd_, so the thread wakes and works
 * out its next deadline afresh.
 */
#include "sim/modem_simulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace quillon::sim {

namespace {

// While nobody holds the port, the master only reports a hang-up, which
// poll cannot wait on; the simulator looks again this often.
constexpr int kPeerWatchMs = 20;
// A full line wakes the simulator when it drains; this bounds the wait.
constexpr int kFullLineRetryMs = 10;

}  // namespace

ModemSimulator::ModemSimulator(ModemTimings timings) : modem_(timings)
{
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    // Started last, because run() uses the wake descriptor and the other members straight away.
    thread_ = std::thread([this] { run(); });
}

// The flag alone would not end an idle thread, whose poll may have no time-out, so a wake must
// follow. The descriptor is closed after the join because the thread uses it until then.
ModemSimulator::~ModemSimulator()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
    ::close(wakeFd_);
}

std::string ModemSimulator::portPath() const
{
    std::lock_guard lock(mutex_);
    return line_.slavePath();
}

// The change runs with mutex_ held, and that mutex is not recursive, so it must not call this
// object's locking methods. It has finished when update() returns, which is why callers can
// capture by reference.
void ModemSimulator::update(const std::function<void(Modem&, TimePoint)>& change)
{
    {
        std::lock_guard lock(mutex_);
        // Whatever the tool sent before this call reaches the modem first: a
        // probe sent while the modem was off must not be heard at power-on.
        receivePending();
        change(modem_, SimClock::now());
    }
    wake();
}

void ModemSimulator::powerOn()
{
    update([](Modem& modem, TimePoint now) { modem.powerOn(now); });
}

void ModemSimulator::powerOnAfter(Milliseconds delay)
{
    update([delay](Modem& modem, TimePoint now) { modem.powerOnAt(now + delay); });
}

void ModemSimulator::powerOff()
{
    update([](Modem& modem, TimePoint) { modem.powerOff(); });
}

ModemMode ModemSimulator::mode() const
{
    std::lock_guard lock(mutex_);
    return modem_.mode();
}

void ModemSimulator::setLineRate(int baud)
{
    update([baud](Modem& modem, TimePoint) { modem.output().setLineRate(baud); });
}

void ModemSimulator::unplug()
{
    {
        std::lock_guard lock(mutex_);
        line_.close();
    }
    wake();
}

bool ModemSimulator::toolHoldsPort() const
{
    std::lock_guard lock(mutex_);
    return line_.peerConnected();
}

void ModemSimulator::failCommand(std::string_view command, int times)
{
    update([&](Modem& modem, TimePoint) { modem.faults().failCommand(command, times); });
}

void ModemSimulator::dropReply(std::string_view command, int times)
{
    update([&](Modem& modem, TimePoint) { modem.faults().dropReply(command, times); });
}

void ModemSimulator::delayReply(std::string_view command, Milliseconds delay, int times)
{
    update([&](Modem& modem, TimePoint) { modem.faults().delayReply(command, delay, times); });
}

void ModemSimulator::cutReply(std::string_view command, std::size_t keptBytes, int times)
{
    update([&](Modem& modem, TimePoint) { modem.faults().cutReply(command, keptBytes, times); });
}

void ModemSimulator::splitReplies(std::size_t pieceBytes, Milliseconds gap)
{
    update([&](Modem& modem, TimePoint) { modem.output().setSplit(pieceBytes, gap); });
}

void ModemSimulator::insertNulInReplies(bool on)
{
    update([on](Modem& modem, TimePoint) { modem.setNulInReplies(on); });
}

void ModemSimulator::omitGpsFromListing(bool on)
{
    update([on](Modem& modem, TimePoint) { modem.setGpsListed(!on); });
}

void ModemSimulator::sendNoise(std::size_t bytes)
{
    update([bytes](Modem& modem, TimePoint now) { modem.sendNoise(bytes, now); });
}

void ModemSimulator::nakFrame(int frame)
{
    update([frame](Modem& modem, TimePoint) { modem.loader().nakFrame(frame); });
}

void ModemSimulator::setTraps(const ModemTraps& traps)
{
    update([&](Modem& modem, TimePoint) { modem.setTraps(traps); });
}

ModemTraps ModemSimulator::traps() const
{
    std::lock_guard lock(mutex_);
    return modem_.traps();
}

void ModemSimulator::clearFaults()
{
    // A single update() keeps the thread from running a pass with half the faults cleared. The
    // line rate and compact replies keep their settings.
    update([](Modem& modem, TimePoint) {
        modem.faults().clear();
        modem.loader().nakFrame(0);
        modem.output().setSplit(0, {});
        modem.setNulInReplies(false);
        modem.setGpsListed(true);
        modem.setTraps({});
    });
}

void ModemSimulator::setCompactReplies(bool on)
{
    update([on](Modem& modem, TimePoint) { modem.setCompactReplies(on); });
}

std::optional<std::string> ModemSimulator::value(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    return modem_.settings().value(name);
}

bool ModemSimulator::setValue(std::string_view name, std::string value)
{
    bool known = false;
    update([&](Modem& modem, TimePoint) { known = modem.settings().set(name, std::move(value)); });
    return known;
}

std::string ModemSimulator::listing() const
{
    std::lock_guard lock(mutex_);
    return modem_.listing();
}

std::vector<std::string> ModemSimulator::receivedCommands() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> commands;
    for (const ReceivedCommand& received : modem_.commands())
        commands.push_back(received.command);
    return commands;
}

std::vector<ReceivedCommand> ModemSimulator::commandLog() const
{
    std::lock_guard lock(mutex_);
    // The result is built before the lock is released, so the caller gets a snapshot.
    return modem_.commands();
}

std::vector<ClockSetting> ModemSimulator::clockSettings() const
{
    std::lock_guard lock(mutex_);
    return modem_.clockSettings();
}

std::string ModemSimulator::receivedBytes() const
{
    std::lock_guard lock(mutex_);
    return modem_.bytes();
}

std::string ModemSimulator::firmwareImage() const
{
    std::lock_guard lock(mutex_);
    return modem_.loader().image();
}

std::vector<FirmwareFrame> ModemSimulator::firmwareFrames() const
{
    std::lock_guard lock(mutex_);
    return modem_.loader().frames();
}

std::vector<std::string> ModemSimulator::firmwareGaps() const
{
    std::lock_guard lock(mutex_);
    return modem_.loader().gaps();
}

bool ModemSimulator::firmwareComplete() const
{
    std::lock_guard lock(mutex_);
    return modem_.loader().complete();
}

void ModemSimulator::clearRecords()
{
    update([](Modem& modem, TimePoint) { modem.clearRecords(); });
}

std::optional<LineSettings> ModemSimulator::lineSettings() const
{
    std::lock_guard lock(mutex_);
    if (!line_.isOpen())
        return std::nullopt;
    return LineSettings::ofTerminal(line_.masterFd());
}

std::optional<LineSettings> ModemSimulator::openingLineSettings() const
{
    std::lock_guard lock(mutex_);
    return openingSettings_;
}

bool ModemSimulator::waitUntil(const std::function<bool()>& condition, Milliseconds timeout) const
{
    const TimePoint deadline = SimClock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Noted before the check, so a pass during it is not missed: with seen = 41, if the
        // counter reaches 42 while the condition runs unlocked, the wait ends at once and the
        // condition is checked again.
        const unsigned long seen = changes_;
        lock.unlock();
        if (condition())
            return true;
        lock.lock();
        if (!changed_.wait_until(lock, deadline, [&] { return changes_ != seen; })) {
            lock.unlock();
            return condition();
        }
    }
}

// Compares the whole text, argument included, and also matches a command already on record; call
// clearRecords() first to wait for a new one.
bool ModemSimulator::waitForCommand(std::string_view command, Milliseconds timeout) const
{
    return waitUntil(
        [&] {
            const auto commands = receivedCommands();
            return std::find(commands.begin(), commands.end(), command) != commands.end();
        },
        timeout);
}

bool ModemSimulator::waitForMode(ModemMode wanted, Milliseconds timeout) const
{
    return waitUntil([&] { return mode() == wanted; }, timeout);
}

// An eventfd adds up its writes, so several wakes before the next read end one sleep. A write
// refused because the counter is full can be ignored: the descriptor is readable then anyway.
void ModemSimulator::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void ModemSimulator::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const TimePoint now = SimClock::now();
        modem_.tick(now);
        transmit(now);
        ++changes_;
        changed_.notify_all();
        exchange(lock);
    }
}

void ModemSimulator::transmit(TimePoint now)
{
    std::string bytes = modem_.output().takeDue(now);
    // Without a listener the bytes are lost, as on a real line.
    if (bytes.empty() || !line_.peerConnected())
        return;
    const long written = line_.write(bytes);
    // A full line may take a part or nothing. If 120 of 300 bytes went out, the other 180 return
    // to the front of the queue and exchange() waits for room.
    if (written >= 0 && written < static_cast<long>(bytes.size())) {
        modem_.output().putBack(bytes.substr(static_cast<std::size_t>(written)), now);
        lineWaiting_ = true;
    }
}

// Sleeps until bytes arrive, a call wakes the thread or the modem's next
// deadline, and feeds what arrived to the modem.
void ModemSimulator::exchange(std::unique_lock<std::mutex>& lock)
{
    const bool connected = line_.peerConnected();
    const TimePoint deadline = modem_.nextDeadline();
    int timeoutMs = -1;
    if (deadline != TimePoint::max()) {
        // Rounded up, since 3.2 ms cut to 3 would wake the thread early and leave it polling with
        // 0 until the deadline. The inner min turns a deadline already past into a wait of 0.
        const auto wait = std::chrono::ceil<Milliseconds>(deadline - std::min(deadline, SimClock::now()));
        // Capped before the cast so that it fits an int; a later deadline only costs extra passes.
        timeoutMs = static_cast<int>(std::min<Milliseconds::rep>(wait.count(), 60'000));
        // Bytes put back are due at once, so a deadline taken from them would give a time-out of 0
        // and a busy loop while the line is full.
        if (lineWaiting_)
            timeoutMs = std::max(timeoutMs, kFullLineRetryMs);
    }
    if (!connected && line_.isOpen())
        timeoutMs = timeoutMs < 0 ? kPeerWatchMs : std::min(timeoutMs, kPeerWatchMs);

    // POLLOUT is asked for only while bytes wait; a line with room is ready at once, and poll
    // would not sleep.
    const short lineEvents = static_cast<short>(POLLIN | (lineWaiting_ ? POLLOUT : 0));
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {line_.masterFd(), lineEvents, 0}};
    lock.unlock();
    ::poll(fds, connected ? 2 : 1, timeoutMs);
    lock.lock();

    std::uint64_t wakes = 0;
    // Resets the counter, or the next poll would return at once. The descriptor is non-blocking,
    // so without a pending wake the read just fails.
    [[maybe_unused]] const ssize_t drained = ::read(wakeFd_, &wakes, sizeof wakes);
    // unplug() may have closed the line while the lock was released for poll.
    if (!connected || !line_.isOpen())
        return;
    if (fds[1].revents & POLLOUT)
        lineWaiting_ = false;
    receivePending();
}

// The caller must hold mutex_. Input longer than the buffer reaches the modem in several receive()
// calls.
void ModemSimulator::receivePending()
{
    if (!line_.peerConnected())
        return;
    char buffer[4096];
    long count = 0;
    while ((count = line_.read(buffer, sizeof buffer)) > 0) {
        // A changed count marks the first bytes read since a new opening; the settings are taken
        // before the modem handles them.
        if (line_.openings() != settingsOpening_) {
            settingsOpening_ = line_.openings();
            openingSettings_ = LineSettings::ofTerminal(line_.masterFd());
        }
        modem_.receive(std::string_view(buffer, static_cast<std::size_t>(count)), SimClock::now());
    }
}

}  // namespace quillon::sim
