/*
 * Applies a student's variant to the bench window and the protocol, and carries the variant and
 * the four field texts over to the next run through QSettings. A chosen file, the command line's
 * variant, a class variant and the restored one all meet in Show, the one place that sets the
 * fields, the caption, the protocol's header and variant_. They differ in what happens to the
 * recorded rows and in what is written to the settings. Changing a field starts the timer
 * remember_fields_, so code that fills the fields itself has to deal with the timer afterwards.
 */
#include "ui/app/student-variant.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

#include "bench/decimal-separator.h"
#include "ui/bench/Unit3.h"
#include "ui/common/run-handler.h"
#include "ui/protocol/protocol-book.h"
#include "version.h"

namespace {

using twoport::Field;
using twoport::Index;
using twoport::kFieldCount;

// Indexed by Field, so the order must follow that enum. The 10 bytes just hold "fields/R1" and its
// terminator; a longer key needs a wider array.
const char kFieldKeys[kFieldCount][10] = {"fields/R1", "fields/L1", "fields/R", "fields/C1"};
const char kVariantTextKey[] = "variant/text";
const char kVariantPathKey[] = "variant/path";

QSettings Settings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                   QString::fromLatin1(kSettingsApplication));
}

// The date is the day the variant is applied, not one taken from the variant.
twoport::ProtocolHeader HeaderOf(const twoport::StudentVariant& variant) {
  return {.student = variant.student,
          .group = variant.group,
          .variant = std::to_string(variant.number),
          .date = QDate::currentDate().toString(Qt::ISODate).toStdString(),
          .program = std::string("twoport-bench ") + twoport::kVersion};
}

}  // namespace

VariantCommands::VariantCommands(TForm3& window, ProtocolBook& book) : QObject(&window), window_(window), book_(book) {
  open_variant_ = new QAction(tr("Открыть вариант…"), this);
  open_variant_->setObjectName(QStringLiteral("openVariant"));
  open_variant_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(open_variant_, &QAction::triggered, this, [this] { twoport::RunHandler([this] { Choose(); }); });
  window_.AddFileCommand(open_variant_);

  // Starting a running timer begins its wait anew: with a 300 ms delay, changes at 0, 100 and 200
  // ms give one write at 500 ms.
  remember_fields_.setSingleShot(true);
  remember_fields_.setInterval(kRememberDelayMilliseconds);
  connect(&remember_fields_, &QTimer::timeout, this, &VariantCommands::RememberFields);
  connect(&window_, &TForm3::fieldTextChanged, this, [this] {
    if (!window_.fields_hidden()) remember_fields_.start();
  });
}

void VariantCommands::RememberPending() {
  if (remember_fields_.isActive()) RememberFields();
}

void VariantCommands::Forget() {
  QSettings settings = Settings();
  settings.clear();
  settings.sync();
}

void VariantCommands::Choose() {
  QString path;
  if (chooser_) {
    path = chooser_();
  } else {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    path = QFileDialog::getOpenFileName(
        &window_, tr("Открыть вариант"), folder,
        tr("Вариант (*%1);;Все файлы (*)").arg(QString::fromLatin1(twoport::kVariantExtension)));
  }
  // An empty path means the choice was cancelled, and nothing changes.
  if (!path.isEmpty()) OpenFile(path);
}

// Stays false both when the student cancels the question about the rows and when reading fails,
// since RunHandler then ends the lambda before the assignment.
bool VariantCommands::OpenFile(const QString& path) {
  bool applied = false;
  twoport::RunHandler([&] {
    // Read whole before anything changes: a bad file leaves the bench as it was.
    const twoport::StudentVariant variant = twoport::ReadVariantFile(path.toStdString());
    applied = Apply(variant, path);
  });
  return applied;
}

// The question comes before any change, so cancelling leaves bench, protocol and settings alone.
// Show must run before RememberVariant, which writes the variant_ that Show sets.
bool VariantCommands::Apply(const twoport::StudentVariant& variant, const QString& path) {
  const Rows rows = AskAboutRows(variant);
  if (rows == Rows::kCancel) return false;
  Show(variant, path, rows);
  RememberVariant(path);
  return true;
}

// Collects the rows recorded with other element values, numbered from 1: mismatches at indices 0
// and 2 are listed as "1, 3". With no mismatch, or no rows at all, nothing is asked and the rows
// stay.
VariantCommands::Rows VariantCommands::AskAboutRows(const twoport::StudentVariant& variant) {
  QStringList other;
  const auto& records = book_.records();
  for (std::size_t row = 0; row < records.size(); ++row) {
    if (!twoport::RecordedWith(records[row], variant)) other << QString::number(row + 1);
  }
  if (other.isEmpty()) return Rows::kKeep;
  QMessageBox box(&window_);
  box.setObjectName(QStringLiteral("variantRowsQuestion"));
  box.setWindowTitle(tr("Открыть вариант"));
  box.setIcon(QMessageBox::Question);
  box.setTextFormat(Qt::PlainText);
  box.setText(tr("В протоколе есть строки, записанные при других параметрах элементов: %1.")
                  .arg(other.join(QStringLiteral(", "))));
  QString details = tr("Начать для варианта новый протокол или оставить эти строки?");
  if (book_.unsaved()) details += QLatin1Char(' ') + tr("Строки не сохранены в файл: в новом протоколе их не будет.");
  box.setInformativeText(details);
  QPushButton* fresh = box.addButton(tr("Новый протокол"), QMessageBox::AcceptRole);
  fresh->setObjectName(QStringLiteral("newProtocol"));
  QPushButton* keep = box.addButton(tr("Оставить строки"), QMessageBox::AcceptRole);
  keep->setObjectName(QStringLiteral("keepRows"));
  QPushButton* cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancel"));
  box.setDefaultButton(fresh);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == fresh) return Rows::kNew;
  if (box.clickedButton() == keep) return Rows::kKeep;
  // Reached by the cancel button and by Escape, which is tied to it.
  return Rows::kCancel;
}

