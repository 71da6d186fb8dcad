#pragma once
// Whether a server's certificate is issued to the host a port URL names: its DNS names, or its
// addresses for a host given as an address. OpenSSL's own matching (wildcards included).

#include <QByteArray>
#include <QString>

namespace quillon {

// `pem`: the certificate as PEM text.
bool CertificateNamesHost(const QByteArray& pem, const QString& host);

}  // namespace quillon
