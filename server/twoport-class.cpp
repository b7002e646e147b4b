// twoport-class: a class on a server. The teacher makes it once (init),
// prints the students' codes (handout) and serves it (serve); the students
// sign in on the bench page with their codes, and the server keeps their
// variants and records their rows.
//
//   twoport-class init class/ --names group.txt --seed 2024 --hidden --password-file pw.txt
//   twoport-class init class/ --names group.txt --results check --tolerance "1 %, 1°" --require-calculation 90
//   twoport-class handout class/ --address http://lab.example:8080/
//   twoport-class serve class/ --listen 127.0.0.1:8080 --site /usr/share/twoport-bench/site
//   twoport-class backup class/ class-copy.sqlite
//   twoport-class passwd class/ --password-file new-pw.txt
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bench/decimal-separator.h"
#include "exercise/protocol-file.h"
#include "exercise/results-policy.h"
#include "server/class-server.h"
#include "server/class-store.h"
#include "server/database.h"
#include "server/handout.h"
#include "server/secrets.h"
#include "tools/assignments.h"
#include "tools/checked-output.h"
#include "tools/variants.h"
#include "version.h"

namespace twoport::server {
namespace {

// Put in front of each message to standard error from main and Serve, so that a line in a shared
// log shows which program wrote it.
constexpr char kProgram[] = "twoport-class: ";
constexpr char kDatabaseFile[] = "class.sqlite";
constexpr char kDatabaseUrlFile[] = "database";  // a PostgreSQL class's address, owner-only
constexpr std::int32_t kKeyVoltage = 100;
// Counted in bytes of the password as read, not in characters: four Cyrillic letters in UTF-8 make
// 8 bytes and pass. Init and Passwd both hold to it before they hash.
constexpr std::size_t kMinPasswordBytes = 8;

// Printed after every usage error and at the head of --help, so a new command needs its line here
// as well as in kHelp.
constexpr char kUsage[] =
    "Usage: twoport-class init DIR --names FILE [OPTION]...\n"
    "  or:  twoport-class serve DIR [OPTION]...\n"
    "  or:  twoport-class handout DIR [--address URL]\n"
    "  or:  twoport-class backup DIR FILE\n"
    "  or:  twoport-class passwd DIR [--password-file FILE]\n";

// The defaults named here are plain text. The seed and the hand-out address are set in Init, the
// others in Serve or in the server's options; a default changed there has to be changed here by
// hand.
constexpr char kHelp[] =
    "A class of the two-port bench on a server. The students sign in on the bench page with a\n"
    "personal code; the server keeps their variants (a hidden variant's values never leave it),\n"
    "recalculates a hidden variant's readings, records every row from the bench's state and judges\n"
    "the protocol handed in as twoport-readings --verify would.\n"
    "\n"
    "init makes the class in DIR (made owner-only when missing), its variants drawn as\n"
    "twoport-readings --assign draws them:\n"
    "  --names FILE         the students, one a line, UTF-8; a group after a tab (or after \";\" in a\n"
    "                       line without a tab)\n"
    "  --seed S             the variants' seed (default 1)\n"
    "  --hidden             the students never see their element values\n"
    "  --password-file FILE the teacher's password on its first line; without it, asked twice on the\n"
    "                       terminal; stored as an argon2id hash alone\n"
    "  --database URL       postgresql://... instead of DIR/class.sqlite (kept in DIR/database)\n"
    "  --address URL        the server's address for the hand-out (default http://127.0.0.1:8080/)\n"
    "  --results P          who computes the derived tables, as twoport-readings --assign --results:\n"
    "                       shown (the program, the default), check (the students, who may check\n"
    "                       their values) or hidden (the students, marked at the hand-in alone)\n"
    "  --tolerance T        how near a student's value must come, \"1 %, 1°\" by default\n"
    "  --require-calculation P   a protocol handed in with fewer than P % of the student's values\n"
    "                       right is not accepted (as twoport-readings --verify\n"
    "                       --require-calculation); with --results check or hidden\n"
    "\n"
    "handout writes DIR/handout.csv and DIR/handout.html: each student's name, group, the address\n"
    "and the sign-in code, and no element value.\n"
    "\n"
    "serve serves the bench page and its JSON API under /api/ until SIGTERM or SIGINT, which let the\n"
    "requests in flight finish; one line a request on standard error:\n"
    "  --listen HOST:PORT   the address (default 127.0.0.1:8080)\n"
    "  --site FOLDER        the bench page (cmake --preset web builds build/web/site; default the\n"
    "                       installed one, when there is)\n"
    "  --database URL       postgresql://... instead of the database init recorded\n"
    "  --tls-cert FILE, --tls-key FILE   HTTPS of its own (the cookies then Secure)\n"
    "  --threads N          connections served at once (default 128)\n"
    "  --behind-proxy       the client's address from X-Forwarded-For (a proxy on this machine)\n"
    "  --teacher-idle S     the teacher's session ends after S seconds unused (default 1800)\n"
    "  --max-rows N         rows each student may record, 1 to 100000 (default 1000)\n"
    "\n"
    "The teacher's page is /teacher: the class at a glance, each student's protocol, marks, the\n"
    "grades for Moodle, the protocols as a ZIP for twoport-readings --verify.\n"
    "\n"
    "passwd sets a new teacher's password (--password-file, or asked twice on the terminal); the\n"
    "teacher's sessions end.\n"
    "\n"
    "backup copies the SQLite database of DIR into FILE while it is served (SQLite's online backup).\n"
    "\n"
    "Exit status: 0 done, 1 a file, database or address that cannot be used (said on standard\n"
    "error with the path and the reason), 2 a command line that is not one of the above.\n";

// The command line split up but not interpreted: the values stay text, and each command converts
// and checks those it uses.
struct Arguments {
  // dir is the first positional argument without its trailing slashes, so paths are built as dir +
  // "/" + name.
  std::string command, dir;
  // The class folder is still the first entry here, so backup, with its folder and its target
  // file, expects exactly two.
  std::vector<std::string> positional;
  // Keyed by the option with its dashes, as in "--seed". An option given twice keeps the later
  // value.
  std::map<std::string, std::string> options;
  std::set<std::string> flags;
};

// Tells a wrong command line (exit status 2, with the usage printed) from a failure while working
// (exit status 1). It is a runtime_error itself, so main has to catch it before std::exception.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sorts the arguments after the command into options with a value, flags and positional ones, in
// any order. One set of option names serves all commands, and the command's own name is not
// checked here but in main.
Arguments Parse(int argc, char** argv) {
  static const std::set<std::string> with_value = {"--names",         "--seed",
                                                   "--password-file", "--database",
                                                   "--address",       "--listen",
                                                   "--site",          "--tls-cert",
                                                   "--tls-key",       "--threads",
                                                   "--teacher-idle",  "--results",
                                                   "--tolerance",     "--require-calculation",
                                                   "--max-rows"};
  static const std::set<std::string> flags = {"--hidden", "--behind-proxy"};
  Arguments a;
  if (argc < 2) throw UsageError("no command");
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // The value is the next argument, whatever it looks like: after "--names --hidden" the names
    // file is called "--hidden". The form "--seed=5" is not in the set and ends as an unknown
    // option.
    if (with_value.contains(arg)) {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      // Steps over the value too, or the loop would take it for a positional argument next.
      a.options[arg] = argv[++i];
    } else if (flags.contains(arg)) {
      a.flags.insert(arg);
    } else if (arg.starts_with("--")) {
      throw UsageError("unknown option " + arg);
    } else {
      a.positional.push_back(arg);
    }
  }
  // Every command works on a class folder, so this is asked here once. It also comes before the
  // check of the command: an unknown command without a folder is told about the folder first.
  if (a.positional.empty()) throw UsageError("no class folder given");
  // "class//" becomes "class", while "/" alone stays as it is, because the loop below stops at one
  // character.
  a.dir = a.positional[0];
  while (a.dir.size() > 1 && a.dir.back() == '/') a.dir.pop_back();
  return a;
}

// An empty optional means the option was not given, which is different from an option given with
// an empty value.
std::optional<std::string> Option(const Arguments& a, const std::string& name) {
  const auto found = a.options.find(name);
  if (found == a.options.end()) return std::nullopt;
  return found->second;
}

// Reads a one-line file such as the password file or the kept database address; further lines are
// ignored. An empty file has no first line and is an error, while a file that starts with a blank
// line gives an empty string.
std::string FirstLine(const std::string& path, const char* what) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line))
    throw std::runtime_error(path + ": " + what + " cannot be read: " + std::strerror(errno));
  // A file saved with Windows line ends would otherwise leave the carriage return on the password,
  // which then could not be typed at the sign-in.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Where the class's database is: --database, the URL init kept in the
