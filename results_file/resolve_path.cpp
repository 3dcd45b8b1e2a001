/*
 * Builds a full path from a name: its bytes are checked, the current directory is put in front if
 * needed, and the joined text is split into components and put together again. matchesWildcard
 * works apart from this, on two strings alone, without touching the file system.
 */
#include "results_file/resolve_path.h"

#include <vector>

#include "results_file/file_error_code.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr char kSeparator = '/';
constexpr unsigned char kFirstNameByte = 0x20;

bool isWildcard(char c) { return c == '*' || c == '?'; }

// The parts are views into the text given, so that text must stay alive and unchanged while the
// list is used.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(kSeparator, start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

}  // namespace

ResolvedPath resolvePath(FileSystem& fs, std::string_view name,
                         const TerminationCheck& termination) {
  for (char c : name) {
    // Where char is signed, a byte such as 0x80 would be negative and count as below 0x20 without
    // the cast.
    if (static_cast<unsigned char>(c) < kFirstNameByte) throw FatalError(ErrorCode::kBadFileName);
  }
  // A "/" at the end must be caught before the split, which drops empty parts: "sub/" would pass
  // as the file "sub".
  if (name.empty() || name.back() == kSeparator) throw FatalError(ErrorCode::kBadFileName);

  std::string full;
  if (name.front() != kSeparator) {
    throwIfFileError(retryInterrupted(termination, [&] { return fs.currentDirectory(full); }),
                     FileStep::kCurrentDirectory);
    // A current directory of "/" gives "//dados.txt" here; the split removes the doubled
    // separator.
    full += kSeparator;
  }
  full += name;

  const std::vector<std::string_view> parts = components(full);
  // A name such as "/." passes the checks above but leaves no component.
  if (parts.empty()) throw FatalError(ErrorCode::kBadFileName);

  ResolvedPath resolved;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    for (char c : parts[i]) {
      if (isWildcard(c)) throw FatalError(ErrorCode::kBadFileName);
    }
    resolved.directory += kSeparator;
    resolved.directory += parts[i];
  }
  if (resolved.directory.empty()) resolved.directory = std::string(1, kSeparator);
  resolved.fileName = std::string(parts.back());
  for (char c : resolved.fileName) {
    if (isWildcard(c)) resolved.hasWildcard = true;
  }
  resolved.path = resolved.directory;
  if (resolved.path.back() != kSeparator) resolved.path += kSeparator;
  resolved.path += resolved.fileName;
  return resolved;
}

bool matchesWildcard(std::string_view pattern, std::string_view name) {
  if (!name.empty() && name.front() == '.' && (pattern.empty() || pattern.front() != '.')) {
    return false;
  }
  // Greedy match with one backtrack point: the last "*" seen and where its run ended.
  size_t p = 0;
  size_t n = 0;
  size_t starAt = std::string_view::npos;
  size_t starMatchEnd = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      starMatchEnd = n;
    } else if (starAt != std::string_view::npos) {
      // The last star takes one more byte and the pattern is tried again behind it. With "d*s.txt"
      // and "dados.txt" this happens three times, until the star covers "ado" and the "s" fits.
      p = starAt + 1;
      n = ++starMatchEnd;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace dados
