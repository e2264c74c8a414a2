/*
 * Turns the command line and one environment variable into checked server settings. Parse stores
 * values in one pass over the arguments, then applies the rules that need several options
 * together, such as the key's source and the order of the lifetimes. The first problem ends it
 * with a message; settings may be partly changed by then, so they are usable only after nullopt.
 */
#include "ServerSettings.h"

#include "Platform/Files.h"

#include <charconv>

namespace Hearthly::Server
{

namespace
{

// The whole text must be one decimal number: "80x", " 80", "+80" and an empty text are refused.
// value may already be overwritten when the range test fails, so read it only after true.
bool ParseNumber(const std::string& text, long long min, long long max, long long& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= min && value <= max;
}

// Cuts only the end, where a key file often has a line break; spaces in front stay part of the
// key.
std::string Trim(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

bool ServerSettings::IsPostgresUri(const std::string& database)
{
    // rfind with position 0 can match only at the start, which makes it a case-sensitive prefix
    // test.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::optional<std::string> ServerSettings::Parse(const std::vector<std::string>& args,
                                                 const EnvironmentLookup& environment, ServerSettings& settings)
{
    // The key sources are kept apart until the loop ends, since options come in any order and the
    // file outranks the others.
    std::optional<std::string> keyFromArgs;
    std::optional<std::string> keyFile;
    // Port 0 is a legal choice, so the number alone can not show whether --port was given.
    bool portGiven = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
        {
            // Leaves before the required options are checked, so a caller must look at ShowHelp
            // before using the rest.
            settings.ShowHelp = true;
            return std::nullopt;
        }
        auto next = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            // Advances the loop's own index, so the value is not read again as an option.
            out = args[++i];
            return true;
        };
        std::string value;
        long long number = 0;
        if (arg == "--port" || arg == "--threads" || arg == "--session-ttl" || arg == "--refresh-ttl" ||
            arg == "--pg-pool")
        {
            if (!next(value))
                return arg + " needs a number";
            // The cap on lifetimes keeps the later step to milliseconds in range: 315360000
            // becomes 315360000000.
            const long long max = arg == "--port" ? 65535 : arg == "--threads" || arg == "--pg-pool" ? 1024
                                                                                                       : 315360000;
            if (!ParseNumber(value, arg == "--port" ? 0 : 1, max, number))
                return arg + ": not a number in range: " + value;
            if (arg == "--port")
            {
                settings.Listen.Port = static_cast<int>(number);
                portGiven = true;
            }
            else if (arg == "--threads")
                settings.Listen.Threads = static_cast<int>(number);
            else if (arg == "--pg-pool")
                settings.PostgresPoolSize = static_cast<size_t>(number);
            else if (arg == "--session-ttl")
                settings.Handler.SessionTtlMs = number * 1000;
            else
                settings.Handler.RefreshTtlMs = number * 1000;
        }
        else if (arg == "--db" || arg == "--host" || arg == "--tls-cert" || arg == "--tls-key" ||
                 arg == "--server-key" || arg == "--server-key-file")
        {
            if (!next(value) || value.empty())
                return arg + " needs a value";
            if (arg == "--db")
                settings.Database = value;
            else if (arg == "--host")
                settings.Listen.Host = value;
            else if (arg == "--tls-cert")
                settings.Listen.TlsCertFile = value;
            else if (arg == "--tls-key")
                settings.Listen.TlsKeyFile = value;
            else if (arg == "--server-key")
                keyFromArgs = value;
            else
                keyFile = value;
        }
        else
            return "unknown option: " + arg;
    }
    if (!portGiven)
        return "--port is required";
    if (settings.Database.empty())
        return "--db is required (a SQLite file or postgresql://...)";
    if (settings.Listen.TlsCertFile.empty() != settings.Listen.TlsKeyFile.empty())
        return "--tls-cert and --tls-key go together";
    // A file that was named must be readable; a failure does not fall back to the environment.
    // Neither does an empty file, which ends in the missing-key message below.
    if (keyFile)
    {
        std::string error;
        const auto text = Platform::Files::ReadAll(*keyFile, &error);
        if (!text)
            return "can not read the server key: " + error;
        settings.Handler.ServerKey = Trim(*text);
    }
    else if (auto fromEnvironment = environment("HEARTHLY_SERVER_KEY"); fromEnvironment && !fromEnvironment->empty())
        settings.Handler.ServerKey = Trim(*fromEnvironment);
    else if (keyFromArgs)
        settings.Handler.ServerKey = *keyFromArgs;
    if (settings.Handler.ServerKey.empty())
        return "no server key: give --server-key-file FILE or set HEARTHLY_SERVER_KEY";
    if (settings.Handler.ServerKey.size() > 256 || settings.Handler.ServerKey.find(':') != std::string::npos)
        return "the server key must be at most 256 characters and hold no ':'";
    // The defaults take part too: --refresh-ttl 3600 alone is refused, because the session default
    // of 7200000 ms exceeds 3600000 ms.
    if (settings.Handler.SessionTtlMs > settings.Handler.RefreshTtlMs)
        return "--session-ttl must not be longer than --refresh-ttl";
    return std::nullopt;
}

void ServerSettings::PrintUsage(std::ostream& out)
{
    // The lifetime and pool defaults in this text repeat the member initialisers by hand, so
    // change both together.
    out << "hearthly-server --port N --db FILE|postgresql://... [options]\n"
           "  --port N               port to listen on (0: any free port, printed at start)\n"
           "  --db FILE              SQLite database file (created when missing)\n"
           "  --db postgresql://...  PostgreSQL database shared by any number of server processes\n"
           "  --host ADDRESS         address to listen on (default 127.0.0.1; 0.0.0.0 for all)\n"
           "  --tls-cert FILE --tls-key FILE   serve HTTPS with this certificate and key (PEM)\n"
           "  --server-key-file FILE the key game builds present (else $HEARTHLY_SERVER_KEY,\n"
           "                         else --server-key KEY)\n"
           "  --session-ttl S        lifetime of a session token in seconds (default 7200)\n"
           "  --refresh-ttl S        lifetime of a refresh token in seconds (default 2592000)\n"
           "  --threads N            connections served at once (default 64)\n"
           "  --pg-pool N            PostgreSQL connections per process (default 16)\n";
}

} // namespace Hearthly::Server
