// The shape of the source tree: the product's folders are layers, so their
// includes never go round in a circle, and one program renders every voice.
// Read from the sources themselves, so a change that breaks the layering
// fails here rather than at some later link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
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

// Folder -> the folders its files include ("platform/audio" -> "platform/system").
Graph IncludeGraph() {
  static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)/[^/"]+")");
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
      std::smatch m;
      if (std::regex_search(line, m, include_line) && m[1] != folder) {
        graph[folder].insert(m[1]);
      }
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
  static const std::regex executable(R"(add_executable\(\s*([A-Za-z0-9_]+))");
  std::vector<std::string> builders;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "voices")) {
    if (entry.path().filename() != "CMakeLists.txt") continue;
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    for (std::sregex_iterator m(text.begin(), text.end(), executable), end; m != end; ++m) {
      const std::string name = (*m)[1];
      if (name.find("build") != std::string::npos) builders.push_back(name);
    }
  }
  EXPECT_EQ(builders.size(), 1u) << ::testing::PrintToString(builders);
}

}  // namespace
