#pragma once

#include "UI/IPreviousInstalledVersions.h"

#include <filesystem>

namespace Hearthly::Merge::App
{

// Earlier versions' saves are the version folders under "<data folder>/Saves" other than this
// version's own (which exists once this version has saved a board).
class SavesFolderVersions final : public Ui::IPreviousInstalledVersions
{
  public:
    explicit SavesFolderVersions(std::filesystem::path dataFolder) : _dataFolder(std::move(dataFolder)) {}
    bool HasEarlierVersions() const override;

  private:
    std::filesystem::path _dataFolder;
};

} // namespace Hearthly::Merge::App