// folder, or the SQLite file in it.
std::string DatabaseOf(const Arguments& a) {
  // The option wins for this run. Serve, Handout, Passwd and Backup do not write it back, so the
  // next run without it uses the kept address or the SQLite file again.
  if (const auto url = Option(a, "--database")) return *url;
  const std::string kept = a.dir + "/" + kDatabaseUrlFile;
  // Only the file's existence is asked. When it is there but cannot be read, FirstLine throws, so
  // a PostgreSQL class does not fall back unnoticed to an SQLite file in the folder.
  if (::access(kept.c_str(), F_OK) == 0) return FirstLine(kept, "the database's address");
  return a.dir + "/" + kDatabaseFile;
}

// Asks twice and returns the password when both answers agree; otherwise it throws, and nothing is
// asked a third time. Its length is left to the caller.
std::string AskPassword() {
  // Without a terminal, as in a script, there is no echo to switch off, so the password has to
  // come from a file.
  if (!::isatty(STDIN_FILENO))
    throw std::runtime_error("no terminal to ask the teacher's password on; give --password-file FILE");
  auto ask = [](const char* prompt) {
    // The prompts go to standard error and leave standard output to the command's result.
    std::cerr << prompt << std::flush;
    termios old{};
    // The settings found here are put back after the line is read, whatever they were.
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    // Only the echo is cleared. The terminal still edits whole lines, so backspace works while
    // typing.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    // The Enter key was not echoed either, so the cursor would stay on the prompt's line.
    std::cerr << "\n";
    return line;
  };
  std::string first = ask("The teacher's password: ");
  if (ask("Again: ") != first) throw std::runtime_error("the two passwords differ");
  return first;
}

