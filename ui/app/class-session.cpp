/*
 * Keeps a student's sign-in to a class server and ties the bench and the protocol to it until it
 * ends. SignIn posts the code, then TakeMe reads the variant and switches over the row recorder
 * and, for a hidden variant, the source of readings; EndHere undoes this. numbers_ runs parallel
 * to the book's records and holds a row's number on the server, 0 for a row without one. Rows,
 * notes, readings and the calculation all go through Send, which drops answers meant for a session
 * already left. Handing in first saves the calculation, where the class keeps one.
 */
#include "ui/app/class-session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStatusBar>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "bench/errors.h"
#include "bench/initial-state.h"
#include "exercise/protocol-file.h"
#include "exercise/results-policy.h"
#include "ui/app/student-variant.h"
#include "ui/bench/Unit3.h"
#include "ui/common/announcer.h"
#include "ui/common/run-handler.h"
#include "ui/common/translations.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-window.h"

namespace {

// What the session could not do, in the bench's error box.
class ClassError : public twoport::Exception {
 public:
  using Exception::Exception;
};

// The server words its answers in the program's language.
QString AnswerLanguage() {
  return InstalledLanguage() == UiLanguage::kEnglish ? QStringLiteral("en") : QStringLiteral("ru");
}

}  // namespace

std::optional<QUrl> ClassAddressOf(const QString& typed) {
  QString text = typed.trimmed();
  if (text.isEmpty()) return std::nullopt;
  // Done before parsing, since in "localhost:8080" the part before the colon would be read as the
  // scheme.
  if (!text.contains(QStringLiteral("://"))) text.prepend(QStringLiteral("http://"));
  QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty() ||
      url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
    return std::nullopt;
  if (!url.path().endsWith(QLatin1Char('/'))) url.setPath(url.path() + QLatin1Char('/'));
  return url;
}

ClassSession::ClassSession(TForm3& window, ProtocolCommands& commands, ProtocolBook& book, VariantCommands& variants)
    : QObject(&window), window_(window), commands_(commands), book_(book), variants_(variants) {
  connect(&book_, &ProtocolBook::calculationChecked, this, [this] {
    if (signed_in_) SaveCalculation();
  });
  // A row of the student's own, or a file opened, once signed out.
  const auto own = [this] {
    if (!signed_in_) protocol_is_servers_ = false;
  };
  connect(&book_, &ProtocolBook::rowInserted, this, own);
  connect(&book_, &ProtocolBook::replaced, this, own);
  connect(&book_, &ProtocolBook::rowInserted, this, &ClassSession::RowInserted);
  connect(&book_, &ProtocolBook::rowAboutToBeRemoved, this, &ClassSession::RowRemoved);
  connect(&book_, &ProtocolBook::noteChanged, this, &ClassSession::NoteChanged);
  // Has to run before the book is replaced: the handler of replaced below sets all numbers to 0,
  // and then nothing would tell that server rows were among those removed.
  connect(&book_, &ProtocolBook::aboutToBeReplaced, this, [this] {
    if (signed_in_ && std::any_of(numbers_.begin(), numbers_.end(), [](std::int64_t n) { return n != 0; }))
      SayServerKeepsRows();
  });
  // The new records have no server numbers, and deletions from the old protocol can no longer be
  // undone into this one.
  connect(&book_, &ProtocolBook::replaced, this, [this] {
    numbers_.assign(book_.records().size(), 0);
    deleted_.clear();
  });
  numbers_.assign(book_.records().size(), 0);
}

void ClassSession::RowInserted(std::size_t row) {
  // Set by TakeRow or TakeEarlierRows just before they add a server row. It is taken and cleared
  // in one step, so the next insertion is not given the same number.
  std::int64_t number = std::exchange(arriving_, 0);
  if (number == 0) {
    // A deletion undone brings its row back, note and all. The newest
    // deleted first: undo goes back in order, and two rows of one state
    // are alike but for their numbers.
    const auto back = std::find_if(deleted_.rbegin(), deleted_.rend(),
                                   [&](const auto& gone) { return gone.first == book_.records()[row]; });
    if (back != deleted_.rend()) {
      number = back->second;
      // Turns the reverse iterator into a forward one for the same element. With a, b, c in the
      // list and back at b, back.base() is c, while std::next(back) is a and its base is b.
      deleted_.erase(std::next(back).base());
    }
  }
  // Inserted at the same index as in the book, for a row with number 0 too, or the numbers of all
  // later rows would be off by one.
  numbers_.insert(numbers_.begin() + static_cast<std::ptrdiff_t>(row), number);
}

