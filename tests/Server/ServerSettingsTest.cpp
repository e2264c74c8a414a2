#include "ServerSettings.h"

#include "Platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace Hearthly::Server
{
namespace
{

ServerSettings::EnvironmentLookup Environment(std::map<std::string, std::string> values)
{
    return [values](const char* name) -> std::optional<std::string>
    {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

TEST(ServerSettingsTest, ReadsTheCommandLineAndTakesTheKeyFromAFileOrTheEnvironment)
{
    const auto keyFile = std::filesystem::temp_directory_path() / "hearthly-settings-test.key";
    ASSERT_TRUE(Platform::Files::WriteAtomic(keyFile, "fromthefile1\n"));
    ServerSettings settings;
    // The key file beats the environment, and its trailing newline is not part of the key. The
    // lifetime is given in seconds and kept in milliseconds: 60 becomes 60000.
    EXPECT_EQ(ServerSettings::Parse({"--port", "7350", "--db", "postgresql:///game", "--server-key-file",
                                     keyFile.string(), "--session-ttl", "60", "--threads", "8"},
                                    Environment({{"HEARTHLY_SERVER_KEY", "fromtheenv12"}}), settings),
              std::nullopt);
    EXPECT_EQ(settings.Listen.Port, 7350);
    EXPECT_EQ(settings.Listen.Host, "127.0.0.1");
    EXPECT_EQ(settings.Listen.Threads, 8);
    EXPECT_TRUE(ServerSettings::IsPostgresUri(settings.Database));
    EXPECT_EQ(settings.Handler.ServerKey, "fromthefile1");
    EXPECT_EQ(settings.Handler.SessionTtlMs, 60000);

    ServerSettings fromEnvironment;
    // Without a key file the environment beats --server-key. Port 0 is accepted here, while 70000
    // is refused below.
    EXPECT_EQ(ServerSettings::Parse({"--port", "0", "--db", "s.sqlite", "--server-key", "fromargs1234"},
                                    Environment({{"HEARTHLY_SERVER_KEY", "fromtheenv12"}}), fromEnvironment),
              std::nullopt);
    EXPECT_EQ(fromEnvironment.Handler.ServerKey, "fromtheenv12");
    EXPECT_FALSE(ServerSettings::IsPostgresUri(fromEnvironment.Database));
    std::filesystem::remove(keyFile);
}

TEST(ServerSettingsTest, TakesTheDatabasePasswordFromAFileOrTheEnvironmentNeverTheUri)
{
    const auto passwordFile = std::filesystem::temp_directory_path() / "hearthly-settings-test.password";
    ASSERT_TRUE(Platform::Files::WriteAtomic(passwordFile, "from file\n"));
    ServerSettings fromFile;
    EXPECT_EQ(ServerSettings::Parse({"--port", "1", "--db", "postgresql://game@db.example.com/game", "--server-key",
                                     "key123456789", "--db-password-file", passwordFile.string()},
                                    Environment({{"HEARTHLY_DB_PASSWORD", "from env"}}), fromFile),
              std::nullopt);
    EXPECT_EQ(fromFile.DatabasePassword, "from file");
    ServerSettings fromEnvironment;
    EXPECT_EQ(ServerSettings::Parse({"--port", "1", "--db", "postgresql://game@db.example.com/game", "--server-key",
                                     "key123456789", "--allow-origin", "https://play.example.com"},
                                    Environment({{"HEARTHLY_DB_PASSWORD", "from env"}}), fromEnvironment),
              std::nullopt);
    EXPECT_EQ(fromEnvironment.DatabasePassword, "from env");
    EXPECT_EQ(fromEnvironment.Listen.AllowedOrigins, std::vector<std::string>{"https://play.example.com"});
    // A URI without a password still works as it is (libpq's ~/.pgpass, a trusted socket).
    ServerSettings none;
    EXPECT_EQ(ServerSettings::Parse({"--port", "1", "--db", "postgresql:///game?host=/run/pg", "--server-key",
                                     "key123456789"},
                                    Environment({}), none),
              std::nullopt);
    EXPECT_TRUE(none.DatabasePassword.empty());
    std::filesystem::remove(passwordFile);
}

TEST(ServerSettingsTest, RefusesIncompleteOrBadCommandLines)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--db", "s.sqlite", "--server-key", "k"},
        {"--port", "7350", "--server-key", "k"},
        {"--port", "7350", "--db", "s.sqlite"},
        {"--port", "70000", "--db", "s.sqlite", "--server-key", "k"},
        {"--port", "12x", "--db", "s.sqlite", "--server-key", "k"},
        {"--port", "1", "--db", "s.sqlite", "--server-key", "k", "--tls-cert", "c.pem"},
        {"--port", "1", "--db", "s.sqlite", "--server-key", "k", "--session-ttl", "100", "--refresh-ttl",
         "10"},
        {"--port", "1", "--db", "s.sqlite", "--server-key", "k:v"},
        {"--port", "1", "--db", "s.sqlite", "--server-key-file", "/nonexistent/key"},
        {"--port", "1", "--db", "s.sqlite", "--server-key", "k", "--verbose"},
        // A password on the command line is in everybody's process list.
        {"--port", "1", "--db", "postgresql://user:secret@host/db", "--server-key", "k"},
        {"--port", "1", "--db", "postgres://host/db?sslmode=require&password=secret", "--server-key", "k"},
        {"--port", "1", "--db", "postgresql://u@h/db", "--server-key", "k", "--db-password-file", "/nonexistent"},
        {"--port", "1", "--db", "s.sqlite", "--server-key", "k", "--db-password-file", "/etc/hostname"},
        {"--port", "1", "--db", "s.sqlite", "--server-key", "k", "--allow-origin", "play.example.com"},
        {"--port", "1", "--db", "s.sqlite", "--server-key", "k", "--max-connections-per-address", "0"},
        {"--port"},
    };
    for (const auto& args : bad)
    {
        ServerSettings settings;
        EXPECT_NE(ServerSettings::Parse(args, Environment({}), settings), std::nullopt)
            << ::testing::PrintToString(args);
    }
}

} // namespace
} // namespace Hearthly::Server
