// HTTPS with a certificate of our own making: the client that trusts it logs in, one that does
// not is refused before anything is sent.
#include "ServerHarness.h"

#include "Platform/GameServer/HttpGameServerClient.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace Hearthly::Server::Testing
{
namespace
{

// A self-signed certificate for 127.0.0.1, written as PEM.
bool MakeCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (key == nullptr || cert == nullptr)
        return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}})
    {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    const bool signedOk = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* certOut = std::fopen(certFile.c_str(), "wb");
    FILE* keyOut = std::fopen(keyFile.c_str(), "wb");
    const bool written = certOut && keyOut && PEM_write_X509(certOut, cert) &&
                         PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (certOut)
        std::fclose(certOut);
    if (keyOut)
        std::fclose(keyOut);
    X509_free(cert);
    EVP_PKEY_free(key);
    return signedOk && written;
}

TEST(ServerTlsTest, TheClientLogsInOverHttpsOnlyWhenItTrustsTheCertificate)
{
    const auto folder = MakeTempFolder("hearthly-server-tls");
    ASSERT_TRUE(MakeCertificate(folder / "cert.pem", folder / "key.pem"));
    SqliteServerStorage storage;
    std::string error;
    ASSERT_TRUE(storage.Open((folder / "server.sqlite").string(), error)) << error;
    FakeServerClock clock;
    Platform::CapturingLog log;
    RequestHandler handler(storage, clock, HandlerSettings{TestServerKey}, log);
    GameServer server(
        handler,
        LoopbackListen(4, (folder / "cert.pem").string(), (folder / "key.pem").string()), log);
    ASSERT_TRUE(server.Start(error)) << error;

    Platform::ManualClock runLoopClock;
    Platform::Scheduler scheduler(runLoopClock);
    auto login = [&](const std::string& caFile)
    {
        Platform::GameServerSettings settings;
        settings.Url = "https://127.0.0.1:" + std::to_string(server.Port());
        settings.ServerKey = TestServerKey;
        settings.CaCertFile = caFile;
        Platform::HttpGameServerClient client(scheduler, log, settings);
        std::optional<Platform::GameServerAuthResult> result;
        client.AuthenticateDevice("tls-device-0001", true, [&](const auto& r) { result = r; });
        for (int i = 0; i < 5000 && !result; ++i)
        {
            scheduler.RunDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return result;
    };
    const auto trusted = login((folder / "cert.pem").string());
    ASSERT_TRUE(trusted);
    EXPECT_TRUE(trusted->Session) << trusted->Error.Message;
    const auto untrusted = login("");
    ASSERT_TRUE(untrusted);
    EXPECT_FALSE(untrusted->Session);
    EXPECT_EQ(untrusted->Error.Status, 0);
    server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
} // namespace Hearthly::Server::Testing
