#pragma once
// A real port server (Debian's ser2net) in front of serial devices, for tests and benchmarks: its
// configuration generated on free ports of 127.0.0.1, run in the foreground, stopped by its PID.
// TLS connections use a certificate authority made here with the openssl tool; the server's
// certificate names "localhost" only, so that 127.0.0.1 is a name it does not carry. A second
// authority signed nothing the server holds.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace quillon::test {

enum class Served { Rfc2217, Raw, Rfc2217Tls, RawTls };

struct ServedDevice {
    std::string device;  // e.g. a simulated modem's pseudo-terminal
    Served as = Served::Rfc2217;
    bool kickOldUser = true;  // false: a second client is refused while one is connected
};

class PortServer {
public:
    explicit PortServer(const std::vector<ServedDevice>& devices);
    ~PortServer();
    PortServer(const PortServer&) = delete;
    PortServer& operator=(const PortServer&) = delete;

    // Empty once started and listening on every port, else what went wrong.
    const QString& Problem() const { return problem; }
    int Port(std::size_t index) const { return ports.at(index); }
    // The port's URL with the given host; a TLS one names the right CA.
    QString Url(std::size_t index, const QString& host = QStringLiteral("127.0.0.1")) const;
    QString CaFile() const { return folder.filePath(QStringLiteral("ca.crt")); }
    // A CA that signed nothing the server holds.
    QString OtherCaFile() const { return folder.filePath(QStringLiteral("other-ca.crt")); }
    // SIGTERM to the server, then its end.
    void Stop();

private:
    bool MakeCertificates();
    bool WriteConfiguration();
    bool WaitUntilListening();

    std::vector<ServedDevice> served;
    std::vector<int> ports;
    QTemporaryDir folder;
    QProcess server;
    QString problem;
};

// Ports of 127.0.0.1 nothing listens on at the moment, all different.
std::vector<int> FreeTcpPorts(std::size_t count);
int FreeTcpPort();

}  // namespace quillon::test
