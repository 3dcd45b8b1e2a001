// A System for tests: files in memory, standard input from a string, and what was written.
//
// Files are read in pieces of `pieceSize` bytes. A path in `readErrors` fails to open with that
// error, standard input with `standardInputError`; a path in `errorsAfterReading` fails with its
// error once its bytes are read. A path in `writeErrors` fails to be written; `outError` fails
// every write to standard output. `written` records every file written, in order, so a test can
// see that the results file was never touched. Two paths are the same file when they are the
// same text or `links` leads one to the other; standard input is the file `standardInputFile`
// when it names one. runApart runs the work here, and gives nullopt when it throws
// std::bad_alloc or `apartRunsOut` is set.
//
// `calls` counts the calls that move bytes or open a file (opening, each piece read, each file or
// standard-output write); the one numbered `failingCall` fails with FileError::kOther, so that a
// test can fail each of a run's calls in turn. The read numbered `outOfMemoryCall` throws
// std::bad_alloc, as the reading does where memory runs out (the piece is given by the next one).
#pragma once

#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "grafico/system.h"

namespace dados::grafico {

class FakeSystem final : public System {
 public:
  OpenResult openFile(const std::string& path) override {
    if (failsNow()) return OpenResult{nullptr, FileError::kOther};
    if (const auto error = readErrors.find(path); error != readErrors.end()) {
      return OpenResult{nullptr, error->second};
    }
    const std::optional<FileIdentity> file = identity(path);
    if (!file) return OpenResult{nullptr, FileError::kNotFound};
    const auto failure = errorsAfterReading.find(path);
    return OpenResult{std::make_unique<FakeInput>(
                          *this, files[resolved(path)], *file, pieceSize,
                          failure == errorsAfterReading.end() ? FileError::kNone : failure->second),
                      FileError::kNone};
  }
  OpenResult openStandardInput() override {
    if (!standardInputFile.empty()) return openFile(standardInputFile);
    if (failsNow()) return OpenResult{nullptr, FileError::kOther};
    if (standardInputError != FileError::kNone) return OpenResult{nullptr, standardInputError};
    return OpenResult{std::make_unique<FakeInput>(*this, standardInput, FileIdentity{0, 0},
                                                  pieceSize, FileError::kNone),
                      FileError::kNone};
  }
  FileError writeFile(const std::string& path, std::string_view bytes) override {
    if (failsNow()) return FileError::kOther;
    if (const auto error = writeErrors.find(path); error != writeErrors.end()) return error->second;
    written.emplace_back(path, std::string(bytes));
    links.erase(path);  // a link at the name is replaced, by a new file
    inodes_.erase(path);
    files[path] = bytes;
    return FileError::kNone;
  }
  bool exists(const std::string& path) override {
    return files.contains(resolved(path)) || readErrors.contains(path);
  }
  std::optional<FileIdentity> identity(const std::string& path) override {
    const std::string file = resolved(path);
    if (!files.contains(file)) return std::nullopt;
    return FileIdentity{1, inodes_.emplace(file, inodes_.size() + 1).first->second};
  }
  FileError writeOut(std::string_view bytes) override {
    if (failsNow()) return FileError::kOther;
    if (outError != FileError::kNone) return outError;
    out += bytes;
    return FileError::kNone;
  }
  void writeError(std::string_view bytes) override { err += bytes; }
  std::optional<std::string> runApart(const std::function<std::string()>& work) override {
    ++apartRuns;
    if (apartRunsOut) return std::nullopt;
    try {
      return work();
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }
  void setLastWords(std::string_view message) override { lastWords = message; }

  std::map<std::string, std::string> files;
  std::map<std::string, std::string> links;  // a name and the name it leads to
  std::map<std::string, FileError> readErrors;
  std::map<std::string, FileError> errorsAfterReading;
  std::map<std::string, FileError> writeErrors;
  size_t pieceSize = 7;
  std::string standardInput;
  std::string standardInputFile;
  FileError standardInputError = FileError::kNone;
  FileError outError = FileError::kNone;
  bool apartRunsOut = false;
  int apartRuns = 0;
  std::vector<std::pair<std::string, std::string>> written;
  std::string out;
  std::string err;
  std::string lastWords;
  int calls = 0;
  int failingCall = 0;  // none when 0
  int outOfMemoryCall = 0;

 private:
  bool failsNow() { return ++calls == failingCall; }

  class FakeInput final : public InputFile {
   public:
    FakeInput(FakeSystem& system, std::string bytes, FileIdentity identity, size_t pieceSize,
              FileError failure)
        : system_(system),
          bytes_(std::move(bytes)),
          identity_(identity),
          pieceSize_(pieceSize),
          failure_(failure) {}
    std::string_view read() override {
      if (error_ != FileError::kNone) return {};
      if (system_.failsNow()) {
        error_ = FileError::kOther;
        return {};
      }
      if (system_.calls == system_.outOfMemoryCall) throw std::bad_alloc();
      const std::string_view piece = std::string_view(bytes_).substr(at_, pieceSize_);
      at_ += piece.size();
      if (piece.empty()) error_ = failure_;
      return piece;
    }
    FileError error() const override { return error_; }
    FileIdentity identity() const override { return identity_; }

   private:
    FakeSystem& system_;
    std::string bytes_;
    FileIdentity identity_;
    size_t pieceSize_;
    FileError failure_;
    size_t at_ = 0;
    FileError error_ = FileError::kNone;
  };

  std::map<std::string, uint64_t> inodes_;  // given to each file when first asked for

  std::string resolved(std::string path) const {
    for (auto link = links.find(path); link != links.end(); link = links.find(path)) {
      path = link->second;
    }
    return path;
  }
};

}  // namespace dados::grafico
