// Runs twoport-readings as a process, as a teacher's script would, with
// files of its own for each call: ctest runs tests side by side.
//
//   RunTool({"--load", "--u1", "100"})
//     -> {0, "direct on load=closed … P=83.71\n", ""}
//   RunTool({"--u1", "181"}).status -> 2
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace twoport::cli {

struct Result {
  int status;
  std::string out, err;
};

inline std::string ShellQuote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// A fresh file name in the test's temporary folder: "<TempDir>/<stem>-XXXXXX".
inline std::string TempPath(const std::string& stem) {
  std::string path = ::testing::TempDir() + stem + "-XXXXXX";
  close(mkstemp(path.data()));
  return path;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the tool with these arguments, LANG and LC_NUMERIC unset and
// `environment` set (the C locale unless told).
inline Result RunTool(const std::vector<std::string>& arguments, const std::string& environment = "LC_ALL=C") {
  const std::string out_path = TempPath("cli-out"), err_path = TempPath("cli-err");
  std::string command = "env -u LANG -u LC_NUMERIC " + environment + " " + ShellQuote(TWOPORT_READINGS_PATH);
  for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
  command += " >" + out_path + " 2>" + err_path + " </dev/null";
  const int raw = std::system(command.c_str());
  Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out_path), Slurp(err_path)};
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return result;
}

}  // namespace twoport::cli
