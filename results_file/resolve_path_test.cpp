/*
 * Drives resolvePath through a fake file system whose current directory the tests set, so the
 * results do not depend on where they run. The refusals go through failureOf, which turns a thrown
 * FatalError into a code to compare. The fake also counts calls and fails chosen ones, which shows
 * when the directory is read and how its errors are reported. matchesWildcard needs none of this
 * and is checked with pairs of strings.
 */
#include "results_file/resolve_path.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "results_file/fake_file_system.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

class ResolvePathTest : public testing::Test {
 protected:
  ResolvePathTest() { fs_.setCurrentDirectory("/home/ana/dados"); }

  // kNone means that no FatalError was thrown; an exception of another type is not caught here and
  // fails the test.
  ErrorCode failureOf(std::string_view name) {
    try {
      resolvePath(fs_, name);
    } catch (const FatalError& e) {
      return e.code();
    }
    return ErrorCode::kNone;
  }

  // fs_ is built from posix_, so posix_ has to be declared first: members are built in order of
  // declaration and destroyed in reverse.
  PosixFileSystem posix_;
  FakeFileSystem fs_{posix_};
};

TEST_F(ResolvePathTest, JoinsTheCurrentDirectoryWithTheNameAsWritten) {
  struct Case {
    std::string_view name;
    std::string path;
    std::string directory;
    std::string fileName;
  };
  // "sub//./dados.txt" loses its empty and its "." part, while "../dados.txt" keeps the "..",
  // which therefore ends the directory too.
  const Case cases[] = {
      {"dados.txt", "/home/ana/dados/dados.txt", "/home/ana/dados", "dados.txt"},
      {"Dados.TXT", "/home/ana/dados/Dados.TXT", "/home/ana/dados", "Dados.TXT"},
      {"resultados.del.dia.txt", "/home/ana/dados/resultados.del.dia.txt", "/home/ana/dados",
       "resultados.del.dia.txt"},
      {"./dados.txt", "/home/ana/dados/dados.txt", "/home/ana/dados", "dados.txt"},
      {"sub//./dados.txt", "/home/ana/dados/sub/dados.txt", "/home/ana/dados/sub", "dados.txt"},
      {"../dados.txt", "/home/ana/dados/../dados.txt", "/home/ana/dados/..", "dados.txt"},
      {"/tmp/dados.txt", "/tmp/dados.txt", "/tmp", "dados.txt"},
      {"/dados.txt", "/dados.txt", "/", "dados.txt"},
      {".dados", "/home/ana/dados/.dados", "/home/ana/dados", ".dados"},
      {"a+b,c;d=[e]|f\\g:h.txt", "/home/ana/dados/a+b,c;d=[e]|f\\g:h.txt", "/home/ana/dados",
       "a+b,c;d=[e]|f\\g:h.txt"},
  };
  for (const Case& c : cases) {
    const ResolvedPath resolved = resolvePath(fs_, c.name);
    EXPECT_EQ(resolved.path, c.path) << c.name;
    EXPECT_EQ(resolved.directory, c.directory) << c.name;
    EXPECT_EQ(resolved.fileName, c.fileName) << c.name;
    EXPECT_FALSE(resolved.hasWildcard) << c.name;
  }
}

TEST_F(ResolvePathTest, ReadsTheCurrentDirectoryAtEveryCallButNotForAFullPath) {
  resolvePath(fs_, "/tmp/dados.txt");
  EXPECT_EQ(fs_.calls(FileOperation::kCurrentDirectory), 0);
  EXPECT_EQ(resolvePath(fs_, "dados.txt").path, "/home/ana/dados/dados.txt");
  // Changing the directory between two calls with the same name would expose a directory
  // remembered from the first.
  fs_.setCurrentDirectory("/");
  EXPECT_EQ(resolvePath(fs_, "dados.txt").path, "/dados.txt");
  // One read for each of the two relative names; the full path added none.
  EXPECT_EQ(fs_.calls(FileOperation::kCurrentDirectory), 2);
}

TEST_F(ResolvePathTest, MarksWildcardsInTheLastComponent) {
  EXPECT_TRUE(resolvePath(fs_, "*.txt").hasWildcard);
  EXPECT_TRUE(resolvePath(fs_, "sub/dados.tx?").hasWildcard);
  EXPECT_EQ(resolvePath(fs_, "sub/*").path, "/home/ana/dados/sub/*");
}

TEST_F(ResolvePathTest, RefusesNamesThatNameNoFile) {
  EXPECT_EQ(failureOf("*/dados.txt"), ErrorCode::kBadFileName);
  EXPECT_EQ(failureOf("/tm?/dados.txt"), ErrorCode::kBadFileName);
  EXPECT_EQ(failureOf("dados\x01.txt"), ErrorCode::kBadFileName);
  // The length is given because a view made from the literal alone would end at the zero byte. The
  // 10 bytes are "dados", the zero byte and ".txt".
  EXPECT_EQ(failureOf(std::string_view("dados\0.txt", 10)), ErrorCode::kBadFileName);
  // 0x1F is the highest byte refused.
  EXPECT_EQ(failureOf("dados\x1F"), ErrorCode::kBadFileName);
  EXPECT_EQ(failureOf("sub/"), ErrorCode::kBadFileName);
  EXPECT_EQ(failureOf(""), ErrorCode::kBadFileName);
  EXPECT_EQ(failureOf("/"), ErrorCode::kBadFileName);
  // The space is 0x20, the lowest byte accepted, and 0x80 and 0xFF show that high bytes are not
  // taken for negative values.
  EXPECT_EQ(failureOf("dados \x7F\x80\xFF.txt"), ErrorCode::kNone);
}

TEST_F(ResolvePathTest, AnUnreadableCurrentDirectoryIsAMissingPathOrDevice) {
  // The number picks the call that fails: the first failureOf below meets ENOENT, the second
  // EACCES.
  fs_.failCall(FileOperation::kCurrentDirectory, 1, ENOENT);
  fs_.failCall(FileOperation::kCurrentDirectory, 2, EACCES);
  EXPECT_EQ(failureOf("dados.txt"), ErrorCode::kPathNotFound);
  EXPECT_EQ(failureOf("dados.txt"), ErrorCode::kDeviceUnavailable);
}

TEST(MatchesWildcard, StarAndQuestionMarkAgainstNames) {
  struct Case {
    std::string_view pattern;
    std::string_view name;
    bool matches;
  };
  // Several rows need the star to be stretched. In "d*s*.t?t" the first star covers "ado" and the
  // second ".bis", after a first try at the earlier "." fails on the "b". "banana" has three "a",
  // enough for "*a*a*" but not for the four in "*a*a*a*a". In "*x" each "x" fits for a moment, but
  // the name goes on to a "y".
  const Case cases[] = {
      {"*", "dados.txt", true},
      {"*.txt", "dados.txt", true},
      {"*.txt", "dados.txt.bak", false},
      {"*.txt", ".txt", false},  // a hidden file
      {".*", ".txt", true},
      {"*", ".profile", false},
      {"dados.txt", "dados.txt", true},
      {"dados.txt", "Dados.txt", false},
      {"?ados.txt", "dados.txt", true},
      {"?ados.txt", "ados.txt", false},
      {"dados.tx?", "dados.tx", false},
      {"d*s.txt", "dados.txt", true},
      {"d*s.txt", "ds.txt", true},
      {"d*s*.t?t", "dados.bis.txt", true},
      {"*a*a*", "banana", true},
      {"*a*a*a*a", "banana", false},
      {"**", "", true},
      {"?", "", false},
      {"*x", "xxxxxxy", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

}  // namespace
}  // namespace dados
