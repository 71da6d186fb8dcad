/*
 * Checks a port URL and splits it into protocol, TLS flag, host, port and CA file. Parse refuses
 * at the first part that does not fit, so a returned address has passed each check. The scheme is
 * looked up before the query is read, because whether a CA file may be given depends on it.
 */
#include "serial/networkportaddress.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <arpa/inet.h>

#include <algorithm>

namespace quillon {

namespace {

struct Scheme {
    const char* name;
    NetworkPortAddress::Protocol protocol;
    bool tls;
};

constexpr Scheme kSchemes[] = {
    {"rfc2217", NetworkPortAddress::Protocol::Rfc2217, false},
    {"socket", NetworkPortAddress::Protocol::Socket, false},
    {"rfc2217+tls", NetworkPortAddress::Protocol::Rfc2217, true},
    {"socket+tls", NetworkPortAddress::Protocol::Socket, true},
};

// The connection's address syntax reads these words before a name as the address family.
bool IsFamilyWord(const QString& host)
{
    // The whole host is compared, so "ipv4" is refused as a name but "ipv4.lan" is not.
    return host.compare(QLatin1String("ipv4"), Qt::CaseInsensitive) == 0
           || host.compare(QLatin1String("ipv6"), Qt::CaseInsensitive) == 0
           || host.compare(QLatin1String("ipv6n4"), Qt::CaseInsensitive) == 0;
}

bool IsHostName(const QString& host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                                                        "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // The pattern has no colon, so an IPv6 address such as "::1" passes only through IsAddress.
    return (name.match(host).hasMatch() && !IsFamilyWord(host)) || NetworkPortAddress::IsAddress(host);
}

}  // namespace

QString NetworkPortAddress::HostPort() const
{
    // Only an IPv6 host contains a colon; the brackets keep its colons apart from the port's, as
    // in "[::1]:4000".
    const bool v6 = host.contains(QLatin1Char(':'));
    return (v6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') + QString::number(port);
}

bool NetworkPortAddress::IsAddress(const QString& host)
{
    const QByteArray text = host.toLatin1();
    in6_addr v6{};
    in_addr v4{};
    return inet_pton(AF_INET6, text.constData(), &v6) == 1 || inet_pton(AF_INET, text.constData(), &v4) == 1;
}

bool NetworkPortAddress::IsNetworkPortName(const QString& name)
{
    return name.contains(QLatin1String("://"));
}

std::optional<NetworkPortAddress> NetworkPortAddress::Parse(const QString& name)
{
    const QUrl url(name, QUrl::StrictMode);
    // The fragment is tested for null, not for empty, so even a bare "#" at the end is refused.
    if (!url.isValid() || !url.userInfo().isEmpty() || !url.fragment().isNull())
        return std::nullopt;
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return std::nullopt;
    NetworkPortAddress address;
    const auto scheme = std::find_if(std::begin(kSchemes), std::end(kSchemes),
                                     [&](const Scheme& known) { return url.scheme() == QLatin1String(known.name); });
    if (scheme == std::end(kSchemes))
        return std::nullopt;
    address.protocol = scheme->protocol;
    address.tls = scheme->tls;
    address.host = url.host();
    address.port = url.port();
    // QUrl gives -1 when the URL names no port, so a missing port is refused along with port 0.
    if (!IsHostName(address.host) || address.port <= 0)
        return std::nullopt;
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        // A caFile already set means a second "ca", which is refused rather than replacing the
        // first. An empty value is refused too, so an empty caFile can only mean that none was
        // given.
        if (key != QLatin1String("ca") || !address.tls || value.isEmpty() || !address.caFile.isEmpty())
            return std::nullopt;
        address.caFile = value;
    }
    return address;
}

}  // namespace quillon