// Called before the book removes the row, so the record can still be copied. RowInserted compares
// it with a returning row to give back its number.
void ClassSession::RowRemoved(std::size_t row) {
  if (row >= numbers_.size()) return;
  if (numbers_[row] != 0) {
    deleted_.emplace_back(book_.records()[row], numbers_[row]);
    if (signed_in_) SayServerKeepsRows();
  }
  numbers_.erase(numbers_.begin() + static_cast<std::ptrdiff_t>(row));
}

void ClassSession::SayServerKeepsRows() {
  // Three server rows removed in one step call this three times: the first sets the flag and
  // schedules the message, the other two return. The timer clears the flag for the next step.
  if (std::exchange(keeps_rows_said_, true)) return;
  // Once for all the rows of a step, after what the step says of itself.
  QTimer::singleShot(0, this, [this] {
    keeps_rows_said_ = false;
    const QString said =
        tr("Сервер класса хранит все записанные строки и по ним проверяет работу: удалённые здесь строки там остаются");
    ProtocolWindow* window = commands_.window();
    window->statusBar()->showMessage(said);
    AnnounceNear(window, said);
  });
}

// Notes wait by row number, so a newer text replaces one not yet sent. One request runs at a time,
// which keeps two versions of a note from overtaking each other on the way.
void ClassSession::NoteChanged(std::size_t row) {
  if (!signed_in_ || row >= numbers_.size() || numbers_[row] == 0) return;
  unsent_notes_[numbers_[row]] = book_.records()[row].note;
  if (!note_in_flight_) SendNextNote();
}

void ClassSession::SendNextNote() {
  note_in_flight_ = !unsent_notes_.empty();
  if (!note_in_flight_) return;
  // Not a structured binding: a lambda captures `number`.
  const auto number = unsent_notes_.begin()->first;
  const QJsonObject body{{QStringLiteral("note"), QString::fromStdString(unsent_notes_.begin()->second)},
                         {QStringLiteral("language"), AnswerLanguage()}};
  // Removed before sending: a change made while this request runs makes a new entry for the same
  // row, which goes out after the answer.
  unsent_notes_.erase(unsent_notes_.begin());
  Send("PUT", QStringLiteral("api/rows/%1/note").arg(number), body, [this, number](const Reply& reply) {
    if (reply.answer == Answer::kReply && reply.status == 200) {
      SendNextNote();
      return;
    }
    if (reply.answer == Answer::kReply && reply.status == 401) {
      // EndHere also empties the queue, so the notes still waiting are dropped and SendNextNote is
      // not called again.
      EndHere();
      Tell(tr("Сеанс в классе закончился, примечание строки %1 не записано на сервере: войдите в класс снова")
               .arg(number));
      return;
    }
    // Any other failure concerns this note alone: it is reported, not sent again, and the queue
    // moves on.
    Tell(tr("Примечание строки %1 не записано на сервере класса: %2").arg(number).arg(ServerSaid(reply)));
    SendNextNote();
  });
}

// The window's child: the window, its reading source and the protocol's
// commands go with it.
ClassSession::~ClassSession() = default;

// Sends one request and passes its answer to `done`, unless the session has changed by then.
// Handlers can therefore use the members without asking whose session they belong to.
void ClassSession::Send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                        Handler done) {
  // Captured by value and compared when the answer comes. SignIn and EndHere both raise
  // generation_, so answers to requests sent before either are discarded.
  const std::uint64_t generation = generation_;
  // Every answer, its refusals too, in the program's language: a body says
  // it, a GET asks with ?language=en.
  QUrl url = address_.resolved(QUrl(path));
  std::optional<QJsonObject> worded = body;
  if (worded && !worded->contains(QStringLiteral("language")))
    worded->insert(QStringLiteral("language"), AnswerLanguage());
  if (!worded && AnswerLanguage() == QLatin1String("en")) url.setQuery(QStringLiteral("language=en"));
  transport_->Send(url, method, csrf_, worded, kTimeoutMilliseconds,
                   [this, generation, done = std::move(done)](const Reply& reply) {
                     if (generation != generation_) return;  // a session since left
                     done(reply);
                   });
}

