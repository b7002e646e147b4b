// The order of the file writer's system calls, seen by a shim: this
// program is linked with --wrap for write, fsync, fdatasync, fchmod, close
// and rename, so the writer's calls (a static library linked in) land
// here, are written down for the files of the test's folder, and go on to
// the C library's own. A writer that renamed before the data were on the disk,
// or never synced them, would leave an empty or a cut file after a crash
// while every other test passed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "exercise/whole-file.h"

namespace {

// The calls on files under `watched`, as "fsync /tmp/…/a.csv.part".
std::string watched;
std::vector<std::string> calls;

std::string PathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  return length < 0 ? std::string() : std::string(path, std::size_t(length));
}

void Note(const std::string& call, const std::string& path, const std::string& to = {}) {
  if (watched.empty() || !path.starts_with(watched)) return;
  std::string line = call + " " + path;
  if (!to.empty()) line += " " + to;
  // Writes in a row are one step.
  if (call == "write" && !calls.empty() && calls.back() == line) return;
  calls.push_back(line);
}

}  // namespace

// The linker's --wrap sends the calls to `name` to __wrap_name, and
// __real_name to the C library's: the names are the linker's.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_fchmod(int fd, mode_t mode);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_write(int fd, const void* data, size_t size) {
  Note("write", PathOf(fd));
  return __real_write(fd, data, size);
}

int __wrap_fsync(int fd) {
  Note("fsync", PathOf(fd));
  return __real_fsync(fd);
}

int __wrap_fdatasync(int fd) {
  Note("fdatasync", PathOf(fd));
  return __real_fdatasync(fd);
}

int __wrap_fchmod(int fd, mode_t mode) {
  Note("fchmod", PathOf(fd));
  return __real_fchmod(fd, mode);
}

int __wrap_close(int fd) {
  Note("close", PathOf(fd));
  return __real_close(fd);
}

int __wrap_rename(const char* from, const char* to) {
  Note("rename", from, to);
  return __real_rename(from, to);
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier)

namespace {

class WholeFileOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/whole-file-order-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    watched = folder_ + "/";
    calls.clear();
  }
  void TearDown() override {
    watched.clear();
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }

  // The calls with the target's path as <target> and the temporary file's,
  // the one renamed over it, as <part> (the test's paths hold no spaces).
  static std::vector<std::string> Calls(const std::string& target) {
    std::string part;
    for (const std::string& call : calls) {
      if (call.starts_with("rename ")) part = call.substr(7, call.find(' ', 7) - 7);
    }
    std::vector<std::string> named;
    for (const std::string& call : calls) {
      std::string line;
      for (std::size_t from = 0; from <= call.size();) {
        const std::size_t end = std::min(call.find(' ', from), call.size());
        const std::string word = call.substr(from, end - from);
        line += (from == 0 ? "" : " ") + (word == target                  ? "<target>"
                                          : !part.empty() && word == part ? "<part>"
                                                                          : word);
        from = end + 1;
      }
      named.push_back(line);
    }
    return named;
  }

  std::string folder_;
};

struct OrderCase {
  const char* name;
  bool exists;  // a file there before, replaced
  std::vector<std::string> expected;
};

// The data on the disk before the rename makes them the file's: a crash
// leaves the old file or the whole new one. The temporary file gets a new
// file's mode as it is made, and a replaced file's mode before the sync.
const OrderCase kOrderCases[] = {
    {"a new file", false, {"fchmod <part>", "write <part>", "fsync <part>", "close <part>", "rename <part> <target>"}},
    {"a file replaced",
     true,
     {"fchmod <part>", "write <part>", "fchmod <part>", "fsync <part>", "close <part>", "rename <part> <target>"}},
};

TEST_F(WholeFileOrderTest, WholeFileIsOnTheDiskBeforeItIsRenamed) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(c.name);
    const std::string target = folder_ + "/protocol.csv";
    if (c.exists) {
      ASSERT_EQ(twoport::WriteWholeFile(target, "old"), 0);
      ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    }
    calls.clear();
    ASSERT_EQ(twoport::WriteWholeFile(target, std::string(200000, 'x')), 0);
    EXPECT_EQ(Calls(target), c.expected);
    // The temporary file lay beside the target, so the rename stays on one file system.
    ASSERT_FALSE(calls.empty());
    const std::string& rename = calls.back();
    EXPECT_TRUE(rename.starts_with("rename " + folder_ + "/")) << rename;
    std::remove(target.c_str());
  }
}

TEST_F(WholeFileOrderTest, AppendIsOnTheDiskBeforeItReturns) {
  const std::string journal = folder_ + "/recovery.csv";
  ASSERT_EQ(twoport::AppendToFile(journal, "n,connection\r\n"), 0);
  EXPECT_EQ(Calls(journal), (std::vector<std::string>{"write <target>", "fdatasync <target>", "close <target>"}));
}

}  // namespace
