#include "GameServer.h"
#include "RateLimitedLog.h"
#include "RequestHandler.h"
#include "ServerSettings.h"
#include "StorageOpener.h"
#include "SystemServerClock.h"

#include "Platform/ConsoleLog.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <iostream>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv)
{
    using namespace Hearthly;
    // Log lines reach a redirected output at once, not when the buffer fills.
    std::cout << std::unitbuf;
    std::cerr << std::unitbuf;
    Platform::ConsoleLog log;
    Server::ServerSettings settings;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto problem = Server::ServerSettings::Parse(
        args,
        [](const char* name) -> std::optional<std::string>
        {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        settings);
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
    auto storage =
        Server::StorageOpener::Open(settings.Database, settings.PostgresPoolSize, error, settings.DatabasePassword);
    if (!storage)
    {
        log.Error("hearthly-server: " + error);
        return 1;
    }
    Server::SystemServerClock clock;
    // An outage fails every request; the log gets a few lines and a count, not one per request.
    Server::RateLimitedLog errorLog(log, clock);
    Server::RequestHandler handler(*storage, clock, settings.Handler, errorLog);
    Server::GameServer server(handler, settings.Listen, errorLog);
    std::signal(SIGPIPE, SIG_IGN);
    // INT and TERM are taken by sigwait below; every thread started after this inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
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
    // Requests under way finish; after a second the process ends anyway. Every answered write is
    // already committed, and a transaction cut short is rolled back by the database.
    std::promise<void> stopped;
    auto done = stopped.get_future();
    std::thread stopper(
        [&]
        {
            server.Stop();
            stopped.set_value();
        });
    if (done.wait_for(std::chrono::seconds(1)) != std::future_status::ready)
    {
        log.Info("hearthly-server stopped (idle connections dropped)");
        std::_Exit(0);
    }
    stopper.join();
    log.Info("hearthly-server stopped");
    return 0;
}
