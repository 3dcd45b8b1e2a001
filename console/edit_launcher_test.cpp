// The edit launcher script, as built into the build tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/scratch_directory.h"

namespace dados {
namespace {

namespace stdfs = std::filesystem;

// Each test gets a scratch directory with a file to edit, a bin directory that serves as the whole
// PATH, and a file named "ran" in which the stub programs note their calls.
class EditLauncherTest : public testing::Test {
 protected:
  EditLauncherTest() {
    stdfs::create_directory(dir_ + "/bin");
    std::ofstream(dir_ + "/dados.txt") << "informe\n";
  }

  // A program in the test's own bin directory that notes its name and arguments.
  void addProgram(const std::string& name) {
    // A stub named nano, run on dados.txt, appends the line "nano:dados.txt".
    const std::string path = dir_ + "/bin/" + name;
    std::ofstream(path) << "#!/bin/sh\nprintf '" << name << ":%s\\n' \"$*\" >> " << dir_
                        << "/ran\n";
    ::chmod(path.c_str(), 0755);
  }

  void linkProgram(const std::string& name, const std::string& target) {
    stdfs::create_symlink(target, dir_ + "/bin/" + name);
  }

  // Runs the launcher on dados.txt with only the test's bin directory on PATH; returns what it
  // wrote to standard output.
  std::string runLauncher(const std::string& settings) {
    // env -i keeps the VISUAL and EDITOR of whoever runs the tests out of the launcher. The
    // settings stand unquoted in the command, so a value with a space needs its own quotes. The
    // shell is named by its full path because PATH holds only the test's programs.
    const std::string command = "cd " + dir_ + " && env -i PATH=" + dir_ + "/bin " + settings +
                                " /bin/sh " DADOS_EDIT_LAUNCHER " dados.txt";
    FILE* out = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, got);
    ::pclose(out);
    return text;
  }

  // Gives an empty text when no stub has run, since the file does not exist then.
  std::string ran() {
    std::ifstream in(dir_ + "/ran");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScratchDirectory scratch_{"dados-edit"};
  // Initialised from scratch_, which must therefore be declared first.
  std::string dir_ = scratch_.path();
};

TEST_F(EditLauncherTest, IsBuiltExecutableBesideThePrograms) {
  EXPECT_EQ(::access(DADOS_EDIT_LAUNCHER, X_OK), 0);
  EXPECT_EQ(stdfs::path(DADOS_EDIT_LAUNCHER).parent_path().filename(), "dados");
}

TEST_F(EditLauncherTest, PrefersVisualThenEditor) {
  addProgram("visual-ed");
  addProgram("editor-ed");
  addProgram("nano");
  runLauncher("VISUAL=visual-ed EDITOR=editor-ed");
  EXPECT_EQ(ran(), "visual-ed:dados.txt\n");
  // Stubs append to the record, so the first run's line has to go before the next check.
  std::filesystem::remove(dir_ + "/ran");
  // The value holds a command and an option; the file name must follow as a separate last
  // argument.
  runLauncher("EDITOR='editor-ed --wait'");
  EXPECT_EQ(ran(), "editor-ed:--wait dados.txt\n");
}

TEST_F(EditLauncherTest, FallsBackToTheFirstInstalledEditor) {
  addProgram("vi");
  addProgram("nano");
  // Empty settings must count as none. The stub vi is created first and yet nano is expected, so
  // the order of preference is the launcher's own.
  runLauncher("VISUAL= EDITOR=");
  EXPECT_EQ(ran(), "nano:dados.txt\n");
  addProgram("sensible-editor");
  std::filesystem::remove(dir_ + "/ran");
  runLauncher("");
  EXPECT_EQ(ran(), "sensible-editor:dados.txt\n");
}

TEST_F(EditLauncherTest, WithoutAnyEditorShowsTheFile) {
  addProgram("more");
  runLauncher("");
  EXPECT_EQ(ran(), "more:dados.txt\n");
  stdfs::remove(dir_ + "/bin/more");
  // The real cat is linked here, because a stub would only note its name and the test checks the
  // file's text on standard output.
  linkProgram("cat", "/bin/cat");
  EXPECT_EQ(runLauncher(""), "informe\n");
}

}  // namespace
}  // namespace dados
