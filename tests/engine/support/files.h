#pragma once
// Small file helpers for tests that read, write and list real files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sketch/sketch_file.h"

namespace horodisk::test {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The 402 records at the start of a sketch file, without the construction section that
// follows them; the whole text when it holds no sketch.
inline std::string RecordsOf(const std::string& file) {
    std::size_t end = 0;
    if (!ReadSketchText(file, end)) return file;
    return file.substr(0, end);
}

// The names in a folder, sorted.
inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace horodisk::test