void VariantCommands::Show(const twoport::StudentVariant& variant, const QString& path, Rows rows) {
  Q_UNUSED(path);
  const auto texts = twoport::FieldTextsOf(variant, twoport::DecimalSeparator());
  if (variant.hidden) {
    window_.HideFieldTexts(texts);
  } else {
    window_.ShowFieldTexts(texts);
  }
  window_.SetSubtitle(tr("%1, вариант %2").arg(QString::fromStdString(variant.student)).arg(variant.number));
  book_.SetElementsHidden(variant.hidden);
  book_.SetResults(variant.results, variant.tolerance);
  twoport::ProtocolHeader header = HeaderOf(variant);
  // A protocol with neither rows nor a file has nothing to keep, so it is started afresh whatever
  // `rows` says, kKeepHeader included.
  if (rows == Rows::kNew || (book_.records().empty() && book_.file_name().isEmpty())) {
    book_.Clear(std::move(header));
  } else if (rows != Rows::kKeepHeader) {
    book_.SetHeader(std::move(header));
  }
  variant_ = variant;
}

void VariantCommands::ShowClassVariant(const twoport::StudentVariant& variant) {
  Show(variant, {}, Rows::kNew);
  // Filling visible fields has just started the timer; left running, it would write the class's
  // values over the student's.
  remember_fields_.stop();  // the settings keep the student's own texts
}

// Needs variant_ to be set. The closing RememberFields writes the new field texts at once and
// stops the timer that Show may have started.
void VariantCommands::RememberVariant(const QString& path) {
  QSettings settings = Settings();
  settings.setValue(QString::fromLatin1(kVariantTextKey), QString::fromStdString(twoport::WriteVariant(*variant_)));
  // Made absolute so that the path still names the same file when the next run starts in another
  // folder.
  settings.setValue(QString::fromLatin1(kVariantPathKey), QFileInfo(path).absoluteFilePath());
  settings.sync();
  TellIfNotWritten(settings);
  RememberFields();
}

// Call after sync(), which does the writing and so brings the status up to date. Only AccessError
// counts as a failure here.
void VariantCommands::TellIfNotWritten(const QSettings& settings) {
  if (settings.status() != QSettings::AccessError) {
    settings_told_ = false;  // written again: a later failure is said again
    return;
  }
  // exchange returns the old flag while setting it: the first failure gets false and shows the
  // box, later ones get true and return until a write succeeds.
  if (std::exchange(settings_told_, true)) return;
  // Once, and without stopping the student: the bench works on.
  auto* box = new QMessageBox(QMessageBox::Warning, tr("Настройки"),
                              tr("Настройки не записываются в «%1»: поля и вариант не вернутся при следующем "
                                 "запуске. Проверьте, что папка доступна для записи и на диске есть место.")
                                  .arg(settings.fileName()),
                              QMessageBox::Ok, &window_);
  box->setObjectName(QStringLiteral("settingsNotWritten"));
  box->setTextFormat(Qt::PlainText);
  // show() returns at once, so the box lives on the heap and deletes itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

// Stopping the timer first means a direct call also replaces the waiting write. Hidden fields are
// skipped because FieldText would return the hidden values themselves, not the placeholder on
// screen.
void VariantCommands::RememberFields() {
  remember_fields_.stop();
  if (window_.fields_hidden()) return;
  QSettings settings = Settings();
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    settings.setValue(QString::fromLatin1(kFieldKeys[i]), window_.FieldText(Field(i)));
  }
  settings.sync();
  TellIfNotWritten(settings);
}

// The variant goes first and the saved texts over it, so the student's edits win: with R1 "54" in
// the variant and "60" saved, the field shows "60".
void VariantCommands::Restore() {
  QSettings settings = Settings();
  const QString text = settings.value(QString::fromLatin1(kVariantTextKey)).toString();
  if (!text.isEmpty()) {
    const QString path = settings.value(QString::fromLatin1(kVariantPathKey)).toString();
    try {
      // The text is what this program wrote; a damaged one is forgotten.
      const twoport::StudentVariant variant = twoport::ReadVariant(text.toStdString(), path.toStdString());
      // Rows back from a crash keep the header they were recorded under,
      // edits included.
      Show(variant, path, book_.restored_from() ? Rows::kKeepHeader : Rows::kKeep);
    } catch (const twoport::VariantFileError&) {
      // Without its text the saved path is not read, so removing this key alone is enough. The
      // field texts are still restored below.
      settings.remove(QString::fromLatin1(kVariantTextKey));
    }
  }
  if (window_.fields_hidden()) return;
  std::array<std::string, kFieldCount> texts;
  bool any = false;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const QVariant value = settings.value(QString::fromLatin1(kFieldKeys[i]));
    if (!value.isValid()) {
      // ShowFieldTexts sets all four fields, so one without a saved value is passed its present
      // text. A saved empty text is valid and comes back empty.
      texts[i] = window_.FieldText(Field(i)).toStdString();
      continue;
    }
    texts[i] = value.toString().toStdString();
    any = true;
  }
  if (any) window_.ShowFieldTexts(texts);
  // Setting the texts above has started the timer through fieldTextChanged, though they came from
  // the settings.
  remember_fields_.stop();  // nothing new to write
}
