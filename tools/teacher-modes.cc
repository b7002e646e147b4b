/*
 * Runs the modes that work on whole protocols and element sets instead of printing the readings of
 * single states. RunTeacherMode tests the options in a fixed order and hands over to one mode,
 * which writes its result to `out`, its complaints to `err` and returns the exit status. A
 * variant, sheet, names or derived protocol file that cannot be read ends its mode before anything
 * reaches `out`, while the check of a class goes on past single unreadable protocols.
 */
#include "tools/teacher-modes.h"

#include <optional>

#include "bench/decimal-separator.h"
#include "bench/translation.h"
#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "exercise/variant-file.h"
#include "tools/assignment-check.h"
#include "tools/assignments.h"
#include "tools/class-check.h"
#include "tools/derivation-output.h"
#include "tools/grades.h"
#include "tools/protocol-check.h"
#include "tools/protocol-key.h"
#include "tools/variants.h"

namespace twoport {

namespace {

constexpr char kProgram[] = "twoport-readings: ";
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// The exercise is read at 100 V.
constexpr std::int32_t kKeyVoltage = 100;
// Without a seed option the draw uses this fixed value, so repeated runs with the same options
// print the same variants.
constexpr std::uint64_t kDefaultSeed = 1;

int RunKey(const ReadingsOptions& options, std::ostream& out, std::ostream& err) {
  FieldTexts fields{options.fields[0], options.fields[1], options.fields[2], options.fields[3]};
  ProtocolHeader header = options.header;
  if (options.variant_file) {
    // The variant's values under the separator in force, and its header
    // where the command line gives none.
    StudentVariant variant;
    try {
      variant = ReadVariantFile(*options.variant_file);
    } catch (const VariantFileError& error) {
      err << kProgram << error.Message() << "\n";
      return kExitFailed;
    }
    // The file's four texts replace all those from the options, while the header is merged field
    // by field: a student already in the header wins over the one in the file. Voltage and
    // rheostat still come from the options.
    const auto texts = FieldTextsOf(variant, DecimalSeparator());
    fields = {texts[0], texts[1], texts[2], texts[3]};
    if (header.student.empty()) header.student = variant.student;
    if (header.group.empty()) header.group = variant.group;
    if (header.variant.empty()) header.variant = std::to_string(variant.number);
  }
  const KeyRows key = KeyRecords(fields, options.voltage.value_or(kKeyVoltage),
                                 options.rheostat.value_or(kInitialRheostat), DecimalSeparator());
  if (key.error) {
    err << *key.error << "\n";
    return kExitFailed;
  }
  // Only the saved form carries the merged header; the derivation is given an empty one.
  if (options.protocol_file) {
    out << WriteProtocol(header, key.records);
  } else {
    WriteDerivation(ProtocolHeader{}, key.records, Derive(key.records), options.format, out);
  }
  return kExitOk;
}

// The protocol in `file`, or nothing after saying why on `err`.
std::optional<ProtocolDocument> ReadOrSay(const std::string& file, std::ostream& err) {
  try {
    return ReadProtocolDocumentFile(file);
  } catch (const ProtocolReadError& error) {
    err << kProgram << error.what() << "\n";
    return std::nullopt;
  }
}

int RunDerive(const std::string& file, OutputFormat format, std::ostream& out, std::ostream& err) {
  const auto read = ReadOrSay(file, err);
  if (!read) return kExitCannotRead;
  // The signs read from the file go to the derivation and to the writer alike, so both work from
  // the same ones.
  WriteDerivation(read->header, read->records, Derive(read->records, read->signs), format, out, read->signs);
  return kExitOk;
}

int RunVerify(const ReadingsOptions& options, std::ostream& out, std::ostream& err) {
  // CheckClass gets a null pointer when no sheet was named, and a pointer to the list, even an
  // empty one, when it was.
  std::optional<std::vector<Assignment>> sheet;
  if (options.assignments) {
    try {
      sheet = ReadAssignmentSheet(*options.assignments);
    } catch (const ProtocolReadError& error) {
      err << kProgram << error.what() << "\n";
      return kExitCannotRead;
    }
  }
  std::vector<Student> names;
  if (options.names_file) {
    try {
      names = ReadNamesFile(*options.names_file);
    } catch (const NamesFileError& error) {
      err << kProgram << error.what() << "\n";
      return kExitCannotRead;
    }
  }
  std::vector<PassedOver> passed_over;
  // ProtocolPaths fills passed_over while the arguments are evaluated, so the list is moved into
  // the verdicts only after this call.
  ClassVerdicts verdicts = CheckClass(ProtocolPaths(options.verify_paths, &passed_over), sheet ? &*sheet : nullptr,
                                      options.require_calculation);
  verdicts.passed_over = std::move(passed_over);
  bool any = false;
  // An unreadable file is named on `err` and still counts as a protocol found; only skipped ones
  // leave `any` false. The message relies on an unreadable verdict carrying at least one reason.
  for (const FileVerdict& v : verdicts.files) {
    if (v.kind == FileVerdictKind::kUnreadable)
      err << kProgram << EscapedControls(v.path) << ": " << EscapedControls(v.reasons.front().text) << "\n";
    any = any || v.kind != FileVerdictKind::kSkipped;
  }
  // A message only: the verdicts are still written, and the exit status still comes from them.
  if (!any) err << kProgram << Translated("twoport::Readings", "нет ни одного протокола для проверки") << "\n";
  if (options.moodle_grades) {
    GradeValues grades;
    if (options.grade_values)
      grades = {(*options.grade_values)[0], (*options.grade_values)[1], (*options.grade_values)[2]};
    WriteMoodleGrades(verdicts, names, grades, out);
  } else {
    WriteClassVerdicts(verdicts, options.format, out);
  }
  return ClassExitStatus(verdicts);
}

int RunVariants(const ReadingsOptions& options, std::ostream& out, std::ostream& err) {
  const std::uint64_t seed = options.seed.value_or(kDefaultSeed);
  const std::int32_t voltage = options.voltage.value_or(kKeyVoltage);
  try {
    // The whole list is drawn before the first byte is written, so a draw that gives up leaves
    // `out` untouched.
    const std::vector<Variant> variants = DrawVariants(*options.variants, seed, voltage, DecimalSeparator());
    WriteVariants(variants, seed, voltage, DecimalSeparator(), options.format, out);
  } catch (const VariantsError& error) {
    err << kProgram << error.what() << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

// The first match wins: with both assign_dir and variants set, RunAssign runs and the plain draw
// does not. An empty result, as opposed to status 0, tells the caller to print the readings
// itself.
std::optional<int> RunTeacherMode(const ReadingsOptions& options, std::ostream& out, std::ostream& err) {
  if (options.protocol) return RunKey(options, out, err);
  if (options.derive_file) return RunDerive(*options.derive_file, options.format, out, err);
  if (!options.verify_paths.empty()) return RunVerify(options, out, err);
  if (options.assign_dir) return RunAssign(options, out, err);
  if (options.variants) return RunVariants(options, out, err);
  return std::nullopt;
}

}  // namespace twoport
