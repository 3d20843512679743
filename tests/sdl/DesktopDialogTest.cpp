// The desktop's dialog programs are replaced by stand-ins on PATH that record the arguments they were
// given, one after another, NUL-separated.

#include "sdl/DesktopDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kMessage = "No font <b>found</b> & $(touch x) 'quoted' \"too\"\nC:\\new\\table -- --help";

class DesktopDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kordevan-dialog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    bin_ = pattern;
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", bin_.c_str(), 1);
  }

  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(bin_);
  }

  // A stand-in that takes a moment, as a user would, and only then records its arguments: finding them
  // as soon as the call returns shows that the call waited for it.
  void InstallStandIn(const std::string& name) {
    const fs::path program = bin_ / name;
    std::ofstream(program) << "#!/bin/sh\nsleep 0.2\nprintf '%s\\0' \"$@\" > \"$0.args\"\n";
    chmod(program.c_str(), 0755);
  }

  // The arguments the stand-in was given; nothing when it did not run.
  std::vector<std::string> ArgumentsOf(const std::string& name) {
    std::ifstream in(bin_ / (name + ".args"), std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    return arguments;
  }

  fs::path bin_;
  std::string savedPath_;
};

TEST_F(DesktopDialogTest, ZenityShowsTheMessageAsPlainTextAndIsWaitedFor) {
  InstallStandIn("zenity");
  InstallStandIn("kdialog");
  EXPECT_TRUE(sdl::ShowDesktopErrorDialog("Kordevan", kMessage));
  EXPECT_EQ(ArgumentsOf("zenity"),
            (std::vector<std::string>{"--error", "--no-markup", "--title=Kordevan", "--text=" + kMessage}));
  EXPECT_TRUE(ArgumentsOf("kdialog").empty());
}

TEST_F(DesktopDialogTest, KdialogWhenThereIsNoZenity) {
  InstallStandIn("kdialog");
  EXPECT_TRUE(sdl::ShowDesktopErrorDialog("Kordevan", kMessage));
  EXPECT_EQ(ArgumentsOf("kdialog"), (std::vector<std::string>{"--title", "Kordevan", "--error", kMessage}));
}

TEST_F(DesktopDialogTest, NoDialogProgramIsReported) {
  EXPECT_FALSE(sdl::ShowDesktopErrorDialog("Kordevan", kMessage));
}

}  // namespace
