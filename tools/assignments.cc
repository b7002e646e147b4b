#include "tools/assignments.h"

#include <dirent.h>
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
#include "tools/checked-output.h"
#include "tools/readings-output.h"
#include "tools/variants.h"

namespace twoport {

namespace {

constexpr char kProgram[] = "twoport-readings: ";
constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;
constexpr std::int32_t kKeyVoltage = 100;
constexpr std::uint64_t kDefaultSeed = 1;
constexpr char kSheetName[] = "sheet.csv";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A list of 10,000 names of 100 bytes each, and room to spare.
constexpr std::size_t kMaxNamesBytes = std::size_t{4} * 1024 * 1024;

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
  std::string stem;
  for (const char c : name) {
    const bool unsafe = IsControl(c) || IsBlank(c) || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    const char put = unsafe ? '_' : c;
    if (put == '_' && !stem.empty() && stem.back() == '_') continue;
    stem += put;
  }
  const auto leading = stem.find_first_not_of("._-");
  stem.erase(0, leading == std::string::npos ? stem.size() : leading);
  if (stem.size() > kMaxFileStemBytes) {
    stem.resize(kMaxFileStemBytes);
    // Not in the middle of a character.
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
  }
  while (!stem.empty() && (stem.back() == '.' || stem.back() == '_')) stem.pop_back();
  return stem.empty() ? std::string("student") : stem;
}

std::string FoldedCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// The variant files already in `folder`, by name.
std::optional<std::vector<std::string>> VariantFilesIn(const std::string& folder, std::string& why) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) {
    why =
        folder + ": " + Substituted(Translated("twoport::Readings", "каталог не читается: %1"), {std::strerror(errno)});
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory))
    if (EndsWith(entry->d_name, kVariantExtension)) names.emplace_back(entry->d_name);
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

// The --variants CSV of the draws with the student's columns before each row.
std::string SheetCsv(const std::vector<Student>& students, const std::vector<std::string>& files,
                     const std::vector<Variant>& variants, std::uint64_t seed, std::int32_t voltage, bool hidden) {
  std::ostringstream drawn;
  WriteVariants(variants, seed, voltage, DecimalSeparator(), OutputFormat::kCsv, drawn);
  const std::string lines = drawn.str();
  std::string sheet;
  std::size_t start = 0;
  for (std::size_t row = 0; start < lines.size(); ++row) {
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
    sheet += "\r\n";
    start = end + 2;
  }
  return sheet;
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
    ++line;
    const std::size_t end = std::min(text.find('\n', position), text.size());
    std::string_view content = text.substr(position, end - position);
    position = end + 1;
    if (content.ends_with('\r')) content.remove_suffix(1);
    if (!IsUtf8(content))
      fail(line, Translated("twoport::Readings", "ожидался текст в UTF-8, найдена неверная последовательность байтов"));
    if (Trimmed(content).empty()) continue;
    // A line with a tab splits there, so that a name may hold a ";".
    const std::size_t tab = content.find('\t');
    const std::size_t split = tab != std::string_view::npos ? tab : content.find(';');
    Student student{
        .name = std::string(Trimmed(content.substr(0, split))),
        .group = split == std::string_view::npos ? std::string() : std::string(Trimmed(content.substr(split + 1)))};
    if (student.name.empty())
      fail(line, Substituted(Translated("twoport::Readings", "ожидалось имя студента перед группой, найдено «%1»"),
                             {student.group}));
    for (const std::string* text_of : {&student.name, &student.group})
      if (std::any_of(text_of->begin(), text_of->end(), IsControl))
        fail(line, Translated("twoport::Readings", "ожидалось имя и группа без управляющих символов"));
    const auto same = std::find(students.begin(), students.end(), student);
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
    lines.push_back(line);
  }
  if (students.empty()) fail(0, Translated("twoport::Readings", "в списке нет ни одного студента"));
  return students;
}

std::vector<Student> ReadNamesFile(const std::string& path) {
  std::string text;
  const int error = ReadWholeFile(path, kMaxNamesBytes + 1, text);
  if (error == kNotARegularFile)
    throw NamesFileError(path + ": " +
                         Translated("twoport::Readings", "это не обычный файл, а список студентов — обычный"));
  if (error != 0) throw NamesFileError(FileError(path, error));
  if (text.size() > kMaxNamesBytes)
    throw NamesFileError(path + ": " +
                         Substituted(Translated("twoport::Readings", "файл больше %1 МиБ, это не список студентов"),
                                     {std::to_string(kMaxNamesBytes / (std::size_t{1024} * 1024))}));
  return ReadNames(text, path);
}

