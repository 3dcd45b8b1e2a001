/*
 * Walks the table line by line without copying it, cuts the first six fields out of each line and
 * returns the process of the first FLOCK line whose file field equals the one asked for.
 */
#include "results_file/lock_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

namespace dados {
namespace {

constexpr std::string_view kBlanks = " \t";

// The first `fields.size()` fields of a line, separated by blanks; false when it has fewer.
template <size_t kCount>
bool firstFields(std::string_view line, std::array<std::string_view, kCount>& fields) {
  for (std::string_view& field : fields) {
    const size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return false;
    line.remove_prefix(start);
    const size_t end = std::min(line.find_first_of(kBlanks), line.size());
    field = line.substr(0, end);
    line.remove_prefix(end);
  }
  return true;
}

}  // namespace

int flockHolderIn(std::string_view table, std::string_view file) {
  while (!table.empty()) {
    const size_t end = std::min(table.find('\n'), table.size());
    const std::string_view line = table.substr(0, end);
    table.remove_prefix(std::min(end + 1, table.size()));
    // number, kind, mode, access, process, file
    std::array<std::string_view, 6> fields;
    // On a waiting line the "->" is the second field, so FLOCK is not found where it is looked for
    // and the line is passed over.
    if (!firstFields(line, fields) || fields[1] != "FLOCK" || fields[5] != file) continue;
    int process = 0;
    const auto [rest, error] =
        std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), process);
    // from_chars reads "12x4" as 12 without an error; the check that rest reached the end of the
    // field is what rejects it.
    if (error == std::errc() && rest == fields[4].data() + fields[4].size() && process > 0) {
      return process;
    }
  }
  return 0;
}

}  // namespace dados
