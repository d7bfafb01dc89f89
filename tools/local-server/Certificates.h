#pragma once
// The local server's TLS identity, made new at every start: a CA of its own
// and a server certificate for 127.0.0.1 and localhost signed by it. The two
// private keys are written to the data folder readable by the owner only
// ("ca-key.pem", "server-key.pem"); the certificates beside them ("ca.pem",
// "server.pem"). The client trusts "ca.pem".

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace LocalServer {

class Certificates {
public:
    // Makes the CA and the server certificate and writes them to `dataDir`.
    // ServerError when a key cannot be made or a file not written.
    explicit Certificates(const std::string& dataDir);
    ~Certificates();
    Certificates(const Certificates&) = delete;
    Certificates& operator=(const Certificates&) = delete;

    X509* ServerCertificate() const { return m_serverCertificate; }
    EVP_PKEY* ServerKey() const { return m_serverKey; }
    const std::string& CaFile() const { return m_caFile; }

private:
    void Free();

    X509* m_caCertificate = nullptr;
    EVP_PKEY* m_caKey = nullptr;
    X509* m_serverCertificate = nullptr;
    EVP_PKEY* m_serverKey = nullptr;
    std::string m_caFile;
};

} // namespace LocalServer
