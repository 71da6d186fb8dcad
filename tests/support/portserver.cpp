/*
 * Puts a ser2net process in front of the given devices on loopback ports and ends it with the
 * object. The constructor makes the certificates once, then for up to three attempts picks ports,
 * writes the configuration, starts the server and waits until the kernel lists the ports as
 * listening. `served` and `ports` run in parallel: one index names a device, its port and its URL.
 * Keys, certificates and configuration lie in the temporary folder, which has to last as long as
 * the server.
 */
#include "support/portserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace quillon::test {

namespace {

// True only for a normal exit with code 0 within 60 seconds. A program that cannot be started
// fails the wait, and one still running is killed when `process` is destroyed.
bool Run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The ports in LISTEN state on this machine, from the kernel's table.
std::vector<int> ListeningPorts()
{
    std::vector<int> listening;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return listening;
    table.readLine();  // heading
    while (!table.atEnd()) {
        // simplified() removes the leading blanks, so the fields keep their places: 1 is the local
        // address, 3 the state. The port is in hex after the colon: "0100007F:1F90" gives 8080.
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() > 3 && fields[3] == "0A")
            listening.push_back(fields[1].split(':').value(1).toInt(nullptr, 16));
    }
    return listening;
}

QString Scheme(Served as)
{
    // Without a default case, a compiler that checks switches can point here when Served grows.
    switch (as) {
    case Served::Rfc2217:
        return QStringLiteral("rfc2217");
    case Served::Raw:
        return QStringLiteral("socket");
    case Served::Rfc2217Tls:
        return QStringLiteral("rfc2217+tls");
    case Served::RawTls:
        return QStringLiteral("socket+tls");
    }
    return {};
}

// Url and WriteConfiguration both ask this, so a URL names a CA exactly when its port has the ssl
// layer.
bool IsTls(Served as)
{
    return as == Served::Rfc2217Tls || as == Served::RawTls;
}

}  // namespace

std::vector<int> FreeTcpPorts(std::size_t count)
{
    // All held at once, so that the kernel hands out a different one each time.
    std::vector<int> probes;
    std::vector<int> ports;
    // The address keeps port 0, so bind lets the kernel choose and getsockname tells which port it
    // was. A probe that fails adds none: the result may be shorter than `count`, and callers must
    // compare.
    for (std::size_t i = 0; i < count; ++i) {
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            ports.push_back(ntohs(address.sin_port));
        probes.push_back(probe);
    }
    for (const int probe : probes)
        ::close(probe);
    return ports;
}

// 0 when no port could be had.
int FreeTcpPort()
{
    const std::vector<int> ports = FreeTcpPorts(1);
    return ports.empty() ? 0 : ports.front();
}

// A port found free may be taken by another process before the server binds it: then the server
// starts again on other ports.
PortServer::PortServer(const std::vector<ServedDevice>& devices) : served(devices)
{
    if (!folder.isValid() || !MakeCertificates())
        return;
    // Error output joins the normal output, so that readAll in WaitUntilListening gets both for
    // the problem text.
    server.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its server with it.
    server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    for (int attempt = 0; attempt < 3; ++attempt) {
        // An empty problem means listening, so the reason an earlier attempt left must not outlast
        // a later success.
        problem.clear();
        ports = FreeTcpPorts(served.size());
        if (ports.size() != served.size() || !WriteConfiguration())
            return;
        server.start(QStringLiteral("ser2net"), {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"),
                                                 folder.filePath(QStringLiteral("ser2net.yaml"))});
        if (!server.waitForStarted(10000)) {
            problem = QStringLiteral("ser2net did not start: ") + server.errorString();
            return;
        }
        if (WaitUntilListening())
            return;
        // QProcess cannot start again while the old server runs, and that one may hold some of its
        // ports.
        Stop();
    }
}

// The server ends before the folder with its files is removed. When it never started, Stop returns
// at once.
PortServer::~PortServer()
{
    Stop();
}