QString ClassSession::Unreachable(const Reply& reply) const {
  return tr("Сервер класса «%1» недоступен: %2").arg(address_.toString(), reply.why);
}

// The server's "message" is preferred, then its "error", then the bare status: a 403 with
// {"error": "closed"} reads as ответ 403, «closed». Without an HTTP answer the text is that of
// Unreachable.
QString ClassSession::ServerSaid(const Reply& reply) const {
  if (reply.answer != Answer::kReply) return Unreachable(reply);
  const QString said =
      reply.body.value(QStringLiteral("message")).toString(reply.body.value(QStringLiteral("error")).toString());
  return said.isEmpty() ? tr("ответ %1").arg(reply.status) : tr("ответ %1, «%2»").arg(reply.status).arg(said);
}

// The text is thrown inside RunHandler so that it takes the same way to the student as a fault of
// the bench.
void ClassSession::Tell(const QString& text) {
  const std::string message = text.toStdString();
  twoport::RunHandler([&] { throw ClassError(message); });
}

// Signs in with two requests, first the code, then api/me for the student's data. Success and
// failure both end in one signInFinished, empty on success; signed_in_ stays false until TakeMe
// has accepted the second answer.
void ClassSession::SignIn(const QString& address, const QString& code) {
  const std::optional<QUrl> url = ClassAddressOf(address);
  if (!url) {
    emit signInFinished(tr("Адрес сервера класса не понят: нужен адрес вида http://127.0.0.1:8080 или https://…"));
    return;
  }
  if (code.trimmed().isEmpty()) {
    emit signInFinished(tr("Введите личный код с листка преподавателя"));
    return;
  }
  // The network module is loaded at the first sign-in that gets this far. After a failure
  // transport_ stays empty, so the next try loads it again.
  if (!transport_) {
    QString why;
    transport_ = LoadClassTransport(why);
    if (!transport_) {
      emit signInFinished(tr("Вход в класс недоступен: модуль сети не открылся (%1)").arg(why));
      return;
    }
  }
  // Comes after the checks above, so a mistyped address or a blank code does not end the session
  // in progress.
  if (signed_in_) SignOut();
  // Needed even when nobody was signed in: it discards late answers to an earlier try.
  ++generation_;
  unsent_notes_.clear();
  note_in_flight_ = false;
  address_ = *url;
  // The sign-in request must carry neither the token nor the cookies of a previous session.
  csrf_.clear();
  transport_->ForgetCookies();
  Send("POST", QStringLiteral("api/signin"), QJsonObject{{QStringLiteral("code"), code}}, [this](const Reply& reply) {
    if (reply.answer != Answer::kReply) {
      emit signInFinished(Unreachable(reply));
    } else if (reply.status == 401) {
      emit signInFinished(tr("Неверный код: в классе нет ученика с таким кодом. Проверьте код на листке"));
    } else if (reply.status == 429) {
      const int wait_ms = reply.body.value(QStringLiteral("wait_ms")).toInt(1000);
      // Rounded up, so the student is not told too short a wait: 1500 ms gives 2 s, 1000 ms gives
      // 1 s. Without "wait_ms" the wait is taken as 1000 ms.
      const int seconds = (wait_ms + 999) / 1000;
      emit signInFinished(
          tr("Слишком много неверных кодов с этого компьютера: сервер просит подождать %1 с и ввести код снова")
              .arg(seconds));
    } else if (reply.status != 200) {
      emit signInFinished(tr("Сервер класса не впустил: %1").arg(ServerSaid(reply)));
    } else {
      Send("GET", QStringLiteral("api/me"), std::nullopt, [this](const Reply& me) { TakeMe(me); });
    }
  });
}

