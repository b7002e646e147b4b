// The bench signed in to a class server (twoport-class): the one owner of
// the session, which is the server's address, its cookie (in memory only,
// never on disk nor in a log), the CSRF token and the student the server
// named. While signed in:
//   - the variant is the server's (/api/me): a shown one's values go into
//     the fields and the bench computes as ever; a hidden one's never reach
//     the program, the fields show «скрыто» and every recalculation is the
//     server's (this session is then the window's reading source, and only
//     the newest answer is shown);
//   - «Записать показания» is a row the server records: the bench's state
//     and an id made for the row, sent again with the same id after a lost
//     answer; the row enters the protocol only once the server has answered
//     its number, and as the server holds it;
//   - the rows the server recorded before come into the new protocol, and
//     the calculation it saved with the marks the student last saw;
//   - a note set or changed on one of the server's rows (undone or redone
//     too) is sent to the server, one after another, the newest of a row
//     last; a row of the student's own, or one the server never answered,
//     keeps its note here;
//   - rows of the server's deleted here, or gone with a new protocol or a
//     file opened, are still the server's: the protocol window's status
//     line says that the server keeps every row it recorded and judges the
//     work by them;
//   - «Проверить» and the hand-in save the student's calculation on the
//     server when the variant's results are to be checked or hidden.
// What goes wrong is said through the bench's error box (RunHandler).
//
//   ClassSession session(window, commands, book, variants);
//   session.SignIn("http://127.0.0.1:8080", "k7qf 2m9x b4tr 8hzc");
//     -> signInFinished("");  title "Исследование четырехполюсника — Иванов Иван, вариант 3"
//   session.SignIn("http://127.0.0.1:8080", "AAAA-AAAA-AAAA-AAAA")
//     -> signInFinished("Неверный код: …")
//   (the server stopped) Ctrl+R
//     -> box "Строка не записана: Сервер класса «http://127.0.0.1:8080/» недоступен: …", no row
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "exercise/protocol-record.h"
#include "exercise/variant-file.h"
#include "ui/app/class-transport.h"
#include "ui/bench/reading-source.h"

class ProtocolBook;
class ProtocolCommands;
class TForm3;
class VariantCommands;

// The server's address as typed, made whole: a scheme of http or https
// (http:// when none is typed), a path ending in "/"; nothing for one
// that is no such address.
//   "127.0.0.1:8080"            -> http://127.0.0.1:8080/
//   "https://lab.example/class" -> https://lab.example/class/
//   "ftp://x", "", "http://"    -> nothing
std::optional<QUrl> ClassAddressOf(const QString& typed);

class ClassSession : public QObject, public twoport::ReadingSource {
  Q_OBJECT

 public:
  // How long an answer may take before it counts as lost.
  static constexpr int kTimeoutMilliseconds = 5000;
  // Sendings of one row in all, when its answers are lost.
  static constexpr int kRowAttempts = 3;

  ClassSession(TForm3& window, ProtocolCommands& commands, ProtocolBook& book, VariantCommands& variants);
  ~ClassSession() override;

  // Signs in with the personal code, as typed (blanks, lower case and no
  // dashes are the server's to read); signInFinished tells how it ended.
  // A session already open is left first.
  void SignIn(const QString& address, const QString& code);
  // Ends the session on the server and here; the bench computes its own
  // readings again.
  void SignOut();
  bool signed_in() const { return signed_in_; }
  const QUrl& address() const { return address_; }
  const std::optional<twoport::StudentVariant>& variant() const { return variant_; }
  // The protocol's rows are those of the last session, all on its server.
  bool protocol_is_servers() const { return protocol_is_servers_; }

  // «Сдать работу»: the calculation saved first when it is to be, then the
  // hand-in; handedIn gives the server's verdict and its reasons.
  void HandIn();

  void Recalculate(const twoport::BenchControls& controls) override;

 signals:
  // Empty when signed in; else why not, in the window's words.
  void signInFinished(const QString& problem);
  void signedInChanged(bool signed_in);
  // `verdict`: "accepted", "not_accepted", or "handed_in" when the teacher marks the calculation.
  void handedIn(const QString& verdict, const QStringList& reasons);

 private:
  using Answer = ClassReply::Answer;
  using Reply = ClassReply;
  using Handler = std::function<void(const Reply&)>;

  // Sends a JSON request (GET without a body) and hands its end to `done`.
  void Send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body, Handler done);
  void TakeMe(const Reply& reply);
  void RecordRow();
  void PostRow(const QJsonObject& state, const QString& id, int attempt);
  void TakeRow(std::int64_t number);
  void TakeEarlierRows(int rows);
  void TakeSavedCalculation();
  // Follows the book's rows: which are the server's, and under what number.
  void RowInserted(std::size_t row);
  void RowRemoved(std::size_t row);
  void NoteChanged(std::size_t row);
  void SendNextNote();
  // In the protocol window's status line, once for the rows of one step.
  void SayServerKeepsRows();
  void SaveCalculation(const std::function<void()>& then = {});
  void PostHandIn();
  void EndHere();
  // Says `text` in the bench's error box.
  void Tell(const QString& text);
  QString Unreachable(const Reply& reply) const;
  QString ServerSaid(const Reply& reply) const;
  QJsonObject StateOf(const twoport::BenchControls& controls) const;
  bool CalculationSaved() const;

  TForm3& window_;
  ProtocolCommands& commands_;
  ProtocolBook& book_;
  VariantCommands& variants_;
  std::unique_ptr<ClassTransport> transport_;  // opened at the first sign-in
  QUrl address_;
  QByteArray csrf_;
  bool signed_in_ = false;
  std::optional<twoport::StudentVariant> variant_;
  std::uint64_t generation_ = 0;       // of the session: answers of an earlier one are dropped
  std::uint64_t asked_ = 0;            // recalculations sent
  std::uint64_t shown_ = 0;            // the newest one shown
  bool recalculation_failed_ = false;  // said once until one succeeds
  bool protocol_is_servers_ = false;
  // The server's number of each row of the book, 0 for one not the
  // server's; the number of the row being appended; the rows deleted, for
  // an undo that brings one back.
  std::vector<std::int64_t> numbers_;
  std::int64_t arriving_ = 0;
  std::vector<std::pair<twoport::ProtocolRecord, std::int64_t>> deleted_;
  // Notes waiting to be sent, by row number; one is sent at a time.
  std::map<std::int64_t, std::string> unsent_notes_;
  bool note_in_flight_ = false;
  bool keeps_rows_said_ = false;  // said at the end of the step under way
};
