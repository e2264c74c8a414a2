/*
 * Turns the command line, environment variables and secret files into the settings the server
 * starts with. One pass over the arguments checks and stores each option, while the sources of the
 * server key and the password are only remembered. Checks that involve several options run after
 * the pass, so the order of options does not matter to them. The first problem found ends parsing
 * with its text, and the settings may then be half filled.
 */
#include "ServerSettings.h"

#include "Platform/Files.h"

#include <charconv>

namespace Hearthly::Server
{

namespace
{

// Accepts only a whole decimal number: from_chars takes no leading space or plus sign, and ptr ==
// end refuses leftovers such as the x in 80x. After a false, value may already hold the number
// that was out of range.
bool ParseNumber(const std::string& text, long long min, long long max, long long& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= min && value <= max;
}

// Cuts at the end only, so a key file saved with a final newline gives the same key as one
// without.
std::string Trim(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Whether a postgresql:// URI carries a password (user:password@ or ?password=).
bool UriHasPassword(const std::string& uri)
{
    const size_t scheme = uri.find("://");
    if (scheme == std::string::npos)
        return false;
    const size_t authorityEnd = uri.find_first_of("/?", scheme + 3);
    const std::string authority = uri.substr(scheme + 3, authorityEnd == std::string::npos
                                                              ? std::string::npos
                                                              : authorityEnd - scheme - 3);
    // Only a colon before the last @ marks a password; in bob@db:5432 the colon belongs to the
    // port.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos)
        return true;
    const size_t query = uri.find('?');
    if (query == std::string::npos)
        return false;
    // The added & lets the first parameter match like the later ones, and keeps a longer name that
    // merely ends in password= from matching.
    const std::string params = "&" + uri.substr(query + 1);
    return params.find("&password=") != std::string::npos;
}

} // namespace

// rfind with position 0 can match only at the start, so this is a prefix test. Anything else is
// taken as a SQLite file name.
bool ServerSettings::IsPostgresUri(const std::string& database)
{
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

// A field whose option is absent keeps the value it came with, so the caller passes a fresh object
// to get the defaults.
std::optional<std::string> ServerSettings::Parse(const std::vector<std::string>& args,
                                                 const EnvironmentLookup& environment,
                                                 ServerSettings& settings)
{
    // Held back until the loop ends, because which source wins depends on its kind and not on its
    // place on the command line.
    std::optional<std::string> keyFromArgs;
    std::optional<std::string> keyFile;
    std::optional<std::string> passwordFile;
    // Port 0 is a valid request for any free port, so the number alone can not show that --port is
    // missing.
    bool portGiven = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Help ends parsing at once with success and skips the required options, so the caller has
        // to look at ShowHelp before using the rest.
        if (arg == "--help" || arg == "-h")
        {
            settings.ShowHelp = true;
            return std::nullopt;
        }
        // Moves i onto the value, which the loop's own ++i then steps past. The value is taken
        // whatever it looks like: --db --port makes --port the database name.
        auto next = [&](std::string& out)
        {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string value;
        long long number = 0;
        if (arg == "--port" || arg == "--threads" || arg == "--session-ttl" || arg == "--refresh-ttl" ||
            arg == "--pg-pool" || arg == "--io-threads" || arg == "--max-connections" ||
            arg == "--max-connections-per-address" || arg == "--header-timeout" || arg == "--idle-timeout")
        {
            if (!next(value))
                return arg + " needs a number";
            // The upper bounds keep the later conversions in range: 3600 seconds become 3600000
            // ms, which fits an int, while the longest lifetime becomes 315360000000 ms and needs
            // a 64-bit field.
            const long long max = arg == "--port"                                      ? 65535
                                  : arg == "--threads" || arg == "--pg-pool"           ? 1024
                                  : arg == "--io-threads"                              ? 64
                                  : arg == "--max-connections" ||
                                          arg == "--max-connections-per-address"       ? 1000000
                                  : arg == "--header-timeout" || arg == "--idle-timeout" ? 3600
                                                                                       : 315360000;
            // Only the port may be 0. A pool size of 0, meaning one per core, comes from leaving
            // the option out.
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
            else if (arg == "--io-threads")
                settings.Listen.IoThreads = static_cast<int>(number);
            else if (arg == "--max-connections")
                settings.Listen.MaxConnections = static_cast<int>(number);
            else if (arg == "--max-connections-per-address")
                settings.Listen.MaxConnectionsPerAddress = static_cast<int>(number);
            else if (arg == "--header-timeout")
                settings.Listen.HeaderTimeoutMs = static_cast<int>(number * 1000);
            else if (arg == "--idle-timeout")
                settings.Listen.IdleTimeoutMs = static_cast<int>(number * 1000);
            else if (arg == "--session-ttl")
                settings.Handler.SessionTtlMs = number * 1000;
            else
                settings.Handler.RefreshTtlMs = number * 1000;
        }
        else if (arg == "--db" || arg == "--host" || arg == "--tls-cert" || arg == "--tls-key" ||
                 arg == "--server-key" || arg == "--server-key-file" || arg == "--db-password-file" ||
                 arg == "--allow-origin")
        {
            if (!next(value) || value.empty())
                return arg + " needs a value";
            // An option given twice keeps its last value, except --allow-origin, which adds to a
            // list.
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
            else if (arg == "--db-password-file")
                passwordFile = value;
            else if (arg == "--allow-origin")
                settings.Listen.AllowedOrigins.push_back(value);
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
    if (IsPostgresUri(settings.Database))
    {
        // Anything on the command line is in every user's process list.
        if (UriHasPassword(settings.Database))
            return "no password in --db: give --db-password-file FILE or set HEARTHLY_DB_PASSWORD";
        // The file wins over the environment. Having neither is no error, since libpq can find a
        // password by itself.
        if (passwordFile)
        {
            std::string error;
            const auto text = Platform::Files::ReadAll(*passwordFile, &error);
            if (!text)
                return "can not read the database password: " + error;
            settings.DatabasePassword = Trim(*text);
        }
        else if (auto fromEnvironment = environment("HEARTHLY_DB_PASSWORD"); fromEnvironment)
            settings.DatabasePassword = *fromEnvironment;
    }
    else if (passwordFile)
        return "--db-password-file is for a PostgreSQL database";
    for (const std::string& origin : settings.Listen.AllowedOrigins)
        if (origin != "*" && origin.rfind("https://", 0) != 0 && origin.rfind("http://", 0) != 0)
            return "--allow-origin: expected * or an origin like https://play.example.com: " + origin;
    // True when exactly one of the two files is given; both or neither pass.
    if (settings.Listen.TlsCertFile.empty() != settings.Listen.TlsKeyFile.empty())
        return "--tls-cert and --tls-key go together";
    // The first source present decides, with no falling back: a key file that holds only a newline
    // trims to nothing and is refused below, even when the environment has a key. An empty
    // environment variable counts as absent.
    if (keyFile)
    {
        std::string error;
        const auto text = Platform::Files::ReadAll(*keyFile, &error);
        if (!text)
            return "can not read the server key: " + error;
        settings.Handler.ServerKey = Trim(*text);
    }
    else if (auto fromEnvironment = environment("HEARTHLY_SERVER_KEY");
             fromEnvironment && !fromEnvironment->empty())
        settings.Handler.ServerKey = Trim(*fromEnvironment);
    else if (keyFromArgs)
        settings.Handler.ServerKey = *keyFromArgs;
    if (settings.Handler.ServerKey.empty())
        return "no server key: give --server-key-file FILE or set HEARTHLY_SERVER_KEY";
    if (settings.Handler.ServerKey.size() > 256 || settings.Handler.ServerKey.find(':') != std::string::npos)
        return "the server key must be at most 256 characters and hold no ':'";
    // Compared after the loop so that the defaults take part: --refresh-ttl 3600 alone is refused,
    // because the default session of 7200000 ms would outlast 3600000 ms. Equal lifetimes pass.
    if (settings.Handler.SessionTtlMs > settings.Handler.RefreshTtlMs)
        return "--session-ttl must not be longer than --refresh-ttl";
    return std::nullopt;
}

// The defaults are written out by hand here and must follow the fields: 7200 seconds is
// SessionTtlMs, 2592000 seconds is RefreshTtlMs.
void ServerSettings::PrintUsage(std::ostream& out)
{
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
           "  --db-password-file FILE  the PostgreSQL password (else $HEARTHLY_DB_PASSWORD, else\n"
           "                         libpq's own ~/.pgpass; never in --db)\n"
           "  --threads N            requests run at once (default 32); connections hold none\n"
           "  --io-threads N         threads reading and writing sockets (default 4)\n"
           "  --max-connections N    open connections at most (default 8192)\n"
           "  --max-connections-per-address N   from one address (default 256; raise it behind a proxy)\n"
           "  --header-timeout S     a request's headers must arrive within S seconds (default 10)\n"
           "  --idle-timeout S       an idle keep-alive connection is closed after S seconds (default 30)\n"
           "  --allow-origin ORIGIN  a web page allowed to call the server (CORS); repeatable; * for any\n"
           "  --pg-pool N            PostgreSQL connections per process (default: one per core)\n";
}

} // namespace Hearthly::Server
