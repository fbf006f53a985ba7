// A fresh machine with temporary host folders, for the DOS tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/machine.h"

namespace platform::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "verstak-dos-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    // Open to everyone, so that an unprivileged check can reach its files.
    std::filesystem::permissions(path_, std::filesystem::perms::all &
                                            ~std::filesystem::perms::others_write &
                                            ~std::filesystem::perms::group_write);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  void MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(path_ + "/" + relative);
  }
  void WriteFile(const std::string& relative, const std::string& content) const {
    std::ofstream(path_ + "/" + relative, std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(path_ + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
};

// Runs a check in a child process that lacks root's power to read every file
// (as user "nobody" when the tests run as root); the result is the check's
// own result, or a distinct failure when the child could not be set up.
inline int WithoutPrivileges(const std::function<int()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(100);
    ::_exit(check());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 101;
  return WEXITSTATUS(status);
}

// A machine whose drive C is a temporary folder (fixed) and is current.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    MountDrive({'C', c_.path(), false});
    ASSERT_TRUE(EnterHostDirectory(c_.path()));
  }
  void TearDown() override { ResetMachine(); }

  TempFolder c_;
};

}  // namespace platform::testing
