// The student's variant in the bench window: «Файл → Открыть вариант…»
// (Ctrl+O) and the variant of the command line, and the bench's memory of
// its four parameter texts and its variant from one start to the next.
//
// Opening a variant puts its values in the fields (with the user's
// separator), or, for a hidden variant, hides them (TForm3::HideFieldTexts);
// the title bar names the student and the variant; the protocol takes the
// student, the group, the variant, the date of work and the program into
// its header. A protocol holding rows of other element values asks first:
// a new protocol, or keep the rows. A file that cannot be read is reported
// through RunHandler (the file and the line named) and nothing changes.
//
// The memory is the user's settings (QSettings "twoport-bench"/"bench"):
// the field texts a moment after each change, the variant's text and path
// at once, each synced to disk, so that they come back after a clean quit
// and after a crash alike. Settings that cannot be written are said once,
// in a box over the bench that does not stop it.
//
//   VariantCommands variants(window, book);        // window's child
//   variants.OpenFile("ivanov.twoport-variant");   // fields "54", "0,3", …;
//   window.windowTitle() -> "Исследование четырехполюсника — Иванов Иван, вариант 7"
#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QTimer>

#include "exercise/variant-file.h"

class ProtocolBook;
class QAction;
class QSettings;
class TForm3;

// The settings' keys, for the program and its tests.
inline constexpr char kSettingsOrganization[] = "twoport-bench";
inline constexpr char kSettingsApplication[] = "bench";
// How long the field texts wait after a change before they are written:
// a student typing writes once.
inline constexpr int kRememberDelayMilliseconds = 300;

class VariantCommands : public QObject {
  Q_OBJECT

 public:
  VariantCommands(TForm3& window, ProtocolBook& book);

  QAction* open_variant() const { return open_variant_; }
  // The variant open now; nothing before the first.
  const std::optional<twoport::StudentVariant>& variant() const { return variant_; }

  // Puts `chooser` in place of the file dialog: it gives a path, or an empty
  // one when the student cancelled.
  void SetFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }

  // Reads the file and applies it, asking first when the protocol holds
  // rows of other values; true when applied. A bad file: an error box.
  bool OpenFile(const QString& path);
  // Applies a variant already read (the command line's), asking as above.
  bool Apply(const twoport::StudentVariant& variant, const QString& path);
  // A class server's variant (ui/app/class-session.h): applied with a new
  // protocol, the server's rows to come; never remembered in the settings,
  // whose variant comes back once the student has signed out.
  void ShowClassVariant(const twoport::StudentVariant& variant);
  // What the settings hold from the last run: the variant (applied without
  // asking: its rows are the protocol's own; rows restored after a crash
  // keep their own header), then the field texts, unless the variant hides
  // them. Nothing to restore leaves the window as built.
  void Restore();
  // Writes the field texts now, synced.
  void RememberFields();
  // Writes the field texts if a change waits; before the window goes.
  void RememberPending();
  // Forgets what the settings hold (the tests' fresh start).
  static void Forget();

 private:
  // kKeepHeader: the rows and the protocol's header as they are.
  enum class Rows { kNew, kKeep, kKeepHeader, kCancel };
  Rows AskAboutRows(const twoport::StudentVariant& variant);
  void Show(const twoport::StudentVariant& variant, const QString& path, Rows rows);
  void RememberVariant(const QString& path);
  // Settings that could not be written are said once, over the bench.
  void TellIfNotWritten(const QSettings& settings);
  void Choose();

  TForm3& window_;
  ProtocolBook& book_;
  QAction* open_variant_ = nullptr;
  std::function<QString()> chooser_;
  std::optional<twoport::StudentVariant> variant_;
  QTimer remember_fields_;
  bool settings_told_ = false;
};