// The whole answer is read into a local variant first. If the element values are missing, the
// session's own state is still untouched and signed_in_ remains false.
void ClassSession::TakeMe(const Reply& reply) {
  if (reply.answer != Answer::kReply || reply.status != 200) {
    emit signInFinished(tr("Сервер класса не назвал ученика: %1").arg(ServerSaid(reply)));
    return;
  }
  const QJsonObject& me = reply.body;
  twoport::StudentVariant variant;
  variant.student = me.value(QStringLiteral("student")).toString().toStdString();
  variant.group = me.value(QStringLiteral("group")).toString().toStdString();
  variant.number = me.value(QStringLiteral("variant")).toInt(1);
  variant.hidden = me.value(QStringLiteral("hidden")).toBool();
  // A word that is not recognised leaves the default of StudentVariant in place, here and for the
  // tolerance.
  if (const auto results = twoport::ResultsPolicyOf(me.value(QStringLiteral("results")).toString().toStdString()))
    variant.results = *results;
  if (const auto tolerance = twoport::ToleranceOf(me.value(QStringLiteral("tolerance")).toString().toStdString()))
    variant.tolerance = *tolerance;
  if (variant.hidden) {
    // The window's initial texts stand in for the values it never has; the
    // server puts its own in their place.
    variant.values = twoport::InitialFieldTexts('.');
  } else {
    const QJsonArray values = me.value(QStringLiteral("values")).toArray();
    // A non-array gives an empty array, so this one test catches missing values as well as too few
    // or too many.
    if (values.size() != static_cast<qsizetype>(twoport::kFieldCount)) {
      emit signInFinished(tr("Сервер класса не дал значений элементов варианта"));
      return;
    }
    for (std::size_t i = 0; i < twoport::kFieldCount; ++i)
      variant.values[i] = values[static_cast<qsizetype>(i)].toString().toStdString();
  }
  csrf_ = me.value(QStringLiteral("csrf")).toString().toUtf8();
  // Set before the signals and calls below, since these can lead back here: the handlers of
  // rowInserted and replaced clear protocol_is_servers_ while signed_in_ is false.
  signed_in_ = true;
  variant_ = variant;
  // The dialog goes first: the bench, blocked under it, would take back
  // what changed in its fields.
  emit signInFinished(QString());
  variants_.ShowClassVariant(variant);
  protocol_is_servers_ = true;
  // From here on, recording goes through RecordRow, and so to the server, until EndHere removes
  // the recorder.
  commands_.SetRecorder([this] { RecordRow(); });
  // With a hidden variant the bench lacks the true element values, so readings are asked from this
  // session through Recalculate; otherwise no outside source is set.
  window_.UseReadingSource(variant.hidden ? this : nullptr);
  emit signedInChanged(true);
  TakeEarlierRows(me.value(QStringLiteral("rows")).toInt());
  window_.Announce(
      tr("Вход в класс выполнен: %1, вариант %2").arg(QString::fromStdString(variant.student)).arg(variant.number));
}

void ClassSession::SignOut() {
  // Also keeps EndHere from running, and signedInChanged from being emitted, when there is no
  // session.
  if (!signed_in_) return;
  // The server ends the session on its side too; its answer is not waited for.
  Send("POST", QStringLiteral("api/signout"), QJsonObject{}, [](const Reply&) {});
  // After the request, which needs the address, token and cookies of the session that EndHere now
  // clears. The raised generation then discards the answer.
  EndHere();
}

// The local end of a session, shared by SignOut and by a 401 from the server. protocol_is_servers_
// is left as it is: the rows still shown are on the server, until a row inserted or a protocol
// opened clears the flag.
void ClassSession::EndHere() {
  ++generation_;
  unsent_notes_.clear();
  note_in_flight_ = false;
  signed_in_ = false;
  // The rows stay, no longer of a session: the next one's are its own.
  numbers_.assign(numbers_.size(), 0);
  deleted_.clear();
  csrf_.clear();
  if (transport_) transport_->ForgetCookies();
  commands_.SetRecorder({});
  // Read before variant_ is reset below.
  const bool hidden = variant_ && variant_->hidden;
  window_.UseReadingSource(nullptr);
  // The stand-ins of a hidden variant become the student's own texts again.
  if (hidden) window_.ShowFieldTexts(twoport::InitialFieldTexts());
  variant_.reset();
  recalculation_failed_ = false;
  // Last, so that listeners find the session fully cleared.
  emit signedInChanged(false);
}

