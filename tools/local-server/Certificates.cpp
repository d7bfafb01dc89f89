/*
 * Makes a fresh certificate authority and a server certificate signed by it, keeps them in memory
 * and writes them with their keys as PEM files to the data folder. The constructor does it all in
 * order: keys, CA certificate, server certificate, files. Failures are reported as ServerError,
 * and the OpenSSL objects held in the members are released through Free on both the failure path
 * and destruction. Since every construction draws new keys, a client must use the ca.pem of the
 * current run.
 */
#include "tools/local-server/Certificates.h"

#include "tools/local-server/LocalServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <utility>

namespace LocalServer {

namespace {

void Require(bool ok, const char* what) {
    if (!ok) throw ServerError(std::string("local server certificates: cannot ") + what);
}

// Runs a PEM writer against a memory buffer and returns what it wrote. The callback must return 1
// on success, as the OpenSSL PEM writers do.
std::string Pem(const std::function<int(BIO*)>& write) {
    BIO* memory = BIO_new(BIO_s_mem());
    Require(memory != nullptr && write(memory) == 1, "write a PEM text");
    char* data = nullptr;
    const long length = BIO_get_mem_data(memory, &data);
    // data points into the buffer and has no terminating zero, so the text is copied by length
    // before the buffer is freed.
    std::string text(data, static_cast<std::size_t>(length));
    BIO_free(memory);
    return text;
}

// Replaces `path` by a new file with `mode` holding `text`. The file is made
// with its final mode, so a key is never readable by others, not even briefly.
void WriteFile(const std::filesystem::path& path, const std::string& text, mode_t mode) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    // O_EXCL makes the open fail if something is at the path again after the removal, so an
    // existing file or link is never written through. The process umask may clear bits of the mode
    // here; the fchmod after the writing sets it exactly.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        throw ServerError("local server certificates: cannot write " + path.string() + ": " + std::strerror(errno));
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take part of the text: if 600 of 1000 bytes go out, the next pass starts at
        // offset 600 with 400 left. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw ServerError("local server certificates: cannot write " + path.string());
        }
        written += static_cast<std::size_t>(n);
    }
    ::fchmod(fd, mode);
    ::close(fd);
}

// Without an issuer the certificate names itself as issuer, and issuerKey must then be its own
// key. The caller owns the result.
X509* MakeCertificate(EVP_PKEY* subjectKey, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa) {
    X509* cert = X509_new();
    Require(cert != nullptr, "make a certificate");
    // The stored version counts from zero, so 2 means X.509 version 3, the one that allows
    // extensions.
    X509_set_version(cert, 2);
    std::uint64_t serial = 0;
    Require(RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial) == 1, "draw a serial number");
    // Dropping one bit keeps the serial below 2^63, so it fits eight bytes with the sign bit
    // clear.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert), serial >> 1);
    // Starting an hour in the past lets a client whose clock is slightly behind accept the
    // certificate; it ends 30 days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
    X509_set_pubkey(cert, subjectKey);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("quarn local server"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // The name is copied, so for a self-signed certificate this must come after the entries have
    // been added to it.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The "hash" extension computes the key identifier from the subject certificate, so the public
    // key must already be set.
    X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    const std::pair<int, const char*> caExtensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                        {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                                        {NID_subject_key_identifier, "hash"}};
    const std::pair<int, const char*> serverExtensions[] = {{NID_basic_constraints, "critical,CA:FALSE"},
                                                            {NID_key_usage, "critical,digitalSignature"},
                                                            {NID_ext_key_usage, "serverAuth"},
                                                            {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"}};
    // The two arrays differ in length, 3 and 4 entries, so both are viewed as spans to give the
    // conditional one type.
    for (const auto& [nid, value] : isCa ? std::span<const std::pair<int, const char*>>(caExtensions)
                                         : std::span<const std::pair<int, const char*>>(serverExtensions)) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        Require(extension != nullptr && X509_add_ext(cert, extension, -1) == 1, "add a certificate extension");
        // X509_add_ext stores a copy, so this one remains ours to free.
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all fields and extensions set before it.
    Require(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "sign a certificate");
    return cert;
}

} // namespace

Certificates::Certificates(const std::string& dataDir) {
    try {
        m_caKey = EVP_EC_gen("P-256");
        m_serverKey = EVP_EC_gen("P-256");
        Require(m_caKey != nullptr && m_serverKey != nullptr, "make a key");
        // The CA comes first, as the server certificate takes its issuer name from it and is
        // signed with its key.
        m_caCertificate = MakeCertificate(m_caKey, "quarn local server CA", nullptr, m_caKey, true);
        m_serverCertificate = MakeCertificate(m_serverKey, "127.0.0.1", m_caCertificate, m_caKey, false);

        // The folder must already exist, since WriteFile creates files but no folders.
        const std::filesystem::path folder(dataDir);
        const auto key = [](EVP_PKEY* k) {
            return Pem([k](BIO* b) { return PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr); });
        };
        const auto cert = [](X509* c) { return Pem([c](BIO* b) { return PEM_write_bio_X509(b, c); }); };
        // The keys are written unencrypted, so the file mode alone limits reading to the owner.
        // The certificates hold no private key and may be read by everyone.
        WriteFile(folder / "ca-key.pem", key(m_caKey), 0600);
        WriteFile(folder / "server-key.pem", key(m_serverKey), 0600);
        WriteFile(folder / "server.pem", cert(m_serverCertificate), 0644);
        WriteFile(folder / "ca.pem", cert(m_caCertificate), 0644);
        m_caFile = (folder / "ca.pem").string();
    } catch (...) {
        // The destructor does not run when the constructor throws, so whatever was made so far is
        // released here.
        Free();
        throw;
    }
}

Certificates::~Certificates() { Free(); }

void Certificates::Free() {
    // The OpenSSL free functions accept null, so this works after a partly finished construction.
    // Clearing the pointers below makes a second call harmless.
    X509_free(m_serverCertificate);
    X509_free(m_caCertificate);
    EVP_PKEY_free(m_serverKey);
    EVP_PKEY_free(m_caKey);
    m_serverCertificate = m_caCertificate = nullptr;
    m_serverKey = m_caKey = nullptr;
}

} // namespace LocalServer
