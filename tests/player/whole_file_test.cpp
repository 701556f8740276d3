// Output files are written whole or not at all: a full disk (here a file-size limit in a child
// process), a device or a folder in the way leaves no partial file and names the cause.
#include "player/runner/WholeFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Support.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WholeFile, WritesAllOrNothing) {
  support::TempDir dir;
  const std::string path = dir.File("out/shot.png");
  EXPECT_EQ(runner::WriteWholeFile(path, "first"), "");
  EXPECT_EQ(Read(path), "first");
  EXPECT_EQ(runner::WriteWholeFile(path, std::string(100000, 'x')), "");
  EXPECT_EQ(Read(path).size(), 100000u);

  EXPECT_THAT(runner::WriteWholeFile("/dev/full", "x"), HasSubstr("not a regular file"));
  fs::create_directories(dir.File("folder"));
  EXPECT_THAT(runner::WriteWholeFile(dir.File("folder"), "x"), HasSubstr("not a regular file"));

  // A disk that fills up half way: the old file stays as it was and nothing partial is left.
  pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string e = runner::WriteWholeFile(path, std::string(1 << 20, 'y'));
    ::_exit(e.find("cannot write all of it (1048576 bytes)") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read(path).size(), 100000u);
  EXPECT_EQ(Names(dir.File("out")), std::vector<std::string>{"shot.png"});
}

}  // namespace
