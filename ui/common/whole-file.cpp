/*
 * Passes a window's QString paths to the twoport file functions and turns their error numbers into
 * text, with zero, the success, becoming nullopt.
 */
#include "ui/common/whole-file.h"

#include <string>

#include <QFile>

#include "exercise/whole-file.h"

namespace {

// Writing and explaining a failure share this conversion, so both work on the same file name.
std::string LocalName(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes) {
  if (const int error = twoport::WriteWholeFile(LocalName(path), bytes)) return WhyWriteFailed(path, error);
  return std::nullopt;
}

std::optional<QString> AppendToFile(const QString& path, std::string_view bytes) {
  if (const int error = twoport::AppendToFile(LocalName(path), bytes)) return WhyWriteFailed(path, error);
  return std::nullopt;
}

QString WhyWriteFailed(const QString& path, int error) {
  return QString::fromStdString(twoport::WhyWriteFailed(LocalName(path), error));
}