std::vector<std::string> VariantFileNames(const std::vector<Student>& students) {
  std::vector<std::string> names;
  std::set<std::string> taken;  // folded
  for (const Student& student : students) {
    const std::string stem = FileStem(student.name);
    std::string name = stem + kVariantExtension;
    for (int n = 2; taken.contains(FoldedCase(name)); ++n) name = stem + "-" + std::to_string(n) + kVariantExtension;
    taken.insert(FoldedCase(name));
    names.push_back(std::move(name));
  }
  return names;
}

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
  if (options.variants && *options.variants != count) {
    err << kProgram << "--variants " << *options.variants << ", but " << *options.names_file << " lists " << count
        << (count == 1 ? " student" : " students")
        << " (leave --variants out to take the list's number) (see --help)\n";
    return kExitUsage;
  }

  std::string folder = *options.assign_dir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) {
    if (errno != ENOENT || ::mkdir(folder.c_str(), 0777) != 0) {
      err << kProgram << folder << ": "
          << Substituted(Translated("twoport::Readings", "каталог не создаётся: %1"), {std::strerror(errno)}) << "\n";
      return kExitFile;
    }
  } else if (!S_ISDIR(status.st_mode)) {
    err << kProgram << folder << ": " << Translated("twoport::Readings", "это файл, а не каталог для вариантов")
        << "\n";
    return kExitFile;
  }
  std::string why;
  const std::optional<std::vector<std::string>> older = VariantFilesIn(folder, why);
  if (!older) {
    err << kProgram << why << "\n";
    return kExitFile;
  }
  if (!older->empty() && !options.overwrite) {
    err << kProgram << folder << ": "
        << Substituted(Translated("twoport::Readings",
                                  "в каталоге уже есть файлы вариантов (%1, например «%2»); --overwrite заменяет их"),
                       {std::to_string(older->size()), older->front()})
        << "\n";
    return kExitFile;
  }

  const std::uint64_t seed = options.seed.value_or(kDefaultSeed);
  const std::int32_t voltage = options.voltage.value_or(kKeyVoltage);
  std::vector<Variant> variants;
  try {
    variants = DrawVariants(count, seed, voltage, DecimalSeparator());
  } catch (const VariantsError& error) {
    err << kProgram << error.what() << "\n";
    return kExitFile;
  }
  const std::vector<std::string> files = VariantFileNames(students);
  for (std::size_t i = 0; i < students.size(); ++i) {
    const StudentVariant variant = AssignedVariant(students[i], variants[i], seed, options.hidden);
    if (const auto failed = WriteOutputFile(folder + "/" + files[i], WriteVariant(variant))) {
      err << kProgram << *failed << "\n";
      return kExitFile;
    }
  }
  if (const auto failed = WriteOutputFile(folder + "/" + kSheetName,
                                          SheetCsv(students, files, variants, seed, voltage, options.hidden))) {
    err << kProgram << *failed << "\n";
    return kExitFile;
  }
  // The folder holds this list's variants alone.
  std::size_t removed = 0;
  for (const std::string& name : *older) {
    if (std::find(files.begin(), files.end(), name) != files.end()) continue;
    if (::unlink((folder + "/" + name).c_str()) != 0) {
      err << kProgram << folder << "/" << name << ": "
          << Substituted(Translated("twoport::Readings", "не удаляется: %1"), {std::strerror(errno)}) << "\n";
      return kExitFile;
    }
    ++removed;
  }
  out << folder << ": "
      << Substituted(Translated("twoport::Readings", "файлов вариантов %1, ключ в %2; зерно %3"),
                     {std::to_string(files.size()), kSheetName, std::to_string(seed)})
      << (options.hidden ? Translated("twoport::Readings", ", значения скрыты от студентов") : "");
  if (removed)
    out << Substituted(Translated("twoport::Readings", "; удалено прежних файлов вариантов %1"),
                       {std::to_string(removed)});
  out << "\n";
  return kExitOk;
}

}  // namespace twoport
