// Files written whole or not at all: a new file, a replaced one (its permissions kept), a link
// followed, and failures that leave the old file and no temporary file behind.
#include "core/FileWrite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The page writes no files of its own: these run on the desktop's systems only.
#if !defined(__EMSCRIPTEN__)
namespace t555 {
namespace {

namespace fs = std::filesystem;

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path().string() + "/timer555-write-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileWriteTest, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions) {
  const std::string path = Path("a.txt");
  EXPECT_EQ(WriteFileWhole(path, "first"), "");
  EXPECT_EQ(Read(path), "first");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask));

  chmod(path.c_str(), 0600);
  EXPECT_EQ(WriteFileWhole(path, std::string(100000, 'x')), "");
  EXPECT_EQ(Read(path), std::string(100000, 'x'));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(FileWriteTest, ALinkIsFollowedAndStaysALink) {
  const std::string target = Path("target.txt");
  const std::string link = Path("link.txt");
  std::ofstream(target) << "old";
  fs::create_symlink(target, link);
  EXPECT_EQ(WriteFileWhole(link, "new"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "new");
}

TEST_F(FileWriteTest, AFailureIsToldAndLeavesTheOldFileAndNothingElse) {
  const std::string old = Path("old.txt");
  std::ofstream(old) << "old";
  // A file-size limit stands in for a nearly full disk.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string why = WriteFileWhole(old, std::string(5000, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(Read(old), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"old.txt"});

  struct Case {
    std::string path;
    std::string why;
  };
  // clang-format off
  const Case cases[] = {
      {"/dev/full",              "No space left on device"},
      {Path("missing/a.txt"),    "No such file or directory"},
      {dir_.string(),            "Is a directory"},
      {"",                       "No such file or directory"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(WriteFileWhole(c.path, "bytes"), c.why) << c.path;
  // A device is written in place.
  EXPECT_EQ(WriteFileWhole("/dev/null", "bytes"), "");
}

}  // namespace
}  // namespace t555
#endif
