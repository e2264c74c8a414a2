#include "Platform/GameServer/UploadQueue.h"

#include "Platform/Files.h"
#include "Platform/GameServer/GameServerProtocol.h"
#include "Platform/ILog.h"

#include <chrono>

namespace Hearthly::Platform
{

UploadQueue::UploadQueue(std::filesystem::path file, ILog& log) : _file(std::move(file)), _log(log)
{
    if (_file.empty())
        return;
    // Writes cut off by a crash leave temporary files that nothing reads.
    Files::RemoveTemporaries(_file);
    if (!Files::Exists(_file))
        return;
    std::string error;
    const auto text = Files::ReadAll(_file, &error);
    if (!text || !_pending.FromJson(*text, error))
    {
        // Never overwrite what can not be read: keep it aside and start without it.
        const auto aside =
            _file.string() + ".broken-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
        Files::MoveAside(_file, aside);
        _log.Error("Unreadable pending uploads kept aside as " + aside + ": " + error);
    }
}

std::optional<UploadQueue::Attempt> UploadQueue::Next() const
{
    auto upload = _pending.First();
    if (!upload)
        return std::nullopt;
    PendingUploads::ObjectId id{upload->Object.Collection, upload->Object.Key};
    const int64_t wireRevision = _pending.WireRevision(id);
    std::string body = GameServerProtocol::WriteBody(upload->Object, wireRevision);
    return Attempt{std::move(id), std::move(*upload), wireRevision, std::move(body)};
}

UploadQueue::Outcome UploadQueue::Answer(const Attempt& attempt, const HttpReply& reply)
{
    const GameServerWrite& object = attempt.Upload.Object;
    const int64_t revision = attempt.Upload.Revision;
    if (reply.Status == 200)
    {
        _pending.Taken(attempt.Id, attempt.WireRevision);
        _pending.Acknowledge(attempt.Id, revision);
        return {true, true, GameServerUpload{object.Collection, object.Key, revision, true, {}}};
    }
    if (reply.Status == 409)
    {
        // The server holds another revision (another install of the account, or a counter lost
        // with the data folder). The device's newest text wins: it goes again as the next one
        // after that, after the same back-off as any refusal, so a disagreement never spins.
        Outcome outcome;
        if (const auto held = GameServerProtocol::HeldRevision(reply))
        {
            _pending.RaiseAbove(attempt.Id, *held);
            outcome.Changed = true;
        }
        if (_pending.AtRevisionLimit(attempt.Id) && _reportedStuck.insert(attempt.Id).second)
            _log.Error("Game server holds " + object.Collection + "/" + object.Key +
                       " at the largest revision; the device's copy replaces it");
        return outcome;
    }
    if (GameServerProtocol::Retryable(reply.Status))
        return {};
    // Refused for good (too large, malformed): retrying can not help.
    const std::string why = GameServerProtocol::ErrorText(reply);
    _log.Error("Game server refused " + object.Collection + "/" + object.Key + ": " + why);
    _pending.Drop(attempt.Id, revision);
    return {true, true, GameServerUpload{object.Collection, object.Key, revision, false, {reply.Status, why}}};
}

void UploadQueue::Write(const std::string& text)
{
    if (_file.empty())
        return;
    std::string error;
    if (!Files::WriteAtomic(_file, text, &error))
        _log.Error("Can not keep the pending uploads: " + error);
}

} // namespace Hearthly::Platform
