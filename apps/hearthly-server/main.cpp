/*
 * Brings the server up from arguments and environment, then waits for INT or TERM and stops it.
 * Storage, clock and log are built before the handler, and the handler before the server, so they
 * are destroyed in the reverse order. The exit code is 0 for help or a normal stop, 2 for bad
 * settings, and 1 when the storage or the listening fails.
 */
#include "GameServer.h"
#include "RequestHandler.h"
#include "ServerSettings.h"
#include "StorageOpener.h"
#include "SystemServerClock.h"

#include "Platform/ConsoleLog.h"

#include <csignal>
#include <pthread.h>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace Hearthly;
    Platform::ConsoleLog log;
    Server::ServerSettings settings;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto problem = Server::ServerSettings::Parse(
        args,
        [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        settings);
    // Asked before the problem, so a request for help wins and exits with 0 even when parsing also
    // reported something.
    if (settings.ShowHelp)
    {
        Server::ServerSettings::PrintUsage(std::cout);
        return 0;
    }
    if (problem)
    {
        std::cerr << "hearthly-server: " << *problem << "\n";
        Server::ServerSettings::PrintUsage(std::cerr);
        return 2;
    }

    std::string error;
    auto storage = Server::StorageOpener::Open(settings.Database, settings.PostgresPoolSize, error);
    if (!storage)
    {
        log.Error("hearthly-server: " + error);
        return 1;
    }
    Server::SystemServerClock clock;
    Server::RequestHandler handler(*storage, clock, settings.Handler, log);
    Server::GameServer server(handler, settings.Listen, log);
    // Writing to a connection the client has closed would otherwise end the whole process; now the
    // write just fails with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // INT and TERM are taken by sigwait below; every thread started after this inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked signals stay pending instead of ending the process, so one that arrives during Start
    // is still picked up by sigwait and leads to an orderly Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::string bindError;
    if (!server.Start(bindError))
    {
        log.Error("hearthly-server: " + bindError);
        return 1;
    }
    log.Info("hearthly-server listening on " + std::string(server.IsTls() ? "https://" : "http://") +
             settings.Listen.Host + ":" + std::to_string(server.Port()) + " with " +
             Server::StorageOpener::Describe(settings.Database));
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    log.Info("hearthly-server stopped");
    return 0;
}