// Makes a class in two stages. First the options, the list, the variants, the password and the
// codes are settled in memory; then the folder and the database are touched. A refused option or a
// password too short therefore leaves nothing behind on disk.
int Init(const Arguments& a) {
  const auto names = Option(a, "--names");
  if (!names) throw UsageError("init needs --names FILE");
  const std::vector<Student> students = ReadNamesFile(*names);
  const std::uint64_t seed = Option(a, "--seed") ? std::stoull(*Option(a, "--seed")) : 1;
  const bool hidden = a.flags.contains("--hidden");
  // Kept beside the parsed policy so that the message can quote what was typed. An option not
  // given means shown, whereas an unknown word gives an empty optional and is refused.
  const auto results_given = Option(a, "--results");
  const std::optional<ResultsPolicy> results =
      results_given ? ResultsPolicyOf(*results_given) : std::optional(ResultsPolicy::kShown);
  if (!results) throw UsageError("--results takes shown, check or hidden, not \"" + *results_given + "\"");
  const auto tolerance_given = Option(a, "--tolerance");
  const std::optional<Tolerance> tolerance =
      tolerance_given ? ToleranceOf(*tolerance_given) : std::optional(Tolerance{});
  if (!tolerance)
    throw UsageError("--tolerance takes a tolerance such as \"1 %, 1°\", at most \"" +
                     ToleranceText({kMaxModulusTolerancePercent, kMaxAngleToleranceDegrees}) + "\", not \"" +
                     *tolerance_given + "\"");
  if (tolerance_given && *results == ResultsPolicy::kShown)
    throw UsageError("--tolerance is for --results check or hidden: under shown the program computes");
  // Parsed below only to check it; the text as typed is what goes into the class's meta data.
  const auto required = Option(a, "--require-calculation");
  if (required) {
    if (*results == ResultsPolicy::kShown)
      throw UsageError("--require-calculation is for --results check or hidden: under shown no student computes");
    // from_chars does not look at the locale, so the decimal sign is a point everywhere.
    double percent = -1;
    const auto [end, error] = std::from_chars(required->data(), required->data() + required->size(), percent);
    // The whole text must be a number: "90" passes, "90 %" does not, as characters are left over.
    // The range is written as a negated "inside" test so that "nan", which from_chars accepts, is
    // refused too.
    if (error != std::errc() || end != required->data() + required->size() || !(percent >= 0 && percent <= 100))
      throw UsageError("--require-calculation takes a percent from 0 to 100, not \"" + *required + "\"");
  }
  // As many variants as students, in the order of the list: drawn[i] goes to students[i] below.
  const std::vector<Variant> drawn =
      DrawVariants(static_cast<std::int32_t>(students.size()), seed, kKeyVoltage, DecimalSeparator());

  // Asked for after the options have been checked, so nobody types a password twice only to learn
  // of a mistyped option.
  const std::string password =
      Option(a, "--password-file") ? FirstLine(*Option(a, "--password-file"), "the password file") : AskPassword();
  if (password.size() < kMinPasswordBytes)
    throw std::runtime_error("the teacher's password is shorter than " + std::to_string(kMinPasswordBytes) + " bytes");

  std::vector<ClassStudent> members;
  // The codes given so far in this class. A code identifies its student at the sign-in, so two
  // students must not share one.
  std::set<std::string> codes;
  for (std::size_t i = 0; i < students.size(); ++i) {
    const StudentVariant variant = AssignedVariant(students[i], drawn[i], seed, hidden);
    std::string code;
    // insert reports false for a code already in the set, and then another is drawn.
    do code = NewSignInCode();
    while (!codes.insert(code).second);
    ClassStudent member;
    // Numbered from 1 in the order of the list. The "contact:" keys of the meta data below use the
    // same i + 1, so the two have to be changed together.
    member.id = static_cast<std::int64_t>(i + 1);
    member.name = variant.student;
    member.group = variant.group;
    member.id_number = students[i].id_number;
    member.email = students[i].email;
    member.variant = variant.number;
    member.values = variant.values;
    member.hidden = hidden;
    member.results = *results;
    member.tolerance = *tolerance;
    member.code = code;
    members.push_back(member);
  }

  // A folder that exists already is used with the permissions it has; a new one is open to its
  // owner alone. One level is made, so a missing parent folder is an error.
  if (::mkdir(a.dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error(a.dir + ": the class folder cannot be made: " + std::strerror(errno));
  // The address kept in the folder counts here too: init without --database in a folder that has
  // such a file goes to the database named in it.
  const std::string where = DatabaseOf(a);
  auto database = OpenDatabase(where, DatabaseMode::kCreate, 1);
  // The store works on the database object, which is declared first and so is destroyed after it.
  // The other commands keep the same order.
  ClassStore store(*database);
  store.Prepare();
  // A second init stops here instead of replacing a class whose codes may already be handed out.
  if (store.HasClass()) throw std::runtime_error(where + ": holds a class already");
  // All values are text, numbers and yes/no included: hidden is kept as "1" or "0".
  std::map<std::string, std::string> meta = {{"created", std::to_string(NowMs())},
                                             {"seed", std::to_string(seed)},
                                             {"hidden", hidden ? "1" : "0"},
                                             {"address", Option(a, "--address").value_or("http://127.0.0.1:8080/")}};
  // The hand-in's check and the teacher's exports read it (server/student-api.cc).
  if (required) meta[kRequireCalculationKey] = *required;
  // The ID number and e-mail of the list, for the teacher's grades (server/teacher-view.cc).
  for (std::size_t i = 0; i < students.size(); ++i)
    if (!students[i].id_number.empty() || !students[i].email.empty())
      meta["contact:" + std::to_string(i + 1)] =
          nlohmann::json{{"id_number", students[i].id_number}, {"email", students[i].email}}.dump();
  // The password itself goes no further than this call; the store receives its hash.
  store.CreateClass(members, PasswordHash(password), meta);
  // An SQLite class needs no such note, since DatabaseOf finds its file by default. An address
  // given once to init is thereby known to the later commands.
  if (IsPostgresUrl(where)) {
    // The address may contain the database's password. The mask holds for the whole process, so it
    // is put back before a failure is thrown.
    const mode_t old_mask = ::umask(077);
    const auto failed = WriteOutputFile(a.dir + "/" + kDatabaseUrlFile, where + "\n");
    ::umask(old_mask);
    if (failed) throw std::runtime_error(*failed);
  }
  // For 24 students this prints "class: a class of 24 students, variants from seed 2024, values
  // hidden from the students; the codes: twoport-class handout class".
  std::cout << a.dir << ": a class of " << members.size() << (members.size() == 1 ? " student" : " students")
            << ", variants from seed " << seed << (hidden ? ", values hidden from the students" : "")
            << (*results == ResultsPolicy::kShown
                    ? ""
                    : std::string(", the students compute (") + std::string(ResultsPolicyName(*results)) + ", " +
                          ToleranceText(*tolerance) + (required ? ", at least " + *required + " % right" : "") + ")")
            << "; the codes: twoport-class handout " << a.dir << "\n";
  return 0;
}

// Takes the codes from the store and draws none, so it can be run again and gives the same codes.
int Handout(const Arguments& a) {
  auto database = OpenDatabase(DatabaseOf(a), DatabaseMode::kOpen, 1);
  ClassStore store(*database);
  // Each command that opens a store calls Prepare before it asks the store anything.
  store.Prepare();
  // An address given here is used for this hand-out and not stored; otherwise init's address is
  // taken.
  const std::string address = Option(a, "--address").value_or(store.Meta("address").value_or(""));
  const auto students = store.Students();
  const mode_t old_mask = ::umask(077);  // the codes are the students' keys
  auto failed = WriteOutputFile(a.dir + "/handout.csv", HandoutCsv(students, address));
  // Skipped when the first file failed, so that the message of the first failure is the one
  // reported.
  if (!failed) failed = WriteOutputFile(a.dir + "/handout.html", HandoutHtml(students, address));
  ::umask(old_mask);
  if (failed) throw std::runtime_error(*failed);
  std::cout << a.dir << "/handout.csv, " << a.dir << "/handout.html: the codes of " << students.size()
            << " students, to print and cut\n";
  return 0;
}

// Starts from the defaults of ServerOptions and replaces what the command line gives. The options
// are checked before the database is opened.
int Serve(const Arguments& a) {
  ServerOptions options;
  if (const auto listen = Option(a, "--listen")) {
    // The last colon divides host and port, so a host with colons of its own stays whole:
    // "::1:8080" gives "::1" and 8080.
    const auto colon = listen->rfind(':');
    if (colon == std::string::npos) throw UsageError("--listen HOST:PORT");
    options.host = listen->substr(0, colon);
    options.port = std::stoi(listen->substr(colon + 1));
  }
  options.site = Option(a, "--site").value_or("");
  if (options.site.empty()) {
    const std::string installed = TWOPORT_SITE_DIR;
    // The installed folder counts when its index.html can be read. Otherwise the site stays empty,
    // and the note further down says so.
    if (::access((installed + "/index.html").c_str(), R_OK) == 0) options.site = installed;
  }
  options.tls_cert = Option(a, "--tls-cert");
  options.tls_key = Option(a, "--tls-key");
  // A certificate without its key, or a key without its certificate, cannot serve HTTPS, so one
  // alone is refused instead of falling back to HTTP.
  if (options.tls_cert.has_value() != options.tls_key.has_value())
    throw UsageError("--tls-cert and --tls-key go together");
  options.behind_proxy = a.flags.contains("--behind-proxy");
  // Fewer than 4 are raised to 4 without a message: --threads 1 serves with 4.
  if (const auto threads = Option(a, "--threads")) options.threads = std::max(4, std::stoi(*threads));
  // Seconds into milliseconds: 1800 gives 1800000, and 0 or less counts as one second. The LL
  // makes the product a long long, so large values do not overflow an int.
  if (const auto idle = Option(a, "--teacher-idle")) options.teacher_idle_ms = std::max(1, std::stoi(*idle)) * 1000LL;
  if (const auto rows = Option(a, "--max-rows")) {
    // At most what one protocol file holds: the hand-in is one file.
    long long n = 0;
    // As for --require-calculation, the whole text must be the number: "1000x" leaves a character
    // over and is refused.
    const auto [end, fault] = std::from_chars(rows->data(), rows->data() + rows->size(), n);
    if (fault != std::errc() || end != rows->data() + rows->size() || n < 1 ||
        n > static_cast<long long>(kMaxProtocolRows))
      throw UsageError("--max-rows: a number from 1 to " + std::to_string(kMaxProtocolRows));
    options.max_rows = n;
  }
  const std::string where = DatabaseOf(a);
  auto database = OpenDatabase(where, DatabaseMode::kOpen, 32);
  ClassStore store(*database);
  store.Prepare();
  // A database can be opened and prepared without holding a class, so this is asked separately.
  if (!store.HasClass()) throw std::runtime_error(where + ": holds no class (run twoport-class init first)");
  if (options.site.empty()) std::cerr << kProgram << "no --site: the API alone, without the bench page\n";
  // Run's result becomes the program's exit status. The store and the database live in this
  // function, so they outlast the server that uses them.
  return ClassServer(store, options).Run();
}

// Looks for the class before asking for the password, so a wrong folder is reported before
// anything is typed.
int Passwd(const Arguments& a) {
  auto database = OpenDatabase(DatabaseOf(a), DatabaseMode::kOpen, 1);
  ClassStore store(*database);
  store.Prepare();
  if (!store.HasClass()) throw std::runtime_error(DatabaseOf(a) + ": holds no class (run twoport-class init first)");
  const std::string password =
      Option(a, "--password-file") ? FirstLine(*Option(a, "--password-file"), "the password file") : AskPassword();
  if (password.size() < kMinPasswordBytes)
    throw std::runtime_error("the teacher's password is shorter than " + std::to_string(kMinPasswordBytes) + " bytes");
  // The new hash is stored before the sessions are ended. The other way round, a sign-in with the
  // old password between the two steps could leave a session alive.
  store.SetMeta("teacher_password", PasswordHash(password));
  store.EndTeacherSessions();
  std::cout << a.dir << ": the teacher's password is changed; signed-in teachers sign in again\n";
  return 0;
}

int Backup(const Arguments& a) {
  if (a.positional.size() != 2) throw UsageError("backup DIR FILE");
  const std::string where = DatabaseOf(a);
  // The message shows the address only up to its first colon, "postgresql", since the rest may
  // contain a user name and a password.
  if (IsPostgresUrl(where))
    throw std::runtime_error(where.substr(0, where.find(':')) + ": a PostgreSQL class is backed up with pg_dump");
  BackUpSqlite(where, a.positional[1]);
  std::cout << where << " -> " << a.positional[1] << "\n";
  return 0;
}

}  // namespace
}  // namespace twoport::server

