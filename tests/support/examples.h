// The shipped example files of examples/, as the build lists them: the names
// come from the list CMake writes at configure time (what git tracks under
// examples/, or the folder without its ignored outputs in a tree without
// git), never from what the folder holds now. So a file a run left in
// examples/ is never copied or read by a test. A test asks for an example by
// name and gets its path; a name that is not a shipped example is a test
// failure (std::runtime_error), not a silent read of whatever lies there.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// The names of the shipped example files, sorted.
inline const std::vector<std::string>& ExampleFiles() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    std::ifstream in(ESTIMO_EXAMPLE_LIST);
    if (!in) throw std::runtime_error("the list of example files is missing: " ESTIMO_EXAMPLE_LIST);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
  }();
  return names;
}

// The source path of one shipped example file.
inline std::filesystem::path ExamplePath(const std::string& name) {
  const auto& names = ExampleFiles();
  if (!std::binary_search(names.begin(), names.end(), name))
    throw std::runtime_error(name + " is not a shipped example file (see " ESTIMO_EXAMPLE_LIST ")");
  return std::filesystem::path(ESTIMO_SOURCE_DIR) / "examples" / name;
}

// Copies every shipped example file into dir (which must exist).
inline void CopyExamples(const std::filesystem::path& dir) {
  for (const auto& name : ExampleFiles()) std::filesystem::copy_file(ExamplePath(name), dir / name);
}

}  // namespace testsupport