// The controls as the server reads them for readings and rows. Power is "on", "off", or null when
// the controls give no state for it.
QJsonObject ClassSession::StateOf(const twoport::BenchControls& controls) const {
  QJsonArray fields, switches, sliders;
  for (const std::string& text : controls.texts) fields.append(QString::fromStdString(text));
  for (bool on : controls.switches) switches.append(on);
  for (std::int32_t position : controls.sliders) sliders.append(position);
  QJsonValue power = QJsonValue::Null;
  if (controls.power) power = *controls.power ? QStringLiteral("on") : QStringLiteral("off");
  return {{QStringLiteral("fields"), fields},
          {QStringLiteral("switches"), switches},
          {QStringLiteral("sliders"), sliders},
          {QStringLiteral("power"), power},
          {QStringLiteral("separator"), QString(QLatin1Char(controls.separator))}};
}

// Asks the server for the readings of these controls. Requests are numbered, and shown_ holds the
// number of the last answer displayed.
void ClassSession::Recalculate(const twoport::BenchControls& controls) {
  if (!signed_in_) return;
  const std::uint64_t asked = ++asked_;
  const QJsonObject body{{QStringLiteral("state"), StateOf(controls)}, {QStringLiteral("language"), AnswerLanguage()}};
  Send("POST", QStringLiteral("api/recalculate"), body, [this, asked](const Reply& reply) {
    // A drag sends many: an answer older than one shown is stale.
    if (asked <= shown_) return;
    if (reply.answer != Answer::kReply || reply.status != 200) {
      window_.ShowReadingsStale();
      // The readings are marked stale at each failure, but the message appears once for a run of
      // them; a success clears the flag.
      if (std::exchange(recalculation_failed_, true)) return;
      Tell(tr("Сервер класса не пересчитал показания: %1").arg(ServerSaid(reply)));
      return;
    }
    shown_ = asked;
    recalculation_failed_ = false;
    twoport::BenchReadings readings;
    const QJsonArray labels = reply.body.value(QStringLiteral("labels")).toArray();
    // Bounded by both lengths. A label that is missing or not a string keeps the default of
    // BenchReadings.
    for (std::size_t i = 0; i < twoport::kReadingCount && i < static_cast<std::size_t>(labels.size()); ++i) {
      const QJsonValue label = labels[static_cast<qsizetype>(i)];
      if (label.isString()) readings.labels[i] = label.toString().toStdString();
    }
    const QJsonArray lamps = reply.body.value(QStringLiteral("lamps")).toArray();
    // QJsonArray::at past the end gives an undefined value, which toBool turns into false, so a
    // short array means unlit lamps.
    readings.lamps = {lamps.at(0).toBool(), lamps.at(1).toBool()};
    readings.error = reply.body.value(QStringLiteral("error")).toString().toStdString();
    readings.hint = reply.body.value(QStringLiteral("hint")).toString().toStdString();
    window_.ShowReadings(readings);
  });
}

void ClassSession::RecordRow() {
  // One id for the row, whatever happens to its answers.
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // The controls are read once, at the moment of recording: a repeated request sends this same
  // state even if the student has moved something since.
  PostRow(StateOf(window_.Controls()), id, 1);
}

