// A System for tests: files in memory, standard input from a string, and what was written.
//
// A path in `readErrors` or `writeErrors` fails with that error, standard input with
// `standardInputError`; `written` records every file written, in order, so a test can see that
// the results file was never touched. Two paths are the same file when they are the same text.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grafico/system.h"

namespace dados::grafico {

class FakeSystem final : public System {
 public:
  ReadResult readFile(const std::string& path) override {
    if (const auto error = readErrors.find(path); error != readErrors.end()) {
      return ReadResult{"", error->second};
    }
    const auto file = files.find(path);
    if (file == files.end()) return ReadResult{"", FileError::kNotFound};
    return ReadResult{file->second, FileError::kNone};
  }
  ReadResult readStandardInput() override {
    return standardInputError != FileError::kNone ? ReadResult{"", standardInputError}
                                                  : ReadResult{standardInput, FileError::kNone};
  }
  FileError writeFile(const std::string& path, std::string_view bytes) override {
    if (const auto error = writeErrors.find(path); error != writeErrors.end()) return error->second;
    written.emplace_back(path, std::string(bytes));
    files[path] = bytes;
    return FileError::kNone;
  }
  bool exists(const std::string& path) override {
    return files.contains(path) || readErrors.contains(path);
  }
  bool sameFile(const std::string& a, const std::string& b) override { return a == b && exists(a); }
  void writeOut(std::string_view bytes) override { out += bytes; }
  void writeError(std::string_view bytes) override { err += bytes; }

  std::map<std::string, std::string> files;
  std::map<std::string, FileError> readErrors;
  std::map<std::string, FileError> writeErrors;
  std::string standardInput;
  FileError standardInputError = FileError::kNone;
  std::vector<std::pair<std::string, std::string>> written;
  std::string out;
  std::string err;
};

}  // namespace dados::grafico
