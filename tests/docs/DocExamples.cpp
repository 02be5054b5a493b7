// The example projects the documentation shows, taken out of README.md and docs/*.md so they can
// be built.
//
//   padrao_doc_examples extract SOURCE_DIR OUT_DIR
//     Every code block announced by a line "File `PROJECT/PATH`:" directly before its fence is
//     written to OUT_DIR/PROJECT/PATH; the blocks of one project, from any document, make one
//     tree. OUT_DIR/projects.txt lists the projects, OUT_DIR/origins.txt where each file came
//     from. A block that shows a form class, a definition, CMake or a main without such a line
//     is an error at its place, as is a File line with no block or an unusable path.
//
//   padrao_doc_examples locate OUT_DIR PROJECT LOG
//     Repeats each line of LOG (a configure or build log of PROJECT) that names a place in one
//     of its extracted files, prefixed with the place in the document it came from.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Block {
  std::string doc;    // relative to the source folder: README.md, docs/x.md
  int fenceLine = 0;  // the opening fence's line; content line n is fenceLine + n
  std::string info;   // what follows the opening fence (cpp, cmake ...)
  std::string file;   // PROJECT/PATH, empty when not announced
  int fileLine = 0;   // the File line's line
  std::vector<std::string> lines;
};

struct Problem {
  std::string doc;
  int line;
  std::string message;
};

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const std::regex kFileLine(R"(^File `([^`]*)`:\s*$)");
const std::regex kFence(R"(^(\s*)(`{3,}|~{3,})\s*([^`]*)$)");

// Reads the fenced blocks of one document, with the File line that announces each.
std::vector<Block> ReadBlocks(const fs::path& path, const std::string& doc,
                              std::vector<Problem>& problems) {
  const std::vector<std::string> lines = ReadLines(path);
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], m, kFileLine)) {
      std::smatch fence;
      if (i + 1 >= lines.size() || !std::regex_match(lines[i + 1], fence, kFence))
        problems.push_back(
            {doc, int(i + 1), "a File line must stand directly before the fence of its block"});
      continue;
    }
    std::smatch fence;
    if (!std::regex_match(lines[i], fence, kFence)) continue;
    Block block;
    block.doc = doc;
    block.fenceLine = int(i + 1);
    block.info = fence[3];
    if (i > 0 && std::regex_match(lines[i - 1], m, kFileLine)) {
      block.file = m[1];
      block.fileLine = int(i);
    }
    const std::size_t indent = fence[1].length();
    const std::string marker = fence[2];
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      std::string text = lines[j];
      const std::size_t start = text.find_first_not_of(" \t");
      if (start != std::string::npos && text.compare(start, marker.size(), marker) == 0 &&
          text.find_first_not_of(std::string(1, marker[0]) + " \t", start) == std::string::npos)
        break;
      const std::size_t spaces = std::min(text.find_first_not_of(' '), text.size());
      const std::size_t cut = std::min(indent, spaces);
      block.lines.push_back(text.substr(cut));
    }
    if (j >= lines.size())
      problems.push_back({doc, block.fenceLine, "this code block is never closed"});
    blocks.push_back(std::move(block));
    i = j;
  }
  return blocks;
}

// What a block shows that makes it a file of an example project, or "" when it shows none of
// it (shell commands, messages, parts of a definition).
std::string WhatItShows(const Block& block) {
  static const std::regex header(R"(^\s*(object|inherited)\s+\w+\s*:\s*\w+\s*$)",
                                 std::regex::icase);
  static const std::regex formClass(
      R"(\bclass\s+\w+\s*(final\s*)?:\s*(public\s+)?\w+|FormClassBuilder)");
  static const std::regex cmake(
      R"(^\s*(cmake_minimum_required|project|find_package|add_library|add_executable|)"
      R"(target_link_libraries|target_include_directories|target_sources|padrao_embed_forms|)"
      R"(add_subdirectory)\s*\()",
      std::regex::icase);
  static const std::regex mainFunction(R"(\bint\s+main\s*\()");
  if (block.info == "cmake") return "CMake";
  for (const std::string& line : block.lines) {
    if (std::regex_search(line, header)) return "a definition";
    if (std::regex_search(line, formClass)) return "a form class";
    if (std::regex_search(line, cmake)) return "CMake";
    if (std::regex_search(line, mainFunction)) return "a main";
  }
  return "";
}

std::string PathProblem(const std::string& file) {
  if (file.empty()) return "the File line names no path";
  const fs::path path(file);
  if (path.is_absolute()) return "the path must be relative: PROJECT/PATH";
  int parts = 0;
  for (const fs::path& part : path) {
    if (part == ".." || part == "." || part.empty())
      return "the path must not hold '.', '..' or empty parts";
    ++parts;
  }
  if (parts < 2) return "the path names no file inside a project: PROJECT/PATH";
  if (file.find('\t') != std::string::npos || file.find('\\') != std::string::npos)
    return "the path must not hold tabs or backslashes";
  return "";
}