int main(int argc, char** argv) {
  using namespace twoport::server;
  // Help and version are answered before Parse, which would ask for a class folder. They count
  // only as the first argument: "init --help" goes to Parse and is an unknown option.
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage << "\n" << kHelp;
    return 0;
  }
  if (argc >= 2 && std::string(argv[1]) == "--version") {
    std::cout << "twoport-class " << twoport::kVersion << "\n";
    return 0;
  }
  try {
    // Runs before every command, thus before a code is drawn or a password hashed. Inside the try
    // block, an exception from it ends in exit status 1 like the others.
    InitSecrets();
    const Arguments arguments = Parse(argc, argv);
    if (arguments.command == "init") return Init(arguments);
    if (arguments.command == "serve") return Serve(arguments);
    if (arguments.command == "handout") return Handout(arguments);
    if (arguments.command == "backup") return Backup(arguments);
    if (arguments.command == "passwd") return Passwd(arguments);
    // Reached only with a folder given, since Parse has already thrown without one.
    throw UsageError("unknown command " + arguments.command);
  } catch (const UsageError& error) {
    // This handler has to stand first: the one below would match a UsageError as well and end with
    // status 1 and no usage.
    std::cerr << kProgram << error.what() << "\n" << kUsage << "See twoport-class --help.\n";
    return 2;
  } catch (const std::exception& error) {
    // Also receives what the standard library throws, such as std::stoi on a text that is no
    // number.
    std::cerr << kProgram << error.what() << "\n";
    return 1;
  }
}
