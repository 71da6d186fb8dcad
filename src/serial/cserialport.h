#pragma once
// One serial device, one monitor thread that does all device I/O, a linear receive buffer filled by
// the monitor and drained by the owner, and a write buffer that any thread fills and the monitor drains.
// The owner (a QObject on the UI thread) learns about data and faults through window messages.

#include "serial/lineframing.h"
#include "serial/networkline.h"
#include "serial/portopenerror.h"
#include "serial/wakeup.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace quillon {

class SendGate;

// Fault codes carried in wParam of WM_SERIAL_FAULT.
inline constexpr int FAULT_PORT_CLOSED = 9999;
inline constexpr int FAULT_WRITE = 9998;
inline constexpr int FAULT_COMM_EVENT = 9997;

// A network port connects within this time, line settings included.
inline constexpr std::chrono::milliseconds kConnectTime{5000};

// A device call that failed on an opened port, while its line was set up or later on the monitor.
struct PortFault {
    const char* call = nullptr;  // null: none since the opening
    int error = 0;               // errno
    QString text;                // a network port's own account of its end, when it has one
};

class CSerialPort {
public:
    static constexpr uint32_t kBufferCapacity = 0xA00000;
    // More unread bytes than this switch the per-read notice from posted to sent.
    static constexpr uint32_t kReadyThreshold = 4096;
    // Compaction starts when the write position comes this close to the end of the receive buffer.
    static constexpr uint32_t kEndReserve = 256;

    // Capacities other than the default exist for tests that drive the buffer to its end.
    explicit CSerialPort(uint32_t receiveCapacity = kBufferCapacity, uint32_t writeCapacity = kBufferCapacity);
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens and configures the device, or connects to a port server when `devicePath` is a port URL
    // (rfc2217://, socket://, their +tls forms). False when the device could not be opened (also when another
    // program holds it, or the port's wake-ups could not be created), with the reason in
    // LastOpenError(); true otherwise, even when a configuration step failed. Such a step's error
    // box is posted, so that an owner closing the port on it does so after the opening returned.
    // A device or port server that holds another framing than asked is closed again: false, with
    // FramingRefused (or FramingUnconfirmed) and what it holds.
    bool InitPort(QObject* owner, const QString& devicePath, int baudRate, const LineFraming& framing = {});
    // The framing the last InitPort asked for.
    const LineFraming& Framing() const { return framing; }
    // What the line carries in a second, start and stop bits included.
    int64_t LineBytesPerSecond() const { return baud / framing.BitsPerCharacter(); }
    // Tests give a network port less time to answer.
    void SetConnectTime(std::chrono::milliseconds time) { connectTime = time; }
    std::chrono::milliseconds ConnectTime() const { return connectTime; }
    // Why the last InitPort returned false; {None, 0} after one that returned true.
    PortOpenFailure LastOpenError() const { return openFailure; }
    // The first call that failed on this opening: the cause of what followed.
    PortFault FirstFault() const;
    // Starts PortMonitor on the opened device; does nothing when the port was closed since InitPort
    // (its buffers are gone) or InitPort could not create the wake-ups, since such a monitor could
    // never be stopped.
    void StartMonitor();
    void ClosePort();

    bool IsOpen() const;
    QString DevicePath() const;
    // Counts the openings; every message to the owner carries it as its source(), and the data
    // notifications also as lParam.
    int PortNumber() const { return portNumber; }

    // Queues bytes for the monitor to send. A request that would fill the write buffer is dropped
    // whole; false then (and when the port is closed).
    bool WriteToPortBuf(const char* bytes, uint32_t count);
    // Bytes queued that the line has not sent yet: in the write buffer, in the monitor's hands and,
    // on a serial device, in the driver's output queue. 0 when the port is closed.
    int64_t UnwrittenBytes() const;
    // Copies up to `maximum` unread bytes and a NUL behind them; returns the number of bytes copied.
    uint32_t ReadFromPortBuf(uint32_t maximum, char* destination);

private:
    struct Positions {
        uint32_t readPos;
        uint32_t writePos;
    };

    static void PortMonitor(CSerialPort* port);
    bool MonitorPass();
    void ReceiveChar();
    void WriteChar();
    void ShowCommError(const char* call, int error);
    void RecordFault(const char* call, int error, const QString& text = {});
    QByteArray CommErrorText(const char* call, int error) const;

    bool OpenNetwork(const QString& url, int baudRate);
    bool FramingTaken(int fd);
    bool CreateWakeups();
    bool WakeupsReady() const;
    bool BuffersReady();
    static const char* ConfigureLine(int fd, int baudRate, const LineFraming& framing);
    void AllocateBuffers();
    void StopMonitor();
    void CloseDevice();
    void ReleaseBuffers();
    bool ReceiveRoomAwaited();
    std::span<char> ReceiveRoom();
    Positions StoreReceived(uint32_t count);
    void CompactNearEnd();
    void NotifyReceived(unsigned char lastByte, Positions at);
    bool TakeNextWrite();
    void ReportDeviceLost(const char* call, int error);

    std::unique_ptr<std::thread> monitorThread;
    // Guards device, network, devicePath and fault against readers on other threads. The first three
    // change only while no monitor runs, so the monitor itself reads them without the lock.
    mutable std::mutex portLock;
    Wakeup shutdownEvent;
    Wakeup writeEvent;
    Wakeup roomEvent;  // the owner made room in a receive buffer that was full
    int device = -1;
    std::unique_ptr<NetworkLine> network;  // the connection behind `device`, for a port URL
    std::chrono::milliseconds connectTime = kConnectTime;
    LineFraming framing;
    int baud = 0;
    QObject* owner = nullptr;
    QString devicePath;
    int portNumber = 0;
    PortOpenFailure openFailure;
    PortFault fault;
    std::shared_ptr<SendGate> gate;

    // Monitor thread only: the device went away, and the part of a write the line has not taken yet.
    bool deviceLost = false;
    QByteArray unsentWrite;
    qsizetype unsentOffset = 0;

    std::mutex writeLock;
    std::unique_ptr<char[]> writeBuffer;
    uint32_t pendingWrite = 0;
    uint32_t writeCapacity;
    std::atomic<int64_t> unwritten{0};  // queued by WriteToPortBuf, not yet taken by the device

    std::mutex receiveLock;
    std::unique_ptr<char[]> receiveBuffer;
    uint32_t readPos = 0;
    uint32_t writePos = 0;
    uint32_t receiveCapacity;
    bool waitingForRoom = false;  // the monitor stopped reading until the owner drains
};

}  // namespace quillon
