// The desktop bench signed in to a real twoport-class: two classes made
// with init in a folder of this run (one student with a hidden variant,
// one with a shown one), each served on a free loopback port. The bench
// signs in through «Файл → Войти в класс…»; a hidden variant's readings
// and every row are the server's.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/ui-test-support.h"
#include "ui/app/class-commands.h"
#include "ui/app/class-session.h"
#include "ui/app/start-up.h"
#include "ui/app/student-variant.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-window.h"

namespace {

const char* const kFieldNames[] = {"r1in", "l1in", "rin", "c1in"};
const char* const kLabelNames[] = {"Label7", "Label11", "Label12", "Label13", "Label14"};

quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A request of this test's own, answered before it returns.
struct Answer {
  int status = 0;
  QJsonObject body;
};
Answer Call(QNetworkAccessManager& network, const QString& url, const QByteArray& method, const QJsonObject& body = {},
            const QByteArray& csrf = {}) {
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  if (!csrf.isEmpty()) request.setRawHeader("X-CSRF-Token", csrf);
  QNetworkReply* reply = network.sendCustomRequest(
      request, method, method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll()).object()};
  reply->deleteLater();
  return answer;
}

// One class folder and its server.
class ClassServer {
 public:
  ClassServer(const QString& folder, const QString& name, const QStringList& options) : folder_(folder) {
    QDir().mkpath(folder);
    const QString names = folder + QStringLiteral("-names.txt");
    const QString password = folder + QStringLiteral("-password.txt");
    WriteFile(names, name.toUtf8() + "\tЭТ-21\n");
    WriteFile(password, "teacher-password-1\n");
    QStringList init{QStringLiteral("init"),
                     folder,
                     QStringLiteral("--names"),
                     names,
                     QStringLiteral("--seed"),
                     QStringLiteral("7"),
                     QStringLiteral("--password-file"),
                     password};
    init << options;
    Run(init);
    Run({QStringLiteral("handout"), folder});
    QFile handout(folder + QStringLiteral("/handout.csv"));
    if (handout.open(QIODevice::ReadOnly)) {
      const QList<QByteArray> lines = handout.readAll().split('\n');
      if (lines.size() > 1) code_ = QString::fromUtf8(lines[1]).split(QLatin1Char(',')).value(3).trimmed();
    }
    Start();
  }
  ~ClassServer() { Stop(); }

  void Start() {
    port_ = FreePort();
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(QStringLiteral(TWOPORT_CLASS_PATH),
                  {QStringLiteral("serve"), folder_, QStringLiteral("--listen"), Address().mid(7)});
    QNetworkAccessManager network;
    for (int i = 0; i < 200 && Call(network, Address() + QStringLiteral("/healthz"), "GET").status != 200; ++i)
      QTest::qWait(25);
  }
  void Stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished(5000);
  }

  QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  quint16 port() const { return port_; }
  const QString& code() const { return code_; }

  // The rows the server holds for the student, through a session of this
  // test's own.
  QJsonObject Get(const QString& path) const {
    QNetworkAccessManager network;
    Call(network, Address() + QStringLiteral("/api/signin"), "POST", {{QStringLiteral("code"), code_}});
    return Call(network, Address() + path, "GET").body;
  }
  QJsonArray Rows() const { return Get(QStringLiteral("/api/rows")).value(QStringLiteral("rows")).toArray(); }
  // A request that changes something, through a session of this test's own.
  int Put(const QString& path, const QJsonObject& body) const {
    QNetworkAccessManager network;
    const Answer signed_in =
        Call(network, Address() + QStringLiteral("/api/signin"), "POST", {{QStringLiteral("code"), code_}});
    return Call(network, Address() + path, "PUT", body,
                signed_in.body.value(QStringLiteral("csrf")).toString().toUtf8())
        .status;
  }

  // The rows of the four tests and one under load, recorded through a
  // session of this test's own; false when one is refused.
  bool RecordWholeExercise() const {
    QNetworkAccessManager network;
    const QByteArray csrf =
        Call(network, Address() + QStringLiteral("/api/signin"), "POST", {{QStringLiteral("code"), code_}})
            .body.value(QStringLiteral("csrf"))
            .toString()
            .toUtf8();
    // switches: short, load, C0, reverse
    std::vector<std::pair<QJsonArray, int>> states;
    for (const bool reverse : {false, true})
      for (const bool c0 : {false, true})
        for (const bool short_circuit : {false, true})
          states.push_back({QJsonArray{short_circuit, short_circuit, c0, reverse}, 100});
    states.push_back({QJsonArray{false, true, false, false}, 50});
    int n = 0;
    for (const auto& [switches, rheostat] : states) {
      const QJsonObject state{{QStringLiteral("fields"), QJsonArray{"", "", "", ""}},
                              {QStringLiteral("switches"), switches},
                              {QStringLiteral("sliders"), QJsonArray{100, rheostat}},
                              {QStringLiteral("power"), QStringLiteral("on")},
                              {QStringLiteral("separator"), QStringLiteral(".")}};
      const QJsonObject row{{QStringLiteral("id"), QStringLiteral("whole-%1").arg(++n)},
                            {QStringLiteral("state"), state}};
      if (Call(network, Address() + QStringLiteral("/api/rows"), "POST", row, csrf).status != 200) return false;
    }
    return true;
  }

 private:
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static void Run(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(TWOPORT_CLASS_PATH), arguments);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
  }

  QString folder_, code_;
  quint16 port_ = 0;
  QProcess server_;
};

