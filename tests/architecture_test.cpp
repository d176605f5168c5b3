// The shape of the source tree: the product's folders are layers, so their
// includes never go round in a circle, and one program renders every voice.
// Read from the sources themselves, so a change that breaks the layering
// fails here rather than at some later link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {
namespace fs = std::filesystem;

const fs::path kSource = ZELBAR_TEST_SOURCE_DIR;

// Folders that are not part of the product: tests, benchmarks, fuzzers.
bool IsProductFile(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  if (first == "tests" || first == "bench" || first == "fuzz" || first == "build" ||
      first.rfind("build-", 0) == 0 || first.front() == '.') {
    return false;
  }
  for (const auto& part : relative) {
    if (part == "testing") return false;
  }
  const std::string name = relative.filename().string();
  return name.find("_test.") == std::string::npos;
}

using Graph = std::map<std::string, std::set<std::string>>;

// The folder a line's #include "folder/file.h" names; empty for any other
// line (a system header, a file of the same folder, no include).
std::string IncludedFolder(std::string_view line) {
  const size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string_view::npos || line[hash] != '#') return {};
  line.remove_prefix(hash + 1);
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  if (line.substr(0, 7) != "include") return {};
  const size_t open = line.find('"');
  if (open == std::string_view::npos) return {};
  const size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  const std::string_view name = line.substr(open + 1, close - open - 1);
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash));
}

// Folder -> the folders its files include ("platform/audio" -> "platform/system").
Graph IncludeGraph() {
  Graph graph;
  for (auto it = fs::recursive_directory_iterator(kSource);
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), kSource);
    if (it->is_directory()) {
      const std::string name = relative.filename().string();
      if (!IsProductFile(relative) || name == "build" || name.front() == '.') {
        it.disable_recursion_pending();
      }
      continue;
    }
    const std::string ext = relative.extension().string();
    if ((ext != ".cpp" && ext != ".h") || !IsProductFile(relative)) continue;
    const std::string folder = relative.parent_path().generic_string();
    graph[folder];
    std::ifstream in(it->path());
    for (std::string line; std::getline(in, line);) {
      const std::string included = IncludedFolder(line);
      if (!included.empty() && included != folder) graph[folder].insert(included);
    }
  }
  return graph;
}

// A cycle through the graph as "a -> b -> a", or empty when there is none.
std::string FindCycle(const Graph& graph) {
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::string found;
  auto visit = [&](auto&& self, const std::string& folder) -> bool {
    state[folder] = 1;
    path.push_back(folder);
    if (auto it = graph.find(folder); it != graph.end()) {
      for (const std::string& next : it->second) {
        if (state[next] == 1) {
          auto start = std::find(path.begin(), path.end(), next);
          for (auto p = start; p != path.end(); ++p) found += *p + " -> ";
          found += next;
          return true;
        }
        if (state[next] == 0 && self(self, next)) return true;
      }
    }
    path.pop_back();
    state[folder] = 2;
    return false;
  };
  for (const auto& [folder, includes] : graph) {
    if (state[folder] == 0 && visit(visit, folder)) return found;
  }
  return {};
}

TEST(Architecture, IncludeLinesNameTheirFolder) {
  EXPECT_EQ(IncludedFolder("#include \"platform/system/files.h\""), "platform/system");
  EXPECT_EQ(IncludedFolder("  #  include \"base/text.h\"  // why"), "base");
  EXPECT_EQ(IncludedFolder("#include <vector>"), "");
  EXPECT_EQ(IncludedFolder("#include \"local.h\""), "");
  EXPECT_EQ(IncludedFolder("// #include \"base/text.h\""), "");
}

TEST(Architecture, TheFindCycleCheckSeesACycle) {
  const Graph layered = {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}};
  EXPECT_EQ(FindCycle(layered), "");
  const Graph circle = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}};
  EXPECT_EQ(FindCycle(circle), "a -> b -> c -> a");
}

TEST(Architecture, ProductFoldersIncludeEachOtherWithoutACycle) {
  const Graph graph = IncludeGraph();
  // The tree is read at all: the layers a program is made of are there.
  for (const char* folder : {"base", "console", "sound", "speech", "diphone", "tts", "prophet"}) {
    EXPECT_TRUE(graph.count(folder)) << folder;
  }
  EXPECT_EQ(FindCycle(graph), "");
}

TEST(Architecture, OneProgramRendersTheVoices) {
  const std::string command = "add_executable(";
  std::vector<std::string> builders;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "voices")) {
    if (entry.path().filename() != "CMakeLists.txt") continue;
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    for (size_t at = text.find(command); at != std::string::npos; at = text.find(command, at + 1)) {
      const size_t start = text.find_first_not_of(" \t\n", at + command.size());
      const size_t end = text.find_first_of(" \t\n)", start);
      const std::string name = text.substr(start, end - start);
      if (name.find("build") != std::string::npos) builders.push_back(name);
    }
  }
  EXPECT_EQ(builders.size(), 1u) << ::testing::PrintToString(builders);
}

}  // namespace
