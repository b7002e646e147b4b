#include "ui/shell/whole-file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
      file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit()) {
    return std::nullopt;
  }
  const QString system_error = file.errorString();
  file.cancelWriting();
  return WhyWriteFailed(path, system_error);
}

QString WhyWriteFailed(const QString& path, const QString& system_error) {
  const QFileInfo target(path);
  if (target.isDir()) return QCoreApplication::translate("WholeFile", "на этом месте папка");
  QFileInfo folder(target.absolutePath());
  if (!folder.isDir()) {
    // Up to the nearest part of the path that exists: a file in the way, or none.
    while (!folder.exists() && !folder.isRoot() && folder.absolutePath() != folder.absoluteFilePath()) {
      folder = QFileInfo(folder.absolutePath());
    }
    if (folder.exists() && !folder.isDir()) {
      return QCoreApplication::translate("WholeFile", "«%1» — файл, а не папка").arg(folder.absoluteFilePath());
    }
    return QCoreApplication::translate("WholeFile", "папки «%1» нет").arg(target.absolutePath());
  }
  if (!folder.isWritable()) return QCoreApplication::translate("WholeFile", "нет права записи в папку «%1»").arg(folder.absoluteFilePath());
  return QCoreApplication::translate("WholeFile", "запись прервалась, возможно, на диске нет места (%1)").arg(system_error);
}
