// A student's variant: what the teacher hands out and the bench opens. A
// small UTF-8 text a person can read, named NAME.twoport-variant
// (kVariantExtension), of the MIME type application/x-twoport-variant:
//
//   twoport-variant 1
//   # Вариант стенда «Исследование четырехполюсника»
//   student = Иванов Иван
//   group = ЭТ-21
//   variant = 7
//   seed = 2024
//   R1 = 54
//   L1 = 0.3
//   R = 86
//   C1 = 200
//   values = shown
//
// The first line names the format and its version. Then one "key = value" a
// line, blanks around the key and the value not counting; an empty line or
// one beginning with "#" is a comment. LF or CRLF line ends, a UTF-8 BOM
// allowed. Each key at most once, in any order:
//   student  required, the student's name, any text
//   group    optional (empty when missing)
//   variant  required, a whole number from 1 to 2147483647
//   seed     optional, the seed the values were drawn from, 0..2^64-1
//   R1, L1, R, C1  required: the element values in ohms, henries, ohms and
//            microfarads, in the bench's number rules with "." as the
//            decimal separator whatever the locale ("0.3", never "0,3"): the
//            file means the same on every machine; FieldTextsOf gives the
//            texts the fields show under the user's separator
//   values   optional, "shown" (default) or "hidden": whether the bench shows
//            the element values to the student. A hidden variant's file is
//            no secret: the values stand in it for anyone to read.
//   results  optional, "shown" (default), "check" or "hidden": who computes
//            the derived tables (exercise/results-policy.h)
//   tolerance  optional, "1 %, 1°" by default: how near the student's value
//            must come to the reference (ToleranceOf)
// No value holds a control character. A text over kMaxVariantFileBytes is
// refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bench/errors.h"
#include "bench/memory-bench.h"
#include "exercise/protocol-record.h"
#include "exercise/results-policy.h"
#include "exercise/whole-file.h"

namespace twoport {

inline constexpr char kVariantExtension[] = ".twoport-variant";
inline constexpr char kVariantMimeType[] = "application/x-twoport-variant";
// The version this program writes and the newest it reads.
inline constexpr int kVariantFormatVersion = 1;
inline constexpr std::size_t kMaxVariantFileBytes = 64 * kKibibyte;

struct StudentVariant {
  std::string student;
  std::string group;
  std::int32_t number = 1;            // the variant's number, from 1
  std::optional<std::uint64_t> seed;  // nothing for a variant made by hand
  // R1, L1, R, C1 with "." as the separator: {"54", "0.3", "86", "200"}.
  std::array<std::string, kFieldCount> values;
  bool hidden = false;  // the bench shows no element values
  ResultsPolicy results = ResultsPolicy::kShown;
  Tolerance tolerance{};

  bool operator==(const StudentVariant&) const = default;
};

// The texts the four fields take under `separator` ('.' or ','), in the
// order R1, L1, R, C1:
//   FieldTextsOf({.values = {"54", "0.3", "86", "200"}}, ',') -> {"54", "0,3", "86", "200"}
std::array<std::string, kFieldCount> FieldTextsOf(const StudentVariant& variant, char separator);

// The file's form of a field text typed under `separator`:
//   VariantValue("0,3", ',') -> "0.3"    VariantValue("0.3", '.') -> "0.3"
std::string VariantValue(std::string_view field_text, char separator);

// Whether the row was recorded with the variant's element values.
//   fields "54", "0,3", "86", "200" under ',', values {"54", "0.3", "86", "200"} -> true
bool RecordedWith(const ProtocolRecord& record, const StudentVariant& variant);

// A variant file that cannot be read, in the family of the bench's errors.
// Message() is one line in the translation in force (bench/translation.h),
// the file and the line first:
//   "ivanov.twoport-variant: строка 7: ожидалось значение R1 по правилам стенда с точкой, найдено «5x»"
//   "ivanov.twoport-variant: строка 1: файл варианта версии 2, а программа читает версии до 1; нужна более новая
//   программа" "нет.twoport-variant: нет такого файла"
// line() counts from 1; 0 when the fault is the whole file's (missing,
// unreadable, too large).
class VariantFileError : public Exception {
 public:
  VariantFileError(const std::string& file, std::size_t line, const std::string& expected);
  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }
  const std::string& expected() const { return expected_; }

 private:
  std::string file_;
  std::size_t line_;
  std::string expected_;
};

// The file, in the form above, "values" always written, "group" and "seed"
// when there are, "results" and "tolerance" both when either is not the
// default. ReadVariant(WriteVariant(v), name) == v. Throws
// std::invalid_argument for a variant the reader would refuse (an empty
// student, a number below 1, a value that is not a number, a control
// character), rather than write a file that cannot be opened.
std::string WriteVariant(const StudentVariant& variant);

// Reads the text of the file named `file` (the name is for messages only).
// Throws VariantFileError.
//   ReadVariant("twoport-variant 2\n…", "a.twoport-variant") -> throws, line 1
//   ReadVariant("twoport-variant 1\nstudent = А\nvariant = 1\nR1 = 1,5\n…", "a") -> throws, line 4
StudentVariant ReadVariant(std::string_view text, const std::string& file);

// Reads the file at `path` (at most kMaxVariantFileBytes + 1 bytes of it).
// Throws VariantFileError naming `path`: missing, a folder, unreadable, too
// large, or what ReadVariant refuses.
StudentVariant ReadVariantFile(const std::string& path);

}  // namespace twoport