// Passes a connection's bytes on to the server and back, but the answers
// to the first `count` requests that start with `request` never come back
// (kLose: the connection is cut once the server has answered), or wait
// until Release (kHold). Qt's own network code sends a request again once
// after a connection it kept open was cut, so two losses reach the
// program's own retry.
class Proxy : public QObject {
 public:
  enum class Fate { kLose, kHold };

  Proxy(quint16 upstream, QByteArray request, Fate fate, int count)
      : upstream_(upstream), request_(std::move(request)), fate_(fate), count_(count) {
    listener_.listen(QHostAddress::LocalHost, 0);
    connect(&listener_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* client = listener_.nextPendingConnection()) Pipe(client);
    });
  }
  QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(listener_.serverPort()); }
  // Answers lost, or held back until now.
  int caught() const { return caught_; }
  void Release() {
    for (auto& [client, bytes] : held_) {
      if (client) client->write(bytes);
    }
    held_.clear();
  }

 private:
  struct Connection {
    bool caught = false;
    std::size_t held = 0;  // its place in held_, when held
  };

  void Pipe(QTcpSocket* client) {
    auto* server = new QTcpSocket(client);
    auto state = std::make_shared<Connection>();
    server->connectToHost(QHostAddress::LocalHost, upstream_);
    connect(client, &QTcpSocket::readyRead, server, [this, client, server, state] {
      const QByteArray bytes = client->readAll();
      if (caught_ < count_ && bytes.startsWith(request_)) {
        state->caught = true;
        ++caught_;
        if (fate_ == Fate::kHold) {
          state->held = held_.size();
          held_.emplace_back(client, QByteArray());
        }
      }
      server->write(bytes);
    });
    connect(server, &QTcpSocket::readyRead, client, [this, client, server, state] {
      const QByteArray bytes = server->readAll();
      if (state->caught && fate_ == Fate::kLose) {
        client->abort();
        client->deleteLater();
        return;
      }
      if (state->caught && state->held < held_.size()) {
        held_[state->held].second += bytes;
        return;
      }
      client->write(bytes);
    });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
  }

  quint16 upstream_;
  QByteArray request_;
  Fate fate_;
  int count_;
  QTcpServer listener_;
  int caught_ = 0;
  std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> held_;
};

}  // namespace

class ClassSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UsePointSeparator();
    QVERIFY(dir_.isValid());
    hidden_ = std::make_unique<ClassServer>(dir_.filePath(QStringLiteral("hidden")), QStringLiteral("Петров Пётр"),
                                            QStringList{QStringLiteral("--hidden")});
    shown_ = std::make_unique<ClassServer>(dir_.filePath(QStringLiteral("shown")), QStringLiteral("Иванов Иван"),
                                           QStringList());
    checked_ = std::make_unique<ClassServer>(dir_.filePath(QStringLiteral("checked")), QStringLiteral("Сидоров Сидор"),
                                             QStringList{QStringLiteral("--results"), QStringLiteral("check")});
    marked_ = std::make_unique<ClassServer>(
        dir_.filePath(QStringLiteral("marked")), QStringLiteral("Кузнецова Мария"),
        QStringList{QStringLiteral("--hidden"), QStringLiteral("--results"), QStringLiteral("hidden"),
                    QStringLiteral("--require-calculation"), QStringLiteral("90")});
    QVERIFY(!hidden_->code().isEmpty());
    QVERIFY(!shown_->code().isEmpty());
  }

  void init() {
    program_.reset();
    VariantCommands::Forget();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    program_ = std::make_unique<BenchProgram>();
    program_->window.show();
    QVERIFY(QTest::qWaitForWindowActive(&program_->window));
  }

  void cleanupTestCase() {
    program_.reset();
    hidden_.reset();
    shown_.reset();
    checked_.reset();
    marked_.reset();
  }

  // What the dialog says when the bench cannot sign in; the bench stays
  // as it was, signed out.
  void signInProblems_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("a wrong code") << QString() << QStringLiteral("AAAA-AAAA-AAAA-AAAA")
                                  << QStringLiteral("Неверный код: в классе нет ученика с таким кодом");
    QTest::newRow("nobody at the address")
        << QStringLiteral("http://127.0.0.1:%1").arg(FreePort()) << QString() << QStringLiteral("недоступен");
    QTest::newRow("not an address") << QStringLiteral("ftp://lab.example") << QString()
                                    << QStringLiteral("Адрес сервера класса не понят");
    QTest::newRow("no code") << QString() << QStringLiteral("  ") << QStringLiteral("Введите личный код");
  }
  void signInProblems() {
    QFETCH(QString, address);
    QFETCH(QString, code);
    QFETCH(QString, said);
    const QString problem = SignIn(address.isEmpty() ? hidden_->Address() : address,
                                   code.isEmpty() ? hidden_->code() : code, /*expect_problem=*/true);
    QVERIFY2(problem.contains(said), qPrintable(problem));
    QVERIFY(!program_->session->signed_in());
    QCOMPARE(Child<QLineEdit>(&program_->window, "r1in")->text(), QStringLiteral("26"));
  }

  // A hidden variant: «скрыто» in the fields, the server's readings,
  // Ctrl+R one row on the server and the same one in the protocol; with
  // the server gone, Ctrl+R says so and records nothing.
  void hiddenVariantIsTheServers() {
    // Typed as a person might: lower case, blanks for dashes.
    QString typed = hidden_->code().toLower();
    typed.replace(QLatin1Char('-'), QLatin1Char(' '));
    QCOMPARE(SignIn(hidden_->Address(), typed, false), QString());
    QVERIFY(program_->session->signed_in());
    for (const char* name : kFieldNames) {
      auto* field = Child<QLineEdit>(&program_->window, name);
      QCOMPARE(field->text(), QStringLiteral("скрыто"));
      QVERIFY(field->isReadOnly());
    }
    QVERIFY(program_->window.windowTitle().endsWith(QStringLiteral("Петров Пётр, вариант 1")));
    QVERIFY(!program_->variants->open_variant()->isEnabled());  // the variant is the server's

    Child<QCheckBox>(&program_->window, "hhcheck")->setChecked(true);
    Child<QSlider>(&program_->window, "U1track")->setValue(100);
    QTest::mouseClick(Child<QWidget>(&program_->window, "Button1"), Qt::LeftButton);
    const QStringList expected = kLabels;
    QTRY_COMPARE_WITH_TIMEOUT(Labels(), expected, 5000);
    QVERIFY(Child<QWidget>(&program_->window, "Shape1")->isVisible());

    RecordedErrors errors;
    TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
    QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), std::size_t{1}, 5000);
    QVERIFY(errors.texts.empty());
    const twoport::ProtocolRecord& row = program_->protocol.records().front();
    for (int i = 0; i < 5; ++i) QCOMPARE(QString::fromStdString(row.labels[i]), expected[i]);
    const QJsonArray rows = hidden_->Rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject().value(QStringLiteral("labels")).toArray().at(1).toString(), expected[1]);

    hidden_->Stop();
    TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
    QTRY_COMPARE_WITH_TIMEOUT(errors.texts.size(), std::size_t{1}, 3000);
    QVERIFY2(QString::fromStdString(errors.texts[0]).contains(QStringLiteral("Строка не записана: Сервер класса")),
             errors.texts[0].c_str());
    QTest::qWait(200);
    QCOMPARE(program_->protocol.records().size(), std::size_t{1});
    // Nor can it recalculate: said once, the readings greyed.
    Child<QCheckBox>(&program_->window, "c0check")->setChecked(true);
    QTRY_COMPARE_WITH_TIMEOUT(errors.texts.size(), std::size_t{2}, 3000);
    QVERIFY2(
        QString::fromStdString(errors.texts[1]).startsWith(QStringLiteral("Сервер класса не пересчитал показания")),
        errors.texts[1].c_str());
    QVERIFY(!Child<QWidget>(&program_->window, "Label7")->isEnabled());
    Child<QCheckBox>(&program_->window, "c0check")->setChecked(false);
    QTest::qWait(200);
    QCOMPARE(errors.texts.size(), std::size_t{2});
    hidden_->Start();
    QCOMPARE(hidden_->Rows().size(), 1);

    // Signed in again, the protocol starts with what the server recorded.
    program_->session->SignOut();
    QCOMPARE(Child<QLineEdit>(&program_->window, "r1in")->text(), QStringLiteral("26"));
    QVERIFY(program_->variants->open_variant()->isEnabled());
    QCOMPARE(SignIn(hidden_->Address(), hidden_->code(), false), QString());
    QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), std::size_t{1}, 5000);
    QCOMPARE(QString::fromStdString(program_->protocol.records().front().labels[2]), expected[2]);
  }

  // A shown variant: its values in the fields, editable; the readings the
  // bench's own; the row the server's.
  void shownVariantComputesHere() {
    QCOMPARE(SignIn(shown_->Address(), shown_->code(), false), QString());
    const QStringList values = kShownValues;
    for (int i = 0; i < 4; ++i) {
      auto* field = Child<QLineEdit>(&program_->window, kFieldNames[i]);
      QCOMPARE(field->text(), values[i]);
      QVERIFY(!field->isReadOnly());
    }
    Child<QCheckBox>(&program_->window, "hhcheck")->setChecked(true);
    Child<QSlider>(&program_->window, "U1track")->setValue(100);
    QTest::mouseClick(Child<QWidget>(&program_->window, "Button1"), Qt::LeftButton);
    const QStringList expected = kLabels;
    QCOMPARE(Labels(), expected);  // at once: no server asked
    TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
    QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), std::size_t{1}, 5000);
    QCOMPARE(shown_->Rows().size(), 1);

    // The hand-in: the server's verdict on its one row, in a box.
    const QString verdict = HandInVerdict();
    QVERIFY2(verdict.startsWith(QStringLiteral("Работа сдана, но не принята.\n")), qPrintable(verdict));
    QVERIFY2(verdict.size() > 40, qPrintable(verdict));  // the server's reasons follow

    // Signed out, the bench records in its own protocol again.
    program_->session->SignOut();
    QVERIFY(!program_->session->signed_in());
    TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
    QCOMPARE(program_->protocol.records().size(), std::size_t{2});
    QCOMPARE(shown_->Rows().size(), 1);
  }

  // Under results hidden with a share required, a protocol whose rows pass
  // is told handed in, its values the teacher's to mark.
  void aHiddenMarkIsNotTold() {
    QVERIFY(marked_->RecordWholeExercise());
    QCOMPARE(SignIn(marked_->Address(), marked_->code(), false), QString());
    QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), std::size_t{9}, 5000);
    QCOMPARE(HandInVerdict(), QStringLiteral("Работа сдана: расчёт проверит преподаватель.\n"));
  }

  // A drag sends many recalculations: an answer that comes after a newer
  // one has been shown is not shown.
  void anOlderAnswerIsNotShown() {
    Proxy proxy(hidden_->port(), "POST /api/recalculate", Proxy::Fate::kHold, 1);
    QCOMPARE(SignIn(proxy.Address(), hidden_->code(), false), QString());
    // The first recalculation, of the load switch before ON: held back.
    Child<QCheckBox>(&program_->window, "hhcheck")->setChecked(true);
    QTRY_COMPARE_WITH_TIMEOUT(proxy.caught(), 1, 5000);
    Child<QSlider>(&program_->window, "U1track")->setValue(100);
    QTest::mouseClick(Child<QWidget>(&program_->window, "Button1"), Qt::LeftButton);
    const QStringList expected = kLabels;
    QTRY_COMPARE_WITH_TIMEOUT(Labels(), expected, 5000);
    proxy.Release();  // its answer, readings "0" and no lamp, comes last
    QTest::qWait(300);
    QCOMPARE(Labels(), expected);
    QVERIFY(Child<QWidget>(&program_->window, "Shape1")->isVisible());
  }

  // A row whose answer was lost is sent again with its id: the server
  // keeps one, the protocol takes one, and nothing is said.
  void lostAnswerMakesOneRow() {
    Proxy proxy(shown_->port(), "POST /api/rows", Proxy::Fate::kLose, 2);
    const qsizetype before = shown_->Rows().size();
    QCOMPARE(SignIn(proxy.Address(), shown_->code(), false), QString());
    const auto taken = static_cast<std::size_t>(before);  // the rows of earlier sessions
    QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), taken, 5000);
    Child<QCheckBox>(&program_->window, "hhcheck")->setChecked(true);
    Child<QSlider>(&program_->window, "U1track")->setValue(100);
    QTest::mouseClick(Child<QWidget>(&program_->window, "Button1"), Qt::LeftButton);
    RecordedErrors errors;
    TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
    QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), taken + 1, 8000);
    QCOMPARE(proxy.caught(), 2);
    QVERIFY(errors.texts.empty());
    QCOMPARE(shown_->Rows().size(), before + 1);
    QTest::qWait(300);
    QCOMPARE(program_->protocol.records().size(), taken + 1);
  }

  // A note set in the protocol on one of the server's rows reaches that
  // row on the server, the rows counted as the server numbers them after a
  // deletion and its undo; with the server gone the note is said unsaved.
  void notesReachTheServersRows() {
    QCOMPARE(SignIn(shown_->Address(), shown_->code(), false), QString());
    const auto before = static_cast<std::size_t>(shown_->Rows().size());  // the rows of earlier sessions
    QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), before, 5000);
    Child<QCheckBox>(&program_->window, "hhcheck")->setChecked(true);
    Child<QSlider>(&program_->window, "U1track")->setValue(100);
    QTest::mouseClick(Child<QWidget>(&program_->window, "Button1"), Qt::LeftButton);
    for (std::size_t n = 1; n <= 2; ++n) {
      TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
      QTRY_COMPARE_WITH_TIMEOUT(program_->protocol.records().size(), before + n, 5000);
    }
    const auto notes = [this, before] {
      QStringList texts;
      for (const auto& row : shown_->Rows()) texts << row.toObject().value(QStringLiteral("note")).toString();
      return texts.mid(static_cast<qsizetype>(before));
    };
    RecordedErrors errors;
    ProtocolBook& book = program_->protocol;
    book.SetNote(before, "лампа мигала");
    QTRY_COMPARE_WITH_TIMEOUT(notes(), (QStringList{QStringLiteral("лампа мигала"), QString()}), 5000);
    // The row deleted here: the one after it is still the server's next.
    book.DeleteRows({before});
    book.SetNote(before, "второй");
    QTRY_COMPARE_WITH_TIMEOUT(notes(), (QStringList{QStringLiteral("лампа мигала"), QStringLiteral("второй")}), 5000);
    book.undo_stack().undo();  // the note
    QTRY_COMPARE_WITH_TIMEOUT(notes(), (QStringList{QStringLiteral("лампа мигала"), QString()}), 5000);
    book.undo_stack().undo();  // the deletion: the row back under its number
    book.SetNote(before, "снова");
    QTRY_COMPARE_WITH_TIMEOUT(notes(), (QStringList{QStringLiteral("снова"), QString()}), 5000);
    QVERIFY(errors.texts.empty());

    shown_->Stop();
    book.SetNote(before, "без сервера");
    QTRY_COMPARE_WITH_TIMEOUT(errors.texts.size(), std::size_t{1}, 5000);
    const QString said = QString::fromStdString(errors.texts[0]);
    QVERIFY2(said.startsWith(
                 QStringLiteral("Примечание строки %1 не записано на сервере класса: Сервер класса").arg(before + 1)),
             qPrintable(said));
    shown_->Start();
    QCOMPARE(notes(), (QStringList{QStringLiteral("снова"), QString()}));
  }

  // Two rows of one state are alike in all but their number on the
  // server: each deleted, then brought back by an undo, is its own number
  // again, and a note on it reaches that row.
  void alikeRowsComeBackUnderTheirOwnNumbers() {
    QCOMPARE(SignIn(shown_->Address(), shown_->code(), false), QString());
    ProtocolBook& book = program_->protocol;
    const auto before = static_cast<std::size_t>(shown_->Rows().size());  // the rows of earlier sessions
    QTRY_COMPARE_WITH_TIMEOUT(book.records().size(), before, 5000);
    Child<QCheckBox>(&program_->window, "hhcheck")->setChecked(true);
    Child<QSlider>(&program_->window, "U1track")->setValue(100);
    QTest::mouseClick(Child<QWidget>(&program_->window, "Button1"), Qt::LeftButton);
    for (std::size_t n = 1; n <= 2; ++n) {
      TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
      QTRY_COMPARE_WITH_TIMEOUT(book.records().size(), before + n, 5000);
    }
    QVERIFY(book.records()[before] == book.records()[before + 1]);
    const auto notes = [this, before] {
      QStringList texts;
      for (const auto& row : shown_->Rows()) texts << row.toObject().value(QStringLiteral("note")).toString();
      return texts.mid(static_cast<qsizetype>(before));
    };
    RecordedErrors errors;
    book.DeleteRows({before});  // the first of the two
    book.DeleteRows({before});  // then the second
    book.undo_stack().undo();   // the second back
    book.SetNote(before, "вторая");
    QTRY_COMPARE_WITH_TIMEOUT(notes(), (QStringList{QString(), QStringLiteral("вторая")}), 5000);
    book.undo_stack().undo();  // the note
    book.undo_stack().undo();  // the first back, before the second
    QTRY_COMPARE_WITH_TIMEOUT(notes(), (QStringList{QString(), QString()}), 5000);
    book.SetNote(before, "первая");
    book.SetNote(before + 1, "снова вторая");
    QTRY_COMPARE_WITH_TIMEOUT(notes(), (QStringList{QStringLiteral("первая"), QStringLiteral("снова вторая")}), 5000);
    QVERIFY(errors.texts.empty());
  }

  // Rows of the server's that leave the protocol are still the server's,
  // and the protocol window's status line says so; once signed out the
  // rows are the student's alone and nothing is said of a server.
  void rowsGoneHereAreTheServersStill_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    const QString keeps = QStringLiteral(
        "Сервер класса хранит все записанные строки и по ним проверяет работу: удалённые здесь строки там остаются");
    QTest::newRow("both rows deleted") << QStringLiteral("delete") << keeps;
    QTest::newRow("a new protocol") << QStringLiteral("new") << keeps;
    QTest::newRow("the last row undone") << QStringLiteral("undo") << keeps;
    QTest::newRow("signed out, a row deleted") << QStringLiteral("signed out") << QString();
  }
  void rowsGoneHereAreTheServersStill() {
    QFETCH(QString, change);
    QFETCH(QString, said);
    QCOMPARE(SignIn(shown_->Address(), shown_->code(), false), QString());
    ProtocolBook& book = program_->protocol;
    const auto before = static_cast<std::size_t>(shown_->Rows().size());  // the rows of earlier sessions
    QTRY_COMPARE_WITH_TIMEOUT(book.records().size(), before, 5000);
    Child<QCheckBox>(&program_->window, "hhcheck")->setChecked(true);
    Child<QSlider>(&program_->window, "U1track")->setValue(100);
    QTest::mouseClick(Child<QWidget>(&program_->window, "Button1"), Qt::LeftButton);
    for (std::size_t n = 1; n <= 2; ++n) {
      TriggerNow(Child<QAction>(&program_->window, "recordReadings"));
      QTRY_COMPARE_WITH_TIMEOUT(book.records().size(), before + n, 5000);
    }
    QStatusBar* status = program_->protocol_commands->window()->statusBar();
    status->clearMessage();
    if (change == QLatin1String("delete")) {
      book.DeleteRows({before, before + 1});
    } else if (change == QLatin1String("new")) {
      book.Clear();
    } else if (change == QLatin1String("undo")) {
      book.undo_stack().undo();
    } else {
      program_->session->SignOut();
      book.DeleteRows({before});
    }
    QTest::qWait(50);
    QCOMPARE(status->currentMessage(), said);
    QCOMPARE(shown_->Rows().size(), static_cast<qsizetype>(before + 2));
  }

  // Under the policy check, «Проверить» saves the texts typed, the count
  // of checks and the cells it covered on the server, as the server
  // answers them back.
  void checkSavesTheCalculation() {
    QCOMPARE(SignIn(checked_->Address(), checked_->code(), false), QString());
    QCOMPARE(program_->protocol.calculation().results, twoport::ResultsPolicy::kCheck);
    program_->protocol.SetCellText("z 1хх", "94.3 Ом");
    program_->protocol.CheckCalculation();
    QJsonObject saved;
    QTRY_VERIFY_WITH_TIMEOUT(
        (saved = checked_->Get(QStringLiteral("/api/calculation")).value(QStringLiteral("calculation")).toObject(),
         !saved.isEmpty()),
        5000);
    QCOMPARE(saved.value(QStringLiteral("texts")).toObject(),
             (QJsonObject{{QStringLiteral("z 1хх"), QStringLiteral("94.3 Ом")}}));
    QCOMPARE(saved.value(QStringLiteral("checks")).toInt(), 1);
    QCOMPARE(saved.value(QStringLiteral("checked")).toArray(), (QJsonArray{QStringLiteral("z 1хх")}));
  }

  // Signed in again, the bench takes back the calculation the server kept,
  // and marks only what the last check covered.
  void theSavedCalculationComesBackAtSignIn() {
    const QJsonObject saved{{QStringLiteral("texts"), QJsonObject{{QStringLiteral("z 1хх"), QStringLiteral("94.3 Ом")},
                                                                  {QStringLiteral("R 1хх"), QStringLiteral("1.5")}}},
                            {QStringLiteral("checks"), 2},
                            {QStringLiteral("checked"), QJsonArray{QStringLiteral("z 1хх")}}};
    QCOMPARE(checked_->Put(QStringLiteral("/api/calculation"), {{QStringLiteral("calculation"), saved}}), 200);
    QCOMPARE(SignIn(checked_->Address(), checked_->code(), false), QString());
    const std::map<std::string, std::string> texts{{"R 1хх", "1.5"}, {"z 1хх", "94.3 Ом"}};
    QTRY_VERIFY_WITH_TIMEOUT(program_->protocol.calculation().texts == texts, 5000);
    QCOMPARE(program_->protocol.calculation().checks, 2u);
    QCOMPARE(program_->protocol.calculation().checked, (std::set<std::string>{"z 1хх"}));
    QCOMPARE(program_->protocol.calculation().results, twoport::ResultsPolicy::kCheck);
  }

  // Wrong codes one after another: a few are let by, then the server asks
  // to wait, and the bench says for how long. Last: the server then slows
  // this address down.
  void guessingIsSlowed() {
    QSignalSpy finished(program_->session, &ClassSession::signInFinished);
    QString said;
    for (int i = 0; i < 8 && !said.contains(QStringLiteral("подождать")); ++i) {
      program_->session->SignIn(hidden_->Address(), QStringLiteral("AAAA-AAAA-AAAA-AAA%1").arg(i));
      QTRY_COMPARE_WITH_TIMEOUT(finished.size(), i + 1, 5000);
      said = finished.back().at(0).toString();
      QVERIFY2(!said.isEmpty(), "signed in with a wrong code");
    }
    QVERIFY2(said.startsWith(QStringLiteral("Слишком много неверных кодов с этого компьютера: сервер просит "
                                            "подождать 1 с")),
             qPrintable(said));
  }

 private:
  // Signs in through «Файл → Войти в класс…», as typed in the dialog; the
  // problem the dialog showed (the dialog then cancelled), or empty when
  // it closed signed in.
  QString SignIn(const QString& address, const QString& code, bool expect_problem) {
    QString problem;
    bool typed = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
      auto* dialog = qobject_cast<ClassSignInDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      if (!typed) {
        typed = true;
        dialog->address()->setText(address);
        dialog->code()->setText(code);
        QTest::mouseClick(Child<QAbstractButton>(dialog, "classEnter"), Qt::LeftButton);
      } else if (!dialog->problem().isEmpty()) {
        problem = dialog->problem();
        dialog->reject();
      }
    });
    driver.start(20);
    TriggerNow(program_->classes->sign_in());
    if (expect_problem && problem.isEmpty()) return QStringLiteral("(no problem said)");
    return problem;
  }

  QStringList Labels() const {
    QStringList texts;
    for (const char* name : kLabelNames) texts << Child<QLabel>(&program_->window, name)->text();
    return texts;
  }

  // The first variant of seed 7 (R1 18, L1 0.12, R2 57, C1 75), hidden in
  // one class and shown in the other, and its readings at 100 V with the
  // load closed and Rн at 100, as complex arithmetic in python3 gives
  // them (|I1| 1.5508, |U2| 54.349, |I2| 0.54349, P 133.990).
  inline static const QStringList kShownValues = {"18", "0.12", "57", "75"};
  inline static const QStringList kLabels = {"100", "1.55", "54.35", "0.54", "133.99"};

  QTemporaryDir dir_;
  // «Сдать работу»: the box's text and its reasons, the box closed.
  QString HandInVerdict() {
    QString verdict;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->objectName() != QLatin1String("classVerdict")) return;
      verdict = box->text() + QLatin1Char('\n') + box->informativeText();
      box->accept();
    });
    answer.start(20);
    program_->classes->hand_in()->trigger();
    if (!QTest::qWaitFor([&] { return !verdict.isEmpty(); }, 5000)) return QStringLiteral("no verdict shown");
    return verdict;
  }

  std::unique_ptr<ClassServer> hidden_, shown_, checked_, marked_;
  std::unique_ptr<BenchProgram> program_;
};

TWOPORT_PROGRAM_TEST_MAIN(ClassSessionTest)

#include "class-session-test.moc"
