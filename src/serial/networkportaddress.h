#pragma once
// A port on a port server, named by a URL: rfc2217://HOST:PORT, socket://HOST:PORT, and their
// +tls forms, which take ?ca=FILE (without it, the system's trusted certificates).

#include <QString>

#include <optional>

namespace quillon {

struct NetworkPortAddress {
    enum class Protocol { Rfc2217, Socket };

    Protocol protocol = Protocol::Rfc2217;
    bool tls = false;
    QString host;  // a name or an address, IPv6 without brackets
    int port = 0;
    QString caFile;

    // "host:port", "[v6]:port": how texts name the server.
    QString HostPort() const;

    // An IPv4 or IPv6 address, not a name.
    static bool IsAddress(const QString& host);
    // True for any name with a scheme, so that a mistyped URL is refused as one, not opened as a file.
    static bool IsNetworkPortName(const QString& name);
    // Nullopt for a malformed URL. The host and the CA file reach the connection's own syntax, so
    // only plain host names and addresses pass, and no text but ?ca= after the port.
    static std::optional<NetworkPortAddress> Parse(const QString& name);
};

}  // namespace quillon
