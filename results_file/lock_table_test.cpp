/*
 * Runs flockHolderIn over small written-out tables, asking for the same file each time, so that
 * the cases differ only in the lines they hold.
 */
#include "results_file/lock_table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace dados {
namespace {

struct HolderCase {
  const char* name;
  std::string_view table;
  int holder;
};

TEST(LockTable, TheHolderIsTheFlockLineOfTheFileItself) {
  constexpr std::string_view kFile = "08:01:5678";
  // The second table has a wrong kind in its first line and a wrong inode in its second, so the
  // search has to go on to the third. The cut line has five fields, one short of the six that are
  // needed.
  const HolderCase cases[] = {
      {"the one line", "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF\n", 1234},
      {"among others",
       "1: POSIX  ADVISORY  WRITE 77 08:01:5678 0 EOF\n"
       "2: FLOCK  ADVISORY  WRITE 88 08:01:999 0 EOF\n"
       "3: FLOCK  ADVISORY  READ  4321 08:01:5678 0 EOF\n",
       4321},
      {"a last line without its line end", "1: FLOCK  ADVISORY  WRITE 55 08:01:5678 0 EOF", 55},
      {"a waiting process is no holder",
       "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF\n"
       "1: -> FLOCK  ADVISORY  WRITE 999 08:01:5678 0 EOF\n",
       1234},
      {"only a waiting process", "1: -> FLOCK  ADVISORY  WRITE 999 08:01:5678 0 EOF\n", 0},
      {"a lock of the process, not of the open file",
       "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF\n", 0},
      {"an inode that begins like the file's", "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF\n",
       0},
      {"the same inode on another device", "1: FLOCK  ADVISORY  WRITE 1234 08:02:5678 0 EOF\n", 0},
      {"a process that is no number", "1: FLOCK  ADVISORY  WRITE 12x4 08:01:5678 0 EOF\n", 0},
      {"a cut line", "1: FLOCK  ADVISORY  WRITE 1234\n", 0},
      {"an empty table", "", 0},
  };
  for (const HolderCase& c : cases) {
    // The name is printed with a failure to tell which table it was, and the remaining cases still
    // run.
    EXPECT_EQ(flockHolderIn(c.table, kFile), c.holder) << c.name;
  }
}

}  // namespace
}  // namespace dados