int Extract(const fs::path& source, const fs::path& out) {
  std::vector<std::string> docs{"README.md"};
  std::vector<std::string> more;
  for (const auto& entry : fs::directory_iterator(source / "docs"))
    if (entry.is_regular_file() && entry.path().extension() == ".md")
      more.push_back("docs/" + entry.path().filename().string());
  std::sort(more.begin(), more.end());
  docs.insert(docs.end(), more.begin(), more.end());

  std::vector<Problem> problems;
  std::vector<Block> files;
  std::map<std::string, const Block*> shown;
  std::vector<Block> all;
  for (const std::string& doc : docs)
    for (Block& block : ReadBlocks(source / doc, doc, problems)) all.push_back(std::move(block));
  for (const Block& block : all) {
    if (block.file.empty()) {
      const std::string what = WhatItShows(block);
      if (!what.empty())
        problems.push_back({block.doc, block.fenceLine,
                            "this block shows " + what +
                                " but is no file of an example project: write File "
                                "`PROJECT/PATH`: on the line before its fence, and make it the "
                                "whole file"});
      continue;
    }
    if (const std::string problem = PathProblem(block.file); !problem.empty()) {
      problems.push_back({block.doc, block.fileLine, problem});
      continue;
    }
    const auto [at, added] = shown.emplace(block.file, &block);
    if (!added) {
      problems.push_back({block.doc, block.fileLine,
                          block.file + " is shown already, at " + at->second->doc + ":" +
                              std::to_string(at->second->fileLine)});
      continue;
    }
  }
  for (const Problem& p : problems)
    std::cerr << p.doc << ":" << p.line << ": " << p.message << "\n";
  if (!problems.empty()) return 1;

  // A file is written only when its text changed, and a file no block shows any more is
  // removed, so a build folder kept from the last run rebuilds only what changed.
  std::set<std::string> projects;
  std::set<fs::path> written{out / "origins.txt", out / "projects.txt"};
  std::ofstream origins(out / "origins.txt");
  for (const auto& [file, block] : shown) {
    const fs::path target = out / file;
    std::string text;
    for (const std::string& line : block->lines) text += line + "\n";
    std::ifstream old(target, std::ios::binary);
    const std::string oldText{std::istreambuf_iterator<char>(old), {}};
    if (!old || oldText != text) {
      fs::create_directories(target.parent_path());
      std::ofstream(target, std::ios::binary) << text;
    }
    written.insert(target);
    origins << file << "\t" << block->doc << "\t" << block->fenceLine << "\n";
    projects.insert(fs::path(file).begin()->string());
  }
  std::vector<fs::path> stale;
  for (const auto& entry : fs::recursive_directory_iterator(out))
    if (entry.is_regular_file() && !written.count(entry.path())) stale.push_back(entry.path());
  for (const fs::path& path : stale) fs::remove(path);
  std::ofstream list(out / "projects.txt");
  for (const std::string& project : projects) list << project << "\n";
  if (!origins || !list) {
    std::cerr << "padrao_doc_examples: cannot write into " << out << "\n";
    return 1;
  }
  return 0;
}

int Locate(const fs::path& out, const std::string& project, const fs::path& log) {
  struct Origin {
    std::string path;  // inside the project
    std::string doc;
    int fenceLine;
  };
  std::vector<Origin> origins;
  for (const std::string& line : ReadLines(out / "origins.txt")) {
    std::istringstream fields(line);
    std::string file, doc, fenceLine;
    std::getline(fields, file, '\t');
    std::getline(fields, doc, '\t');
    std::getline(fields, fenceLine, '\t');
    if (file.rfind(project + "/", 0) != 0) continue;
    origins.push_back({file.substr(project.size() + 1), doc, std::stoi(fenceLine)});
  }
  // The place a log line names in one of the project's files (relative to the project or
  // absolute, then :LINE), as a place in its document; "" when it names none.
  const auto placeIn = [&](const std::string& line) -> std::string {
    for (const Origin& origin : origins) {
      for (std::size_t at = line.find(origin.path); at != std::string::npos;
           at = line.find(origin.path, at + 1)) {
        const char before = at == 0 ? ' ' : line[at - 1];
        const std::size_t after = at + origin.path.size();
        if (std::string(" \t/'\"(`").find(before) == std::string::npos) continue;
        if (after + 1 >= line.size() || line[after] != ':' ||
            !std::isdigit(static_cast<unsigned char>(line[after + 1])))
          continue;
        const int fileLine = std::stoi(line.substr(after + 1));
        return origin.doc + ":" + std::to_string(origin.fenceLine + fileLine);
      }
    }
    return "";
  };
  int found = 0;
  for (const std::string& line : ReadLines(log)) {
    if (const std::string place = placeIn(line); !place.empty()) {
      std::cout << place << ": " << line << "\n";
      ++found;
    }
  }
  if (found == 0) {
    std::cout << "no line of the log names a place in the project's files; they come from:\n";
    for (const Origin& origin : origins)
      std::cout << origin.doc << ":" << origin.fenceLine << ": " << project << "/" << origin.path
                << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  if (args.size() == 4 && args[0] == "locate") return Locate(args[1], args[2], args[3]);
  std::cerr << "usage: padrao_doc_examples extract SOURCE_DIR OUT_DIR\n"
               "       padrao_doc_examples locate OUT_DIR PROJECT LOG\n";
  return 2;
}
