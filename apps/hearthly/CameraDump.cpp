/*
 * Turns the camera's current view of the board into JSON. Describe measures the visible cells
 * twice, over the full screen and again within the interface's insets, and adds the board's open
 * extent and two flags of the camera control. The full-screen range lies flat beside the zoom,
 * while the other two are objects of their own made by Range.
 */
#include "CameraDump.h"

#include "CameraController/BoardExtent.h"
#include "GameScene.h"

#include <optional>

namespace Hearthly::Merge::App
{

namespace
{

nlohmann::ordered_json Range(const std::optional<BoardExtent::CellRange>& range)
{
    // No range becomes JSON null, which a reader can tell from a range that starts at 0.
    if (!range)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["minColumn"] = range->MinColumn;
    out["maxColumn"] = range->MaxColumn;
    out["minRow"] = range->MinRow;
    out["maxRow"] = range->MaxRow;
    return out;
}

} // namespace

nlohmann::ordered_json CameraDump::Describe(GameScene* scene)
{
    if (scene == nullptr)
    {
        return nullptr;
    }
    const auto& camera = scene->Camera();
    // The const pointer selects the const Board().
    const auto& board = static_cast<const GameScene*>(scene)->Board();
    const auto& tiles = scene->Tiles();
    const CameraController::ScreenInsets insets = scene->InterfaceInsets();
    nlohmann::ordered_json out;
    out["zoom"] = camera.OrthographicSize();
    const auto inView = BoardExtent::CellsInView(board, tiles, camera);
    if (inView)
    {
        out["minColumn"] = inView->MinColumn;
        out["maxColumn"] = inView->MaxColumn;
        out["minRow"] = inView->MinRow;
        out["maxRow"] = inView->MaxRow;
    }
    else
    {
        out["minColumn"] = out["maxColumn"] = out["minRow"] = out["maxRow"] = nullptr;
    }
    out["uncovered"] = Range(BoardExtent::CellsInView(board, tiles, camera, insets.Top, insets.Bottom));
    out["open"] = Range(BoardExtent::OpenCells(board));
    out["focusing"] = scene->CameraControl().IsFocusing();
    out["returnPending"] = scene->CameraControl().IsReturnPending();
    return out;
}

} // namespace Hearthly::Merge::App
