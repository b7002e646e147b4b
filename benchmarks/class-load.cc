// Simulated students against a running twoport-class: each signs in with
// its code, then spreads its recalculations and rows evenly over the time
// given, as a student at the bench would, on a connection of its own.
// Prints the recalculations' latency percentiles, the failures and the
// server's peak memory.
//
//   class-load --port 8080 --handout class/handout.csv --seconds 60 --recalculations 500 --rows 20 --pid 1234
//     -> students 300, recalculations 150000 (failed 0), rows 6000 (failed 0)
//        recalculation ms: p50 0.4, p90 0.7, p99 1.9, max 12.0; server peak RSS 31 MB
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The code is whatever follows a line's last comma, so earlier columns may hold commas themselves.
// A line without a comma is skipped. A file that cannot be opened gives an empty list, which main
// turns into exit status 2.
std::vector<std::string> Codes(const std::string& handout) {
  std::ifstream in(handout);
  std::vector<std::string> codes;
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    // getline strips only the LF; the CR of a CRLF file would otherwise become part of the code
    // sent at sign-in.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto comma = line.rfind(',');
    if (comma != std::string::npos) codes.push_back(line.substr(comma + 1));
  }
  return codes;
}

json State(int rheostat, bool load) {
  return {{"fields", {"", "", "", ""}},
          {"switches", {false, load, false, false}},
          {"sliders", {100, rheostat}},
          {"power", "on"},
          {"separator", ","}};
}

// The kernel's high-water mark of resident memory, in kB; stol skips the padding before the number
// and stops at the unit. Gives -1 when the process has no readable status file or the line is
// absent.
long PeakRssKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8080, recalculations = 500, rows = 20, pid = 0;
  double seconds = 60;
  std::string handout;
  // Options come in name and value pairs: an unknown name is skipped together with its value, and
  // a last name without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--port")
      port = std::stoi(value);
    else if (option == "--handout")
      handout = value;
    else if (option == "--seconds")
      seconds = std::stod(value);
    else if (option == "--recalculations")
      recalculations = std::stoi(value);
    else if (option == "--rows")
      rows = std::stoi(value);
    else if (option == "--pid")
      pid = std::stoi(value);
  }
  const std::vector<std::string> codes = Codes(handout);
  if (codes.empty()) {
    std::cerr << "class-load: " << handout << ": no codes\n";
    return 2;
  }
  // Guards latencies alone; the counters shared by the threads are atomic.
  std::mutex mutex;
  std::vector<double> latencies;
  std::atomic<long> failed_recalculations = 0, failed_rows = 0, rows_done = 0, failed_signins = 0;
  const auto start = Clock::now();
  std::vector<std::thread> students;
  for (std::size_t s = 0; s < codes.size(); ++s) {
    students.emplace_back([&, s] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_connection_timeout(10);
      client.set_read_timeout(10);
      const auto signin = client.Post("/api/signin", json{{"code", codes[s]}}.dump(), "application/json");
      if (!signin || signin->status != 200) {
        ++failed_signins;
        // This student then adds to the failed sign-ins only: its unsent requests count neither as
        // failures nor as latencies.
        return;
      }
      // Keeps the name=value pair and drops the attributes after the first semicolon, which a
      // Cookie header does not carry.
      const std::string cookie =
          signin->get_header_value("Set-Cookie").substr(0, signin->get_header_value("Set-Cookie").find(';'));
      const std::string csrf = json::parse(signin->body)["csrf"];
      const httplib::Headers headers = {{"Cookie", cookie}, {"X-CSRF-Token", csrf}};
      // Seeded by the student's index, so students differ from one another while a repeated run
      // draws the same states.
      std::mt19937 random(static_cast<unsigned>(s));
      const int total = recalculations + rows;
      const double step = seconds / total;
      // A random offset within one step keeps the students from all sending at the same instant.
      const auto begin = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                     step * std::uniform_real_distribution<>(0, 1)(random)));
      std::vector<double> mine;
      mine.reserve(static_cast<std::size_t>(recalculations));
      int row = 0;
      for (int k = 0; k < total; ++k) {
        // Deadlines count from begin, not from the previous answer, so one slow answer does not
        // shift the rest of the schedule; an overdue request goes out at once.
        std::this_thread::sleep_until(
            begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step * k)));
        // Every (total / rows)-th request is a row: 500 + 20 over 20 gives 26, so k = 25, 51, …
        // 519. With 500 + 30 the interval is 17 and 31 slots fit; row < rows turns the last into a
        // recalculation.
        const bool is_row = rows > 0 && k % (total / rows) == (total / rows) - 1 && row < rows;
        const json state = State(static_cast<int>(random() % 181), random() % 2 == 0);
        const auto sent = Clock::now();
        if (is_row) {
          const auto answer =
              client.Post("/api/rows", headers, json{{"id", "r" + std::to_string(row++)}, {"state", state}}.dump(),
                          "application/json");
          // Status 409 counts as done, like 200. The id advances even after a failure, so no id
          // repeats within one student's run.
          if (!answer || (answer->status != 200 && answer->status != 409))
            ++failed_rows;
          else
            ++rows_done;
        } else {
          const auto answer =
              client.Post("/api/recalculate", headers, json{{"state", state}}.dump(), "application/json");
          if (!answer || answer->status != 200) ++failed_recalculations;
          // Failed requests are timed too, so a timeout shows in the percentiles and
          // latencies.size() is the number attempted.
          mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
      }
      // Merged once per student, so threads do not contend for the lock between requests.
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  // Must precede any use of latencies below: the threads write to it, and they hold references to
  // main's locals.
  for (auto& t : students) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(latencies.begin(), latencies.end());
  // Picks an element of the sorted list without interpolating: of 10 values, 0.5 takes index 5 and
  // 0.99 index 9. The clamp keeps the index in range.
  auto at = [&](double q) {
    return latencies.empty() ? 0
                             : latencies[std::min(latencies.size() - 1,
                                                  static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
  };
  std::printf("students %zu (sign-ins failed %ld), recalculations %zu (failed %ld), rows %ld (failed %ld) in %.1f s\n",
              codes.size(), failed_signins.load(), latencies.size(), failed_recalculations.load(), rows_done.load(),
              failed_rows.load(), elapsed);
  std::printf("recalculation ms: p50 %.2f, p90 %.2f, p99 %.2f, max %.2f", at(0.5), at(0.9), at(0.99),
              latencies.empty() ? 0 : latencies.back());
  if (pid) std::printf("; server peak RSS %ld MB", PeakRssKb(pid) / 1024);
  std::printf("\n");
  return failed_signins || failed_recalculations || failed_rows ? 1 : 0;
}
