#include "Platform/DiskFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace Hearthly::Platform
{
namespace
{

namespace fs = std::filesystem;

// On the real disk: whichever step of an atomic write fails, the file holds the old or the new
// content, the failure is reported, and no temporary file is left.
TEST(DiskFileSystemTest, AFailedStepOfAnAtomicWriteLeavesTheOldOrTheNewFileAndNoTemporaryOne)
{
    const fs::path folder = fs::temp_directory_path() / ("hearthly-diskfs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const fs::path file = folder / "Farm.json";
    using Step = Files::WriteStep;
    for (const Step failing : {Step::Write, Step::Sync, Step::Rename, Step::SyncFolder})
    {
        SCOPED_TRACE(static_cast<int>(failing));
        ASSERT_TRUE(DiskFileSystem().WriteAtomic(file, "old", nullptr));
        DiskFileSystem faulty([failing](Step step) { return step == failing; });
        std::string error;
        EXPECT_FALSE(faulty.WriteAtomic(file, "new", &error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        const auto text = faulty.ReadAll(file, nullptr);
        ASSERT_TRUE(text.has_value());
        // Before the rename the old content stays; after it, the new one is there (only its
        // durability was not confirmed).
        EXPECT_EQ(*text, failing == Step::SyncFolder ? "new" : "old");
        EXPECT_EQ(faulty.ListFiles(folder), std::vector<std::string>{"Farm.json"});
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace Hearthly::Platform
