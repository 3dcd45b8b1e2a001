#include "grafico/system_posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "results_file/scratch_directory.h"

namespace dados::grafico {
namespace {

TEST(PosixSystemTest, ReadsWritesAndMapsErrors) {
  const ScratchDirectory scratch("dados-grafico");
  const std::string dir = scratch.path();
  PosixSystem system;
  ASSERT_EQ(system.writeFile(dir + "/a.svg", "<svg/>\n"), FileError::kNone);
  EXPECT_TRUE(system.exists(dir + "/a.svg"));
  const ReadResult read = system.readFile(dir + "/a.svg");
  EXPECT_EQ(read.error, FileError::kNone);
  EXPECT_EQ(read.bytes, "<svg/>\n");
  // Written again, the file holds only the new bytes.
  ASSERT_EQ(system.writeFile(dir + "/a.svg", "x"), FileError::kNone);
  EXPECT_EQ(system.readFile(dir + "/a.svg").bytes, "x");

  EXPECT_FALSE(system.exists(dir + "/none"));
  EXPECT_EQ(system.readFile(dir + "/none").error, FileError::kNotFound);
  EXPECT_EQ(system.readFile(dir).error, FileError::kIsDirectory);
  EXPECT_EQ(system.writeFile(dir + "/no/a.svg", "x"), FileError::kNotFound);
  EXPECT_EQ(system.writeFile(dir, "x"), FileError::kIsDirectory);

  // One file under two names; a file that does not exist is no file's twin.
  EXPECT_TRUE(system.sameFile(dir + "/a.svg", dir + "/./a.svg"));
  ASSERT_EQ(system.writeFile(dir + "/b.svg", "x"), FileError::kNone);
  EXPECT_FALSE(system.sameFile(dir + "/a.svg", dir + "/b.svg"));
  EXPECT_FALSE(system.sameFile(dir + "/none", dir + "/none"));
}

TEST(PosixSystemTest, WithoutATerminalTheSizeComesFromTheEnvironment) {
  // ctest redirects standard output; run by hand on a terminal, the terminal's size would win.
  if (::isatty(STDOUT_FILENO)) GTEST_SKIP() << "standard output is a terminal";
  ::setenv("COLUMNS", "132", 1);
  ::setenv("LINES", "43", 1);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  TerminalInfo info = queryTerminal();
  EXPECT_FALSE(info.isTerminal);
  EXPECT_EQ(info.width, 132);
  EXPECT_EQ(info.height, 43);
  EXPECT_EQ(info.charset, Charset::kUtf8);

  ::setenv("COLUMNS", "ancho", 1);
  ::unsetenv("LINES");
  ::setenv("LC_ALL", "C", 1);
  info = queryTerminal();
  EXPECT_EQ(info.width, 80);
  EXPECT_EQ(info.height, 24);
  EXPECT_EQ(info.charset, Charset::kAscii);
}

}  // namespace
}  // namespace dados::grafico
