// The class session's requests on the network, kept out of the program's
// start: Qt Network and the libraries it pulls in (Kerberos, libproxy…)
// live in a module of their own, libtwoport-class-client.so, which is
// opened the first time a student signs in. Most starts never sign in and
// so never load it.
//
//   QString why;
//   std::unique_ptr<ClassTransport> transport = LoadClassTransport(why);
//     -> the module from the program's folder, else from the folder the
//        package installs it to; nothing and `why` ("… : cannot open shared
//        object file …") when neither has it
//   transport->Send(url, "POST", csrf, QJsonObject{{"code", code}}, 5000, done)
//     -> done(ClassReply{kReply, 200, {"ok": true}, ""}) once, on this thread;
//        a server that refuses the connection: done({kUnreachable, 0, {}, "Connection refused"})
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// How one request ended.
struct ClassReply {
  enum class Answer {
    kReply,        // the server answered `status` (the body read as a JSON object)
    kUnreachable,  // refused before anything was sent: it never reached a server
    kLost,         // sent, perhaps received, never answered in time
  };
  Answer answer = Answer::kReply;
  int status = 0;
  QJsonObject body;
  QString why;  // of an unreachable or lost answer, in Qt's words
};

// One session's connection to its server. Its cookie lives in memory, in
// the transport, and a reply still on its way when the transport is
// destroyed is dropped without calling its `done`.
class ClassTransport {
 public:
  virtual ~ClassTransport() = default;

  // Forgets every cookie: the session's goes with it.
  virtual void ForgetCookies() = 0;
  // Sends `method` to `url` with Accept: application/json, the CSRF token
  // when not empty, `json` as the body when given, never following a
  // redirect (the cookie goes to its own server only); an answer that takes
  // longer than `timeout_ms` is lost. `done` is called once, later.
  virtual void Send(const QUrl& url, const QByteArray& method, const QByteArray& csrf,
                    const std::optional<QJsonObject>& json, int timeout_ms,
                    std::function<void(const ClassReply&)> done) = 0;
};

// Opens the module on the first call (it stays loaded) and makes a
// transport; nothing, with the loader's reason in `why`, when it cannot.
std::unique_ptr<ClassTransport> LoadClassTransport(QString& why);

// The one function the module exports: a new transport, owned by the caller.
extern "C" {
using MakeClassTransport = ClassTransport* (*)();
}
inline constexpr char kMakeClassTransport[] = "twoport_make_class_transport";
