#include "ui/app/class-transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

std::unique_ptr<ClassTransport> LoadClassTransport(QString& why) {
  // Beside the program in a build folder; where the package puts it, found
  // from the program's folder, once installed.
  const QDir program(QCoreApplication::applicationDirPath());
  const QString name = QStringLiteral("libtwoport-class-client.so");
  for (const QString& path :
       {program.filePath(name), program.filePath(QStringLiteral(TWOPORT_CLASS_CLIENT_FOLDER "/") + name)}) {
    QLibrary module(path);
    // The module stays loaded: a QLibrary unloads nothing when it goes.
    if (const auto make = reinterpret_cast<MakeClassTransport>(module.resolve(kMakeClassTransport))) {
      return std::unique_ptr<ClassTransport>(make());
    }
    why = module.errorString();
  }
  return nullptr;
}
