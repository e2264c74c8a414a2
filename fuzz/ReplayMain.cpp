// Replays kept fuzz inputs through a target's LLVMFuzzerTestOneInput, without libFuzzer, so that
// inputs that once crashed stay tested in the normal build. Arguments: folders (or files) of
// inputs; a missing folder holds no inputs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::vector<fs::path> inputs;
        std::error_code code;
        if (fs::is_directory(argv[i], code))
        {
            for (const auto& entry : fs::directory_iterator(argv[i], code))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        }
        else if (fs::is_regular_file(argv[i], code))
            inputs.emplace_back(argv[i]);
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& input : inputs)
        {
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    return 0;
}
