#include "serial/certificatehost.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <memory>

namespace quillon {

namespace {

bool IsAddress(const QByteArray& host)
{
    in6_addr v6{};
    in_addr v4{};
    return inet_pton(AF_INET6, host.constData(), &v6) == 1 || inet_pton(AF_INET, host.constData(), &v4) == 1;
}

}  // namespace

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
    if (IsAddress(name))
        return X509_check_ip_asc(certificate.get(), name.constData(), 0) == 1;
    return X509_check_host(certificate.get(), name.constData(), size_t(name.size()), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS,
                           nullptr) == 1;
}

}  // namespace quillon