// Repeats the request only after a lost answer, up to kRowAttempts tries in all. An unreachable
// server is reported at once.
void ClassSession::PostRow(const QJsonObject& state, const QString& id, int attempt) {
  const QJsonObject body{
      {QStringLiteral("state"), state}, {QStringLiteral("id"), id}, {QStringLiteral("language"), AnswerLanguage()}};
  Send("POST", QStringLiteral("api/rows"), body, [this, state, id, attempt](const Reply& reply) {
    if (reply.answer == Answer::kLost && attempt < kRowAttempts) {
      // The server may have stored it: the same id makes no second row.
      PostRow(state, id, attempt + 1);
      return;
    }
    if (reply.answer != Answer::kReply) {
      Tell(tr("Строка не записана: %1").arg(Unreachable(reply)));
    } else if (reply.status == 200) {
      // Read as a double because toInt covers 32 bits only; whole numbers up to 2^53 stay exact. A
      // missing number becomes 0, which TakeRow reports as not in the protocol.
      TakeRow(static_cast<std::int64_t>(reply.body.value(QStringLiteral("number")).toDouble()));
    } else if (reply.status == 409 && reply.body.contains(QStringLiteral("message"))) {
      Tell(reply.body.value(QStringLiteral("message")).toString());
    } else if (reply.status == 401) {
      // Before Tell, so the session is already over when the message is shown.
      EndHere();
      Tell(tr("Сеанс в классе закончился, строка не записана: войдите в класс снова"));
    } else {
      Tell(tr("Сервер класса не записал строку: %1").arg(ServerSaid(reply)));
    }
  });
}

// The row is taken from the server's protocol rather than built from the controls, so both sides
// hold the same record. If this fails the row stays on the server, and the messages say so.
void ClassSession::TakeRow(std::int64_t number) {
  // The row as the server holds it, in its copy of the protocol.
  Send("GET", QStringLiteral("api/protocol"), std::nullopt, [this, number](const Reply& reply) {
    if (reply.answer != Answer::kReply || reply.status != 200) {
      Tell(tr("Строка %1 записана на сервере, но не получена с него: %2").arg(number).arg(ServerSaid(reply)));
      return;
    }
    std::vector<twoport::ProtocolRecord> records;
    try {
      records = twoport::ReadProtocol(reply.body.value(QStringLiteral("file")).toString().toStdString());
    } catch (const std::exception& fault) {
      Tell(tr("Строка %1 записана на сервере, но его протокол не прочитан: %2")
               .arg(number)
               .arg(QString::fromUtf8(fault.what())));
      return;
    }
    // Row numbers start at 1 and are positions in the file: number 3 is records[2]. The test for
    // less than 1 comes first, as the cast would turn a negative number into a huge one.
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) {
      Tell(tr("Строка %1 записана на сервере, но в его протоколе её нет").arg(number));
      return;
    }
    arriving_ = number;
    twoport::RunHandler([&] { commands_.TakeRecorded(records[static_cast<std::size_t>(number - 1)]); });
    // RowInserted has normally cleared it already. If no row was inserted, a leftover number would
    // go to the next row the student adds.
    arriving_ = 0;
  });
}

// Runs right after sign-in. The saved calculation is asked for after the rows have been added, or
// at once when there are none; if the rows cannot be taken, it is not asked for.
void ClassSession::TakeEarlierRows(int rows) {
  if (rows <= 0) {
    TakeSavedCalculation();
    return;
  }
  // What the server recorded before this session, in the new protocol.
  Send("GET", QStringLiteral("api/protocol"), std::nullopt, [this](const Reply& reply) {
    if (reply.answer != Answer::kReply || reply.status != 200) {
      Tell(tr("Строки, записанные сервером раньше, не получены: %1").arg(ServerSaid(reply)));
      return;
    }
    twoport::RunHandler([&] {
      std::vector<twoport::ProtocolRecord> records;
      try {
        records = twoport::ReadProtocol(reply.body.value(QStringLiteral("file")).toString().toStdString());
      } catch (const std::exception& fault) {
        throw ClassError(
            tr("Протокол сервера класса не прочитан: %1").arg(QString::fromUtf8(fault.what())).toStdString());
      }
      // Only into a protocol that has none yet: a row recorded meanwhile
      // would come twice.
      if (!book_.records().empty()) return;
      std::int64_t number = 0;
      for (twoport::ProtocolRecord& record : records) {
        // The server's numbers follow the order of its file, so the first record gets 1, the
        // second 2. It is set anew for each Append because RowInserted consumes it.
        arriving_ = ++number;
        book_.Append(std::move(record));
      }
      arriving_ = 0;
      TakeSavedCalculation();
    });
    arriving_ = 0;  // a refused row leaves none arriving
  });
}

