/*
 * Parses the first certificate in the PEM text and has OpenSSL match it against the host, as an
 * address or as a DNS name; text that does not parse counts as no match.
 */
#include "serial/certificatehost.h"

#include "serial/networkportaddress.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

namespace quillon {

bool CertificateNamesHost(const QByteArray& pem, const QString& host)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    if (!input)
        return false;
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr),
                                                                  X509_free);
    if (!certificate)
        return false;
    const QByteArray name = host.toUtf8();
    // Compared with 1 because OpenSSL reports errors as negative numbers, which would otherwise
    // count as true.
    if (NetworkPortAddress::IsAddress(host))
        return X509_check_ip_asc(certificate.get(), name.constData(), 0) == 1;
    return X509_check_host(certificate.get(), name.constData(), size_t(name.size()), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS,
                           nullptr) == 1;
}

}  // namespace quillon