void PortServer::Stop()
{
    // Not only a shortcut: without a process processId() is 0, and kill with 0 would signal the
    // test's own process group.
    if (server.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(server.processId()), SIGTERM);
    // Five seconds to end on SIGTERM, then SIGKILL and a second wait, so that the process is gone
    // on return.
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished(5000);
    }
}

QString PortServer::Url(std::size_t index, const QString& host) const
{
    QString url = Scheme(served.at(index).as) + QStringLiteral("://") + host + QLatin1Char(':') + QString::number(Port(index));
    if (IsTls(served.at(index).as))
        url += QStringLiteral("?ca=") + CaFile();
    return url;
}

bool PortServer::MakeCertificates()
{
    const QString dir = folder.path();
    const QString openssl = QStringLiteral("openssl");
    // Makes a key and a self-signed certificate in one step. The file names are relative, as Run
    // works in the folder.
    const auto authority = [&](const QString& name) {
        return Run(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=" + name + " test CA",
                             "-keyout", name + ".key", "-out", name + ".crt"},
                   dir);
    };
    QFile extensions(folder.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=DNS:localhost\n") < 0) {
        problem = QStringLiteral("the certificate's extension file could not be written");
        return false;
    }
    // Closing writes the buffered text out; openssl reads this file in the last step below.
    extensions.close();
    // The order matters: signing needs the key and certificate of "ca" and the server's request.
    // The first failure skips the rest.
    const bool made = authority(QStringLiteral("ca")) && authority(QStringLiteral("other-ca"))
                      && Run(openssl, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=localhost", "-keyout", "server.key",
                                       "-out", "server.csr"},
                             dir)
                      && Run(openssl, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                                       "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out", "server.crt"},
                             dir);
    if (!made)
        problem = QStringLiteral("openssl could not make the test certificates");
    return made;
}

bool PortServer::WriteConfiguration()
{
    QFile file(folder.filePath(QStringLiteral("ser2net.yaml")));
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("the ser2net configuration could not be written");
        return false;
    }
    // Declared after the file, so destroyed before it: the stream flushes into a file still open,
    // and the configuration is complete once this returns.
    QTextStream out(&file);
    const QString key = folder.filePath(QStringLiteral("server.key"));
    const QString certificate = folder.filePath(QStringLiteral("server.crt"));
    for (std::size_t i = 0; i < served.size(); ++i) {
        const Served as = served[i].as;
        // As the README advises: no answer waits for the client's delayed acknowledgement, nor for
        // more characters from the modem (chardelay, below).
        QString accepter = QStringLiteral("tcp(nodelay),127.0.0.1,%1").arg(Port(i));
        if (IsTls(as))
            accepter = QStringLiteral("ssl(key=%1,cert=%2),").arg(key, certificate) + accepter;
        if (as == Served::Rfc2217 || as == Served::Rfc2217Tls)
            accepter = QStringLiteral("telnet(rfc2217),") + accepter;
        out << "connection: &port" << i << "\n"
            << "  accepter: " << accepter << "\n"
            << "  connector: serialdev," << QString::fromStdString(served[i].device) << ",115200n81,local\n"
            << "  options:\n"
            << "    kickolduser: " << (served[i].kickOldUser ? "true" : "false") << "\n"
            << "    chardelay: false\n";
    }
    return true;
}

bool PortServer::WaitUntilListening()
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const std::vector<int> listening = ListeningPorts();
        if (std::all_of(ports.begin(), ports.end(), [&](int port) {
                return std::find(listening.begin(), listening.end(), port) != listening.end();
            }))
            return true;
        // A server that has ended will not listen any more, so the rest of the five seconds is not
        // waited out.
        if (server.state() == QProcess::NotRunning)
            break;
        QThread::msleep(20);
    }
    // Takes in what the server printed, as no event loop runs here to do it; readAll then has it
    // for the message.
    server.waitForReadyRead(0);
    problem = QStringLiteral("ser2net is not listening: ") + QString::fromUtf8(server.readAll());
    return false;
}

}  // namespace quillon::test