void ClassSession::TakeSavedCalculation() {
  if (!CalculationSaved()) return;
  Send("GET", QStringLiteral("api/calculation"), std::nullopt, [this](const Reply& reply) {
    if (reply.answer != Answer::kReply || reply.status != 200) {
      Tell(tr("Расчёт, сохранённый на сервере класса, не получен: %1").arg(ServerSaid(reply)));
      return;
    }
    const QJsonObject saved = reply.body.value(QStringLiteral("calculation")).toObject();
    // Only into a calculation that has nothing yet: a text typed meanwhile stays.
    const twoport::StudentCalculation& here = book_.calculation();
    // A calculation counts as untouched with no texts and no checks made; otherwise the saved one
    // is ignored.
    if (saved.isEmpty() || !here.texts.empty() || here.checks != 0) return;
    twoport::StudentCalculation kept;
    const QJsonObject texts = saved.value(QStringLiteral("texts")).toObject();
    // Empty texts are skipped, so a cell the student left blank gets no entry.
    for (auto text = texts.begin(); text != texts.end(); ++text)
      if (text.value().isString() && !text.value().toString().isEmpty())
        kept.texts[text.key().toStdString()] = text.value().toString().toStdString();
    for (const auto& cell : saved.value(QStringLiteral("checked")).toArray())
      if (cell.isString()) kept.checked.insert(cell.toString().toStdString());
    // A negative count from the server is taken as 0.
    kept.checks = static_cast<std::uint32_t>(std::max<qint64>(0, saved.value(QStringLiteral("checks")).toInteger()));
    book_.TakeCalculation(kept);
  });
}

// False after sign-out too, as variant_ is then empty. Under kShown the calculation is neither
// saved nor fetched.
bool ClassSession::CalculationSaved() const { return variant_ && variant_->results != twoport::ResultsPolicy::kShown; }

// Sends the whole calculation, not just what changed. `then` runs once it is stored, or straight
// away when the class keeps none; after a failed save it does not run.
void ClassSession::SaveCalculation(const std::function<void()>& then) {
  if (!CalculationSaved()) {
    if (then) then();
    return;
  }
  const twoport::StudentCalculation& calculation = book_.calculation();
  QJsonObject texts;
  for (const auto& [cell, text] : calculation.texts)
    texts.insert(QString::fromStdString(cell), QString::fromStdString(text));
  QJsonArray checked;
  for (const std::string& cell : calculation.checked) checked.append(QString::fromStdString(cell));
  const QJsonObject body{
      {QStringLiteral("calculation"), QJsonObject{{QStringLiteral("texts"), texts},
                                                  {QStringLiteral("checks"), static_cast<qint64>(calculation.checks)},
                                                  {QStringLiteral("checked"), checked}}}};
  Send("PUT", QStringLiteral("api/calculation"), body, [this, then](const Reply& reply) {
    if (reply.answer != Answer::kReply || reply.status != 200) {
      Tell(tr("Расчёт не сохранён на сервере класса: %1").arg(ServerSaid(reply)));
      return;
    }
    if (then) then();
  });
}

void ClassSession::HandIn() {
  if (!signed_in_) return;
  // Saved first, so that the server has the current texts when the work is handed in. If saving
  // fails, the student sees that message and nothing is handed in.
  SaveCalculation([this] { PostHandIn(); });
}

// Passes the verdict word and the reasons on unchanged; what they mean to the student is decided
// by the listener of handedIn.
void ClassSession::PostHandIn() {
  Send("POST", QStringLiteral("api/handin"), QJsonObject{{QStringLiteral("language"), AnswerLanguage()}},
       [this](const Reply& reply) {
         if (reply.answer != Answer::kReply || reply.status != 200) {
           Tell(tr("Работа не сдана: %1").arg(ServerSaid(reply)));
           return;
         }
         QStringList reasons;
         for (const auto& reason : reply.body.value(QStringLiteral("reasons")).toArray()) reasons << reason.toString();
         emit handedIn(reply.body.value(QStringLiteral("verdict")).toString(), reasons);
       });
}
