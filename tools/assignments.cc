/*
 * Gives the students of a names list numbered variants of the exercise, and keeps a class folder
 * holding the variant files and the sheet that records who got what. RunAssign drives it: the list
 * is parsed, an earlier sheet is matched to it by name and group, variants are drawn for the
 * students it lacks, and the new set is built in memory before SwapInSet puts it in place. Matched
 * students keep their number and values; those gone from the list stay in the sheet as removed, so
 * their numbers are not given out again. The folder is left alone until the swap, so an earlier
 * failure changes nothing in it.
 */
#include "tools/assignments.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>

#include "bench/decimal-separator.h"
#include "bench/translation.h"
#include "exercise/plain-text.h"
#include "exercise/variant-file.h"
#include "exercise/whole-file.h"
#include "tools/assignment-check.h"
#include "tools/checked-output.h"
#include "tools/person-names.h"
#include "tools/protocol-check.h"
#include "tools/readings-output.h"
#include "tools/variants.h"

namespace twoport {

namespace {

constexpr char kProgram[] = "twoport-readings: ";
constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;
constexpr std::int32_t kKeyVoltage = 100;
// Being a constant, it lets a later run without a seed go on in the same series of draws, where a
// given number stands for the same variant.
constexpr std::uint64_t kDefaultSeed = 1;
constexpr char kSheetName[] = "sheet.csv";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The largest file of the class folder copied into a new set where the
// file system has no hard links.
constexpr std::size_t kMaxCarriedBytes = 64 * kMebibyte;
// A list of 10,000 names of 100 bytes each, and room to spare.
constexpr std::size_t kMaxNamesBytes = 4 * kMebibyte;

// `error` has to be an errno value: ReadNamesFile handles kNotARegularFile before it comes here.
// Causes without a wording of their own fall back on strerror.
std::string FileError(const std::string& path, int error) {
  switch (error) {
    case ENOENT:
      return path + ": " + Translated("twoport::Readings", "нет такого файла");
    case EACCES:
      return path + ": " + Translated("twoport::Readings", "нет прав на чтение файла");
    case EISDIR:
      return path + ": " + Translated("twoport::Readings", "это каталог, а не список студентов");
    default:
      return path + ": " + Substituted(Translated("twoport::Readings", "файл не читается: %1"), {std::strerror(error)});
  }
}

// The stem of a file name for a student's name, before uniqueness.
std::string FileStem(std::string_view name) {
  // Each control character, blank or character of the listed punctuation becomes "_", and a run of
  // "_" shrinks to one, the name's own underscores included: "a:*b" gives "a_b".
  std::string stem;
  for (const char c : name) {
    const bool unsafe = IsControl(c) || IsBlank(c) || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    const char put = unsafe ? '_' : c;
    if (put == '_' && !stem.empty() && stem.back() == '_') continue;
    stem += put;
  }
  // A leading dot would hide the file and a leading "-" would look like an option to command-line
  // tools. A name made of nothing else, such as "...", becomes empty here and ends as "student".
  const auto leading = stem.find_first_not_of("._-");
  stem.erase(0, leading == std::string::npos ? stem.size() : leading);
  if (stem.size() > kMaxFileStemBytes) {
    // The cut counts bytes and may fall inside a UTF-8 sequence. Trailing continuation bytes
    // (10xxxxxx) are dropped and then their lead byte, so a multi-byte character at the cut goes
    // as a whole, even when all its bytes had fitted.
    stem.resize(kMaxFileStemBytes);
    // Not in the middle of a character.
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
  }
  while (!stem.empty() && (stem.back() == '.' || stem.back() == '_')) stem.pop_back();
  return stem.empty() ? std::string("student") : stem;
}

// Folds A to Z only; bytes of other letters pass unchanged. The result serves as a key for
// comparing file names, while the names themselves are written in their own case.
std::string FoldedCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// The entries of `folder` but "." and "..", sorted.
std::optional<std::vector<std::string>> EntriesOf(const std::string& folder, std::string& why) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) {
    why =
        folder + ": " + Substituted(Translated("twoport::Readings", "каталог не читается: %1"), {std::strerror(errno)});
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  // readdir gives no order to rely on; sorting makes the names quoted in messages the same from
  // run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// lstat looks at the entry itself where stat would follow the link. An entry that cannot be
// examined counts as no link.
bool IsLinkAt(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// "«a», «b», «c» и ещё 2": names, the first few of them.
std::string Listed(const std::vector<std::string>& names) {
  // Seven names give the first five and then a count of 2. Control characters are escaped because
  // a file name may hold a line break that would split the message.
  constexpr std::size_t kNamed = 5;
  std::string listed;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
    listed += (i ? ", " : "") + std::string("«") + EscapedControls(names[i]) + "»";
  if (names.size() > kNamed)
    listed += Substituted(Translated("twoport::Readings", " и ещё %1"), {std::to_string(names.size() - kNamed)});
  return listed;
}

// Who computes and how near counts, the sheet's last two columns when given.
using CalculationColumns = std::optional<std::pair<ResultsPolicy, Tolerance>>;

// The --variants CSV of the draws with the student's columns before each row;
// the policy of the calculation last, beside the columns of the draws, when
// one was given: a sheet of the bench's own calculation is as before.
std::string SheetCsv(const std::vector<Student>& students, const std::vector<std::string>& files,
                     const std::vector<Variant>& variants, std::uint64_t seed, std::int32_t voltage, bool hidden,
                     const CalculationColumns& calculation = std::nullopt) {
  std::ostringstream drawn;
  WriteVariants(variants, seed, voltage, DecimalSeparator(), OutputFormat::kCsv, drawn);
  const std::string lines = drawn.str();
  std::string sheet;
  std::size_t start = 0;
  for (std::size_t row = 0; start < lines.size(); ++row) {
    // Every line of WriteVariants, the last one too, has to end in "\r\n": the step to the next
    // line adds 2 to the position found here.
    const std::size_t end = lines.find("\r\n", start);
    const std::string_view line = std::string_view(lines).substr(start, end - start);
    if (row == 0) {
      sheet += "student,group,file,values,";
    } else {
      const Student& s = students[row - 1];
      sheet += CsvField(s.name) + "," + CsvField(s.group) + "," + CsvField(files[row - 1]) + "," +
               (hidden ? "hidden," : "shown,");
    }
    sheet += line;
    if (calculation)
      sheet += row == 0 ? std::string(",results,tolerance")
                        : "," + std::string(ResultsPolicyName(calculation->first)) + "," +
                              CsvField(ToleranceText(calculation->second));
    sheet += "\r\n";
    start = end + 2;
  }
  return sheet;
}

// The first line of the earlier sheet, without its line end.
std::string EarlierHeader(const std::string& path) {
  std::string bytes;
  constexpr std::size_t kLookedAt = std::size_t{64} * 1024;  // the header line and more
  // The result of the read is not looked at: this text only decides whether earlier lines can be
  // copied as they are, and ReadAssignmentSheet has read the same file before.
  ReadWholeFile(path, kLookedAt, bytes);
  if (bytes.starts_with(kBom)) bytes.erase(0, kBom.size());
  const std::size_t end = bytes.find_first_of("\r\n");
  return bytes.substr(0, end);
}

// The sheet's own field texts under `separator`.
std::array<std::string, kFieldCount> FieldsUnder(const Assignment& a, char separator) {
  // The other separator is replaced by the wanted one: "0,37" under '.' becomes "0.37", and "0.37"
  // under ',' becomes "0,37". Text already using `separator` is unchanged.
  std::array<std::string, kFieldCount> fields = a.fields;
  for (std::string& field : fields) std::replace(field.begin(), field.end(), separator == ',' ? '.' : ',', separator);
  return fields;
}

// The line of a student who left: "removed" in place of the values cell.
std::string RemovedLine(const std::string& line, const Assignment& a) {
  // The prefix is rebuilt with the quoting SheetCsv uses and matched whole, so a name containing
  // "shown," cannot be taken for the values cell. A line that does not begin this way, such as one
  // already marked removed, comes back as it was.
  const std::string prefix = CsvField(a.student) + "," + CsvField(a.group) + "," + CsvField(a.file) + ",";
  for (const char* values : {"shown,", "hidden,"})
    if (line.starts_with(prefix + values))
      return prefix + "removed," + line.substr(prefix.size() + std::strlen(values));
  return line;
}

// An earlier line in this program's columns, when the earlier sheet had
// others: the same student, file, number and values.
std::string RewrittenLine(const Assignment& a, std::uint64_t seed, std::int32_t voltage, char separator,
                          bool calculation_columns) {
  // The sheet's texts are parsed back into a Variant so that SheetCsv can write the row anew. When
  // they do not form one for this voltage, the earlier line is kept byte for byte.
  const std::optional<Variant> v =
      VariantOfFields(FieldsUnder(a, separator), static_cast<std::size_t>(a.variant), voltage, separator);
  if (!v) return a.line;
  // The student's own policy and tolerance from the earlier sheet are written, not those of the
  // present run, so adding the columns does not change what an earlier student was given.
  const std::string sheet = SheetCsv(
      {Student{.name = a.student, .group = a.group, .id_number = {}, .email = {}}}, {a.file}, {*v}, seed, voltage,
      a.values == "hidden", calculation_columns ? CalculationColumns(std::pair(a.results, a.tolerance)) : std::nullopt);
  // The one-student sheet is a header and a row: the row starts after the first "\r\n", and its
  // own "\r\n" is cut off because the caller adds one.
  const std::size_t begin = sheet.find("\r\n") + 2;
  std::string line = sheet.substr(begin, sheet.size() - 2 - begin);
  // A removed record is neither hidden nor shown, so SheetCsv has just written "shown,";
  // RemovedLine puts the mark back.
  return a.removed ? RemovedLine(line, a) : line;
}

// Only VariantFileError means "not a variant"; any other exception passes through to the caller.
bool ReadsAsVariant(const std::string& bytes, const std::string& path) {
  try {
    ReadVariant(bytes, path);
    return true;
  } catch (const VariantFileError&) {
    return false;
  }
}

// Rebuilds a kept student's file content from the sheet when the old file cannot be used. Number,
// values and policy come from the sheet, name and group from the present list, and the values are
// put under '.' whatever separator the sheet has.
StudentVariant VariantOfSheet(const Assignment& a, const Student& student, std::uint64_t seed) {
  StudentVariant variant{.student = student.name,
                         .group = student.group,
                         .number = a.variant,
                         .seed = seed,
                         .values = {},
                         .hidden = a.values == "hidden",
                         .results = a.results,
                         .tolerance = a.tolerance};
  for (std::size_t f = 0; f < kFieldCount; ++f) variant.values[f] = FieldsUnder(a, '.')[f];
  return variant;
}

// Removes a folder this program filled: its entries, then itself.
void RemoveFolder(const std::string& folder) {
  // unlink does not remove directories, and rmdir refuses a folder that is not empty, so a
  // subfolder still inside survives together with `folder`. Errors are ignored.
  std::string why;
  for (const std::string& name : EntriesOf(folder, why).value_or(std::vector<std::string>{}))
    ::unlink((folder + "/" + name).c_str());
  ::rmdir(folder.c_str());
}

// Flushes the folder's entries, so that names created or renamed in it outlast a power loss. It is
// a best effort: a folder that cannot be opened or flushed is passed over in silence.
void SyncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Writes the set into a new folder beside `folder` and swaps it in; the
// other entries of the old folder taken over. Nothing when done, else why,
// the old set being whole.
std::optional<std::string> SwapInSet(const std::string& folder, bool exists, const std::vector<std::string>& entries,
                                     const std::vector<std::pair<std::string, std::string>>& written) {
  // The parent of "class" is ".", of "/class" is "/", of "a/class" is "a". `folder` must come
  // without a trailing slash, or `base` would be empty; RunAssign strips it.
  const std::size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  const std::string base = slash == std::string::npos ? folder : folder.substr(slash + 1);
  const std::string kept_whole =
      exists ? Substituted(Translated("twoport::Readings", "прежний набор в %1 не тронут"), {folder})
             : Substituted(Translated("twoport::Readings", "каталог %1 не создан"), {folder});
  // The new folder lies beside the old one because rename works only within one file system.
  // mkdtemp fills in the X's in place, so from here on `fresh` is the real path.
  std::string fresh = parent + "/." + base + ".new-XXXXXX";
  if (::mkdtemp(fresh.data()) == nullptr)
    return parent + ": " +
           Substituted(Translated("twoport::Readings", "каталог для нового набора не создаётся: %1"),
                       {WhyWriteFailed(fresh, errno)}) +
           "; " + kept_whole;
  struct stat status {};
  mode_t mode = 0;
  // mkdtemp makes a folder only its owner can enter, so the mode has to be set: that of the folder
  // being replaced, or what a plain mkdir would give.
  if (exists && ::stat(folder.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
  } else {
    // The umask can be read only by setting it, so it is set to 0 and put back at once. A umask of
    // 022 gives mode 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0777 & ~mask;
  }
  ::chmod(fresh.c_str(), mode);
  // Used as long as the old set is still at `folder`. Deleting `fresh` costs the old set nothing,
  // since a carried file there is a second link or a copy.
  const auto abandon = [&](const std::string& why) {
    RemoveFolder(fresh);
    return std::optional<std::string>(why + "; " + kept_whole);
  };
  std::set<std::string> names;
  for (const auto& [name, bytes] : written) {
    names.insert(name);
    if (const int error = WriteWholeFile(fresh + "/" + name, bytes))
      return abandon(Substituted(Translated("twoport::Readings", "%1: не записывается: %2"),
                                 {folder + "/" + name, WhyWriteFailed(fresh + "/" + name, error)}));
  }
  // The folder's other files come along; its subfolders are moved after the swap.
  std::vector<std::string> moved;
  for (const std::string& name : entries) {
    // Names just written win over old files of the same name. Other variant files and the old
    // sheet are not carried over and go when the old folder is deleted, which is how a departed
    // student's file disappears.
    if (names.contains(name) || EndsWith(name, kVariantExtension) || name == kSheetName) continue;
    const std::string from = folder + "/" + name;
    if (::lstat(from.c_str(), &status) != 0) continue;
    // A directory cannot be hard-linked, so whatever is not a regular file waits until the new set
    // is in place and is then renamed across.
    if (!S_ISREG(status.st_mode)) {
      moved.push_back(name);
      continue;
    }
    // A link costs no space and leaves the old folder complete, so giving up is possible up to the
    // swap.
    if (::link(from.c_str(), (fresh + "/" + name).c_str()) == 0) continue;
    // A file system without hard links (FAT on a USB stick): a copy.
    const int refused = errno;
    std::string bytes;
    // Only refusals that mean "no link possible here" lead to a copy. One byte more than the limit
    // is asked for, so a file of exactly 64 MiB can be told from a longer one, which is refused
    // rather than cut short.
    const bool copied = (refused == EPERM || refused == EOPNOTSUPP || refused == EMLINK) &&
                        ReadWholeFile(from, kMaxCarriedBytes + 1, bytes) == 0 && bytes.size() <= kMaxCarriedBytes &&
                        WriteWholeFile(fresh + "/" + name, bytes) == 0;
    if (!copied)
      return abandon(
          from + ": " +
          Substituted(Translated("twoport::Readings", "не переносится в новый набор: %1"), {std::strerror(refused)}));
  }
  SyncFolder(fresh);
  if (!exists) {
    // With no old set a plain rename is enough. Should a folder with content have appeared under
    // that name meanwhile, rename fails and nothing in it is overwritten.
    if (::rename(fresh.c_str(), folder.c_str()) != 0)
      return abandon(folder + ": " +
                     Substituted(Translated("twoport::Readings", "каталог не создаётся: %1"), {std::strerror(errno)}));
    SyncFolder(parent);
    return std::nullopt;
  }
  // A rename cannot replace a folder that has entries, so the two names are exchanged in one step
  // and at no moment is `folder` missing. Afterwards the path in `fresh` leads to the old set.
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0) {
    const int refused = errno;
    const auto not_in_place = [&](int error) {
      return abandon(
          folder + ": " +
          Substituted(Translated("twoport::Readings", "новый набор не ставится на место: %1"), {std::strerror(error)}));
    };
    // These three errors mean the exchange is not supported; any other one would stop the plain
    // renames too, or needs to be reported as it is.
    if (refused != EINVAL && refused != ENOSYS && refused != EOPNOTSUPP) return not_in_place(refused);
    // A file system without the exchange: the old set put aside, the new one
    // renamed in, the old one back should that fail.
    std::string aside = parent + "/." + base + ".old-XXXXXX";
    // mkdtemp is used here only to find a free name: the empty folder is removed again and the old
    // set takes its place.
    if (::mkdtemp(aside.data()) == nullptr || ::rmdir(aside.c_str()) != 0 ||
        ::rename(folder.c_str(), aside.c_str()) != 0)
      return not_in_place(errno);
    if (::rename(fresh.c_str(), folder.c_str()) != 0) {
      const int failed = errno;
      // When the old set cannot be put back either, both folders are left on disk and the message
      // names them, so that a person can finish the move.
      if (::rename(aside.c_str(), folder.c_str()) == 0) return not_in_place(failed);
      return Substituted(Translated("twoport::Readings",
                                    "%1: новый набор не ставится на место (%2), а прежний остался в %3, новый — в %4"),
                         {folder, std::strerror(failed), aside, fresh});
    }
    // From here both ways agree: `fresh` is the path of the old set.
    fresh = aside;
  }
  SyncFolder(parent);
  // `fresh` now holds the old set.
  for (const std::string& name : moved)
    if (::rename((fresh + "/" + name).c_str(), (folder + "/" + name).c_str()) != 0)
      return Substituted(
          Translated("twoport::Readings", "новый набор на месте, но «%1» осталось в прежнем наборе, в %2: %3"),
          {name, fresh, std::strerror(errno)});
  // Reached only when every waiting entry has been moved. After a failed move the function has
  // returned already, leaving the old folder and what is in it.
  RemoveFolder(fresh);
  return std::nullopt;
}

}  // namespace

std::vector<Student> ReadNames(std::string_view text, const std::string& file) {
  const auto fail = [&](std::size_t line, const std::string& why) -> void {
    throw NamesFileError(
        file + ": " +
        (line ? Substituted(Translated("twoport::Readings", "строка %1: "), {std::to_string(line)}) : std::string()) +
        why);
  };
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  std::vector<Student> students;
  std::vector<std::size_t> lines;
  std::size_t line = 0;
  for (std::size_t position = 0; position < text.size();) {
    // Blank lines are counted before they are skipped, so the numbers in messages agree with a
    // text editor.
    ++line;
    // Without a final '\n' the end is the size of the text, and `position` then goes one past it,
    // which ends the loop.
    const std::size_t end = std::min(text.find('\n', position), text.size());
    std::string_view content = text.substr(position, end - position);
    position = end + 1;
    if (content.ends_with('\r')) content.remove_suffix(1);
    if (!IsUtf8(content))
      fail(line, Translated("twoport::Readings", "ожидался текст в UTF-8, найдена неверная последовательность байтов"));
    if (Trimmed(content).empty()) continue;
    // A line with a tab is split at its tabs alone, so that a name may hold a ";".
    const std::size_t tab = content.find('\t');
    const std::size_t split = tab != std::string_view::npos ? tab : content.find(';');
    std::vector<std::string> columns;
    if (split == std::string_view::npos) {
      columns.emplace_back(Trimmed(content));
    } else {
      const char delimiter = content[split];
      // Empty cells are kept, so a later column does not slide into the place of a missing one:
      // "Иванов;;123" has an empty group and the number in the third cell.
      for (std::size_t at = 0;;) {
        const std::size_t next = content.find(delimiter, at);
        columns.emplace_back(Trimmed(content.substr(at, next == std::string_view::npos ? next : next - at)));
        if (next == std::string_view::npos) break;
        at = next + 1;
      }
    }
    Student student{
        .name = columns[0], .group = columns.size() > 1 ? columns[1] : std::string(), .id_number = {}, .email = {}};
    // An "@" tells the email from the ID number, so the third and fourth cells may come in either
    // order. Cells after the fourth are ignored.
    for (std::size_t c = 2; c < std::min<std::size_t>(columns.size(), 4); ++c)
      (columns[c].find('@') != std::string::npos ? student.email : student.id_number) = columns[c];
    if (student.name.empty())
      fail(line, Substituted(Translated("twoport::Readings", "ожидалось имя студента перед группой, найдено «%1»"),
                             {student.group}));
    for (const std::string* text_of : {&student.name, &student.group, &student.id_number, &student.email})
      if (std::any_of(text_of->begin(), text_of->end(), IsControl))
        fail(line, Translated("twoport::Readings", "ожидалось имя и группа без управляющих символов"));
    const auto same = std::find_if(students.begin(), students.end(), [&](const Student& other) {
      // One person however the name is typed (NFC, blanks, ё): as the class check compares them.
      return NameKey(other.name) == NameKey(student.name) && GroupKey(other.group) == GroupKey(student.group);
    });
    if (same != students.end())
      fail(line,
           student.group.empty()
               ? Substituted(Translated("twoport::Readings", "«%1» уже есть в списке, в строке %2"),
                             {student.name, std::to_string(lines[same - students.begin()])})
               : Substituted(Translated("twoport::Readings", "«%1» из группы «%3» уже есть в списке, в строке %2"),
                             {student.name, std::to_string(lines[same - students.begin()]), student.group}));
    if (students.size() == static_cast<std::size_t>(kMaxVariants))
      fail(line,
           Substituted(Translated("twoport::Readings", "в списке больше %1 студентов, столько вариантов не выдаётся"),
                       {std::to_string(kMaxVariants)}));
    students.push_back(std::move(student));
    // Runs parallel to `students`, so that the message about a duplicate can name the line of the
    // first entry.
    lines.push_back(line);
  }
  if (students.empty()) fail(0, Translated("twoport::Readings", "в списке нет ни одного студента"));
  return students;
}

std::vector<Student> ReadNamesFile(const std::string& path) {
  std::string text;
  // One byte above the limit is requested, so that a list of exactly the allowed size passes and a
  // longer one is noticed by the size check below.
  const int error = ReadWholeFile(path, kMaxNamesBytes + 1, text);
  if (error == kNotARegularFile)
    throw NamesFileError(path + ": " +
                         Translated("twoport::Readings", "это не обычный файл, а список студентов — обычный"));
  if (error != 0) throw NamesFileError(FileError(path, error));
  if (text.size() > kMaxNamesBytes)
    throw NamesFileError(path + ": " +
                         Substituted(Translated("twoport::Readings", "файл больше %1 МиБ, это не список студентов"),
                                     {std::to_string(kMaxNamesBytes / kMebibyte)}));
  return ReadNames(text, path);
}

std::vector<std::string> VariantFileNames(const std::vector<Student>& students) {
  std::vector<std::string> names;
  std::set<std::string> taken;  // folded
  for (const Student& student : students) {
    const std::string stem = FileStem(student.name);
    std::string name = stem + kVariantExtension;
    // The number goes before the extension and starts at 2: two students called "Иванов Иван" get
    // "Иванов_Иван" and "Иванов_Иван-2". Names are compared folded, since "Ivan" and "ivan" would
    // be one file where the file system ignores case.
    for (int n = 2; taken.contains(FoldedCase(name)); ++n) name = stem + "-" + std::to_string(n) + kVariantExtension;
    taken.insert(FoldedCase(name));
    names.push_back(std::move(name));
  }
  return names;
}

// The values are put into text under the program's decimal separator. Policy and tolerance keep
// their defaults here; RunAssign sets them afterwards.
StudentVariant AssignedVariant(const Student& student, const Variant& variant, std::uint64_t seed, bool hidden) {
  StudentVariant assigned{.student = student.name,
                          .group = student.group,
                          .number = static_cast<std::int32_t>(variant.n),
                          .seed = seed,
                          .values = {},
                          .hidden = hidden};
  for (std::size_t f = 0; f < kFieldCount; ++f)
    assigned.values[f] = VariantValue(variant.fields[f], DecimalSeparator());
  return assigned;
}

int RunAssign(const ReadingsOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<Student> students;
  try {
    students = ReadNamesFile(*options.names_file);
  } catch (const NamesFileError& error) {
    err << kProgram << error.what() << "\n";
    return kExitFile;
  }
  const auto count = static_cast<std::int32_t>(students.size());
  // A count given beside the list must agree with it. This is a usage error with its own exit
  // code, unlike the failures of files and folders.
  if (options.variants && *options.variants != count) {
    err << kProgram << "--variants " << *options.variants << ", but " << *options.names_file << " lists " << count
        << (count == 1 ? " student" : " students")
        << " (leave --variants out to take the list's number) (see --help)\n";
    return kExitUsage;
  }

  // With a trailing slash lstat would follow a symbolic link and the check for one below would
  // miss it. The root "/" keeps its slash.
  std::string folder = *options.assign_dir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const auto fail = [&](const std::string& why) {
    err << kProgram << why << "\n";
    return kExitFile;
  };
  struct stat status {};
  const bool exists = ::lstat(folder.c_str(), &status) == 0;
  if (!exists && errno != ENOENT)
    return fail(folder + ": " +
                Substituted(Translated("twoport::Readings", "каталог не читается: %1"), {std::strerror(errno)}));
  if (exists && S_ISLNK(status.st_mode))
    return fail(folder + ": " +
                Translated("twoport::Readings",
                           "символическая ссылка, а не каталог: --assign пишет только в сам каталог, не по ссылке"));
  if (exists && !S_ISDIR(status.st_mode))
    return fail(folder + ": " + Translated("twoport::Readings", "это файл, а не каталог для вариантов"));

  std::vector<std::string> entries;
  if (exists) {
    std::string why;
    const std::optional<std::vector<std::string>> listed = EntriesOf(folder, why);
    if (!listed) return fail(why);
    entries = *listed;
    std::vector<std::string> links;
    for (const std::string& name : entries)
      if (IsLinkAt(folder + "/" + name)) links.push_back(name);
    if (!links.empty())
      return fail(folder + ": " +
                  Substituted(Translated("twoport::Readings",
                                         "в каталоге символические ссылки (%1): %2; --assign не пишет по ссылкам, "
                                         "уберите их"),
                              {std::to_string(links.size()), Listed(links)}));
  }
  std::vector<std::string> older;
  for (const std::string& name : entries)
    if (EndsWith(name, kVariantExtension)) older.push_back(name);
  const bool had_sheet = std::find(entries.begin(), entries.end(), kSheetName) != entries.end();
  // Either a variant file or a sheet makes the folder a set already handed out, and replacing it
  // has to be asked for. Other files alone do not count.
  if ((!older.empty() || had_sheet) && !options.overwrite) {
    if (older.empty())
      return fail(folder + ": " +
                  Substituted(Translated("twoport::Readings", "в каталоге уже есть %1; --overwrite заменяет его"),
                              {kSheetName}));
    return fail(
        folder + ": " +
        Substituted(Translated("twoport::Readings",
                               "в каталоге уже есть файлы вариантов (%1, например «%2»); --overwrite заменяет их"),
                    {std::to_string(older.size()), older.front()}));
  }

  // The earlier sheet: who got what.
  std::vector<Assignment> earlier;
  // An unreadable sheet stops the run: going on without it would give students other variants than
  // those they already hold.
  if (had_sheet) {
    try {
      earlier = ReadAssignmentSheet(folder + "/" + kSheetName);
    } catch (const ProtocolReadError& error) {
      return fail(std::string(error.what()) + "; " +
                  Translated("twoport::Readings",
                             "--overwrite берёт из листа заданий выданные варианты, без него каталог не заменяется"));
    }
  }

  const std::uint64_t seed = options.seed.value_or(kDefaultSeed);
  const std::int32_t voltage = options.voltage.value_or(kKeyVoltage);
  const char separator = DecimalSeparator();
  // kept[i] is the index of student i's row in the earlier sheet, and staying[e] tells that row e
  // has found its student. The two are always set together.
  std::vector<std::optional<std::size_t>> kept(students.size());
  std::vector<bool> staying(earlier.size(), false);
  std::int32_t next = 1;
  // Removed rows count as well, so a departed student's number stays taken. Earlier numbers 1, 2
  // and 5 make the next one 6.
  for (const Assignment& a : earlier) next = std::max(next, a.variant + 1);
  // A removed row is never matched, so a student who comes back gets a new number. Skipping rows
  // already taken keeps two students from sharing one.
  for (std::size_t i = 0; i < students.size(); ++i)
    for (std::size_t e = 0; e < earlier.size(); ++e)
      if (!earlier[e].removed && !staying[e] && NameKey(earlier[e].student) == NameKey(students[i].name) &&
          GroupKey(earlier[e].group) == GroupKey(students[i].group)) {
        kept[i] = e;
        staying[e] = true;
        break;
      }

  // The new students' numbers and draws: number n is the seed's n-th variant.
  std::vector<std::int32_t> numbers(students.size(), 0);
  std::int32_t highest = 0;
  for (std::size_t i = 0; i < students.size(); ++i)
    if (!kept[i]) highest = numbers[i] = next++;
  std::vector<Variant> drawn;
  // The series is drawn from its start up to the highest new number, for it is a variant's place
  // in it that counts. With three earlier students and two new ones, numbers 4 and 5 need five
  // draws, of which drawn[3] and drawn[4] are used.
  if (highest > 0) {
    try {
      drawn = DrawVariants(highest, seed, voltage, separator);
    } catch (const VariantsError& error) {
      return fail(error.what());
    }
  }

  // File names: the kept ones as they were, the new ones unique beside them.
  std::vector<std::string> files(students.size());
  std::set<std::string> taken;
  // Kept names are taken in a pass of their own before any new name is chosen, so that on a clash
  // it is the new student's file that gets the suffix, wherever the two stand in the list.
  for (std::size_t i = 0; i < students.size(); ++i)
    if (kept[i]) {
      files[i] = earlier[*kept[i]].file.empty() ? VariantFileNames({students[i]}).front() : earlier[*kept[i]].file;
      taken.insert(FoldedCase(files[i]));
    }
  for (std::size_t i = 0; i < students.size(); ++i) {
    if (kept[i]) continue;
    const std::string stem = VariantFileNames({students[i]}).front();
    // The extension is taken off so that the suffix can go before it.
    const std::string base = stem.substr(0, stem.size() - std::strlen(kVariantExtension));
    std::string name = stem;
    for (int n = 2; taken.contains(FoldedCase(name)); ++n) name = base + "-" + std::to_string(n) + kVariantExtension;
    taken.insert(FoldedCase(name));
    files[i] = name;
  }

  // The new set: the sheet's lines and the variant files.
  std::vector<std::pair<std::string, std::string>> written;  // name, bytes
  std::vector<Variant> new_variants;
  std::vector<Student> new_students;
  std::vector<std::string> new_files;
  for (std::size_t i = 0; i < students.size(); ++i) {
    if (kept[i]) continue;
    Variant v = drawn[static_cast<std::size_t>(numbers[i] - 1)];
    new_variants.push_back(v);
    new_students.push_back(students[i]);
    new_files.push_back(files[i]);
    StudentVariant variant = AssignedVariant(students[i], v, seed, options.hidden);
    variant.number = numbers[i];
    variant.results = options.results.value_or(ResultsPolicy::kShown);
    variant.tolerance = options.tolerance.value_or(Tolerance{});
    written.emplace_back(files[i], WriteVariant(variant));
  }
  // The columns stay once a sheet has them: its kept students' policies are in them.
  const bool earlier_columns = had_sheet && EarlierHeader(folder + "/" + kSheetName).ends_with(",results,tolerance");
  // Once the columns are there, new students without a given policy get the defaults written out,
  // which keeps every row as wide as the header.
  const CalculationColumns calculation =
      options.results || options.tolerance || earlier_columns
          ? CalculationColumns(
                std::pair(options.results.value_or(ResultsPolicy::kShown), options.tolerance.value_or(Tolerance{})))
          : std::nullopt;
  const std::string fresh = SheetCsv(new_students, new_files, new_variants, seed, voltage, options.hidden, calculation);
  const std::size_t header_end = fresh.find("\r\n") + 2;
  const std::string header = fresh.substr(0, header_end);
  std::string sheet = header;
  std::size_t kept_count = 0, removed = 0;
  const std::string earlier_header = had_sheet ? EarlierHeader(folder + "/" + kSheetName) : std::string();
  // Earlier rows keep their order and come first; new rows follow, and their numbers are higher
  // than all earlier ones.
  for (std::size_t e = 0; e < earlier.size(); ++e) {
    const Assignment& a = earlier[e];
    std::string line = a.line;
    // Under the same header the earlier bytes can be copied unchanged. If, say, this run adds the
    // calculation columns, the rows have to be rewritten to fit the new header.
    if (earlier_header + "\r\n" != header) line = RewrittenLine(a, seed, voltage, separator, calculation.has_value());
    // Done after any rewriting, because RemovedLine needs the line in this program's own columns
    // to find the values cell.
    if (!a.removed && !staying[e]) {
      line = RemovedLine(line, a);
      ++removed;
    }
    sheet += line + "\r\n";
    if (!staying[e]) continue;
    ++kept_count;
    // The search always finds an entry, as staying[e] was set along with some kept[i] = e.
    const std::size_t i =
        static_cast<std::size_t>(std::find(kept.begin(), kept.end(), std::optional<std::size_t>(e)) - kept.begin());
    std::string bytes;
    const std::string old_file = folder + "/" + files[i];
    // A readable old file goes into the new set byte for byte, so the student's copy still matches
    // it. One that is missing or no longer a variant is made again from the sheet.
    if (ReadWholeFile(old_file, kMaxVariantFileBytes + 1, bytes) != 0 || !ReadsAsVariant(bytes, old_file))
      bytes = WriteVariant(VariantOfSheet(a, students[i], seed));
    written.emplace_back(files[i], std::move(bytes));
  }
  sheet += fresh.substr(header_end);
  written.emplace_back(kSheetName, std::move(sheet));

  // The first step that writes to disk; all names and bytes are settled by now.
  if (const std::optional<std::string> failed = SwapInSet(folder, exists, entries, written)) return fail(*failed);

  out << folder << ": "
      << Substituted(Translated("twoport::Readings", "файлов вариантов %1, ключ в %2; зерно %3"),
                     {std::to_string(files.size()), kSheetName, std::to_string(seed)})
      << (options.hidden ? Translated("twoport::Readings", ", значения скрыты от студентов") : "");
  if (kept_count)
    out << Substituted(Translated("twoport::Readings", "; прежние варианты оставлены %1, новых %2"),
                       {std::to_string(kept_count), std::to_string(students.size() - kept_count)});
  if (removed)
    out << Substituted(Translated("twoport::Readings", "; выбыли из списка %1 (их номера больше не выдаются)"),
                       {std::to_string(removed)});
  out << "\n";
  return kExitOk;
}

}  // namespace twoport
