/*
 * Builds a class's exports in memory: the CSV sheet, the protocols' file names and a ZIP of named
 * contents. Each function works from its arguments alone and returns the whole result, with no
 * state between calls. ZipOf holds libzip's objects by hand, so its failing paths release them
 * before ZipFailed throws.
 */
#include "server/class-exports.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "exercise/variant-file.h"
#include "tools/assignments.h"
#include "tools/readings-output.h"

namespace twoport::server {

std::string SheetCsv(const std::vector<SheetRow>& rows) {
  // One student who computes adds both columns to all rows, so that each row has as many fields as
  // the heading.
  const bool computed =
      std::any_of(rows.begin(), rows.end(), [](const SheetRow& r) { return r.results != ResultsPolicy::kShown; });
  std::string csv =
      std::string("student,group,file,values,n,R1,L1,R,C1") + (computed ? ",results,tolerance" : "") + "\r\n";
  for (const SheetRow& r : rows) {
    csv += CsvCell(r.student) + "," + CsvCell(r.group) + "," + CsvCell(r.file) + "," +
           (r.hidden ? "hidden," : "shown,") + std::to_string(r.variant);
    for (const std::string& value : r.values) csv += "," + CsvCell(value);
    if (computed) csv += "," + std::string(ResultsPolicyName(r.results)) + "," + CsvCell(ToleranceText(r.tolerance));
    csv += "\r\n";
  }
  return csv;
}

std::vector<std::string> ProtocolFileNames(const std::vector<std::string>& names) {
  std::vector<Student> students;
  students.reserve(names.size());
  for (const std::string& name : names) students.push_back({.name = name, .group = "", .id_number = {}, .email = {}});
  std::vector<std::string> files = VariantFileNames(students);
  const std::string extension = kVariantExtension;
  // Cuts the extension by its length, which relies on VariantFileNames ending each name with
  // kVariantExtension; other dots in the name stay.
  for (std::string& file : files) file = file.substr(0, file.size() - extension.size()) + ".csv";
  return files;
}

namespace {

[[noreturn]] void ZipFailed(zip_error_t* error) {
  // Copied first, because zip_error_fini frees the text that why is made from.
  const std::string why = zip_error_strerror(error);
  zip_error_fini(error);
  throw std::runtime_error("the ZIP cannot be made: " + why);
}

}  // namespace

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) ZipFailed(&error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    // A failed open leaves the buffer with the caller; a successful one hands it to the archive.
    zip_source_free(buffer);
    ZipFailed(&error);
  }
  // The buffer outlives the archive: its bytes are read after zip_close.
  zip_source_keep(buffer);
  for (const auto& [name, content] : files) {
    // The last 0 means that libzip neither copies nor frees the content. It is read in zip_close,
    // so files must stay unchanged until then.
    zip_source_t* file = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (file == nullptr || zip_file_add(archive, name.c_str(), file, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add takes the source over only when it succeeds.
      if (file != nullptr) zip_source_free(file);
      // The code is taken before zip_discard, which destroys the archive and its error with it.
      zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
      zip_discard(archive);
      zip_source_free(buffer);
      ZipFailed(&error);
    }
  }
  // The compressing and writing happen here. After a failure the archive still exists and has to
  // be discarded.
  if (zip_close(archive) < 0) {
    zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
    zip_discard(archive);
    zip_source_free(buffer);
    ZipFailed(&error);
  }
  std::string bytes;
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    // A short read is treated as no bytes at all, so half an archive is never returned.
    if (read != static_cast<zip_int64_t>(stat.size)) bytes.clear();
  }
  zip_source_free(buffer);
  if (bytes.empty()) throw std::runtime_error("the ZIP cannot be read back from memory");
  return bytes;
}

}  // namespace twoport::server
