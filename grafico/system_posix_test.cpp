#include "grafico/system_posix.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>

#include "results_file/scratch_directory.h"

namespace dados::grafico {
namespace {

// Everything an opened file gives, or its error.
std::string readWhole(System& system, const std::string& path) {
  const OpenResult opened = system.openFile(path);
  if (opened.error != FileError::kNone) return "error " + std::to_string(int(opened.error));
  std::string bytes;
  for (std::string_view piece = opened.file->read(); !piece.empty(); piece = opened.file->read()) {
    bytes += piece;
  }
  return bytes;
}

std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::set<std::string> names(const std::string& dir) {
  std::set<std::string> result;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    result.insert(entry.path().filename().string());
  }
  return result;
}

TEST(PosixSystemTest, ReadsWritesAndMapsErrors) {
  const ScratchDirectory scratch("dados-grafico");
  const std::string dir = scratch.path();
  PosixSystem system;
  ASSERT_EQ(system.writeFile(dir + "/a.svg", "<svg/>\n"), FileError::kNone);
  EXPECT_TRUE(system.exists(dir + "/a.svg"));
  EXPECT_EQ(readWhole(system, dir + "/a.svg"), "<svg/>\n");
  // Written again, the file holds only the new bytes; a big file comes in several pieces.
  const std::string big(300'000, 'x');
  ASSERT_EQ(system.writeFile(dir + "/a.svg", big), FileError::kNone);
  EXPECT_EQ(readWhole(system, dir + "/a.svg"), big);
  ASSERT_EQ(system.writeFile(dir + "/a.svg", "x"), FileError::kNone);
  EXPECT_EQ(readWhole(system, dir + "/a.svg"), "x");
  // A new file may be read by all that the umask lets.
  struct stat status;
  ASSERT_EQ(::stat((dir + "/a.svg").c_str(), &status), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);

  EXPECT_FALSE(system.exists(dir + "/none"));
  EXPECT_EQ(system.openFile(dir + "/none").error, FileError::kNotFound);
  EXPECT_EQ(system.openFile(dir).error, FileError::kIsDirectory);
  EXPECT_EQ(system.writeFile(dir + "/no/a.svg", "x"), FileError::kNotFound);
  std::filesystem::create_directory(dir + "/d.svg");
  EXPECT_EQ(system.writeFile(dir + "/d.svg", "x"), FileError::kIsDirectory);
  // Nothing is left of the writes that failed.
  EXPECT_EQ(names(dir), (std::set<std::string>{"a.svg", "d.svg"}));

  // One file under two names, a link and a hard link; the open file knows which it is.
  ASSERT_TRUE(system.identity(dir + "/a.svg"));
  EXPECT_EQ(system.identity(dir + "/a.svg"), system.identity(dir + "/./a.svg"));
  std::filesystem::create_symlink(dir + "/a.svg", dir + "/link.svg");
  std::filesystem::create_hard_link(dir + "/a.svg", dir + "/hard.svg");
  EXPECT_EQ(system.identity(dir + "/a.svg"), system.identity(dir + "/link.svg"));
  EXPECT_EQ(system.identity(dir + "/a.svg"), system.identity(dir + "/hard.svg"));
  EXPECT_EQ(system.openFile(dir + "/link.svg").file->identity(), *system.identity(dir + "/a.svg"));
  ASSERT_EQ(system.writeFile(dir + "/b.svg", "x"), FileError::kNone);
  EXPECT_NE(system.identity(dir + "/a.svg"), system.identity(dir + "/b.svg"));
  EXPECT_FALSE(system.identity(dir + "/none"));
}

TEST(PosixSystemTest, AWriteReplacesALinkAndLeavesItsTargetAlone) {
  const ScratchDirectory scratch("dados-grafico");
  const std::string dir = scratch.path();
  PosixSystem system;
  { std::ofstream(dir + "/ajeno.txt") << "de otro"; }
  std::filesystem::create_symlink(dir + "/ajeno.txt", dir + "/t-2.svg");
  ASSERT_EQ(system.writeFile(dir + "/t-2.svg", "<svg/>"), FileError::kNone);
  EXPECT_FALSE(std::filesystem::is_symlink(dir + "/t-2.svg"));
  EXPECT_EQ(contents(dir + "/t-2.svg"), "<svg/>");
  EXPECT_EQ(contents(dir + "/ajeno.txt"), "de otro");
  EXPECT_EQ(names(dir), (std::set<std::string>{"ajeno.txt", "t-2.svg"}));
}

// Files may not grow past a few bytes: the write fails, and neither the file nor a part of it is
// left. Ends the process: 0 when so.
[[noreturn]] void writeTooBig(const std::string& dir) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{16, 16};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  PosixSystem system;
  const FileError error = system.writeFile(dir + "/t.svg", std::string(1000, 'x'));
  ::_exit(error == FileError::kOther && names(dir).empty() ? 0 : 1);
}

TEST(PosixSystemDeathTest, AFailedWriteLeavesNoHalfFile) {
  const ScratchDirectory scratch("dados-grafico");
  EXPECT_EXIT(writeTooBig(scratch.path()), testing::ExitedWithCode(0), "");
}

TEST(PosixSystemTest, WorkRunApartGivesItsBytesOrEndsAlone) {
  PosixSystem system;
  EXPECT_EQ(system.runApart([] { return std::string("hecho"); }), "hecho");
  const std::string big(1'000'000, 'y');
  EXPECT_EQ(system.runApart([&] { return big; }), big);
  EXPECT_EQ(system.runApart([]() -> std::string { throw std::bad_alloc(); }), std::nullopt);
  EXPECT_EQ(system.runApart([]() -> std::string { std::abort(); }), std::nullopt);
  // Even the big-number library's running out (here its own abort) ends only the work.
  EXPECT_EQ(system.runApart([]() -> std::string {
    const rlim_t room = rlim_t{64} << 20;
    const rlimit limit{room, room};
    ::setrlimit(RLIMIT_AS, &limit);
    mpz_class huge;
    mpz_realloc2(huge.get_mpz_t(), mp_bitcnt_t{1} << 33);
    return "no";
  }),
            std::nullopt);
  // And this process goes on.
  EXPECT_EQ(system.runApart([] { return std::string("otra vez"); }), "otra vez");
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
