#include "stops/fatal_error.h"

#include <string_view>

namespace dados {
namespace {

// FNV-1a over the source file's own name (not its directory): the same call site always reports
// the same address.
uint16_t segmentOf(std::string_view path) {
  const std::string_view file = path.substr(path.find_last_of('/') + 1);
  uint32_t hash = 2166136261u;
  for (char c : file) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

FatalError::FatalError(ErrorCode code, std::source_location where)
    : code_(code), location_{segmentOf(where.file_name()), static_cast<uint16_t>(where.line())} {}

const char* FatalError::what() const noexcept { return messageText(code_).data(); }

}  // namespace dados
