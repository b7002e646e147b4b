// The module libtwoport-class-client.so: ClassTransport on Qt Network. It
// needs nothing of the program but the interface in class-transport.h.
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

#include "ui/app/class-transport.h"

namespace {

// Having an HTTP status is what counts as an answer, so a 401 or a 500 is returned with its body
// although Qt reports an error for it too. A body that is not a JSON object gives an empty object.
ClassReply ReplyOf(QNetworkReply& reply) {
  ClassReply answer;
  const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid()) {
    answer.status = status.toInt();
    answer.body = QJsonDocument::fromJson(reply.readAll()).object();
    return answer;
  }
  // The listed errors are reported as kUnreachable. The rest, a timeout among them, become kLost:
  // the server may have acted on the request although no answer came, and the session repeats a
  // row on that ground.
  switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProtocolUnknownError:
      answer.answer = ClassReply::Answer::kUnreachable;
      break;
    default:
      answer.answer = ClassReply::Answer::kLost;
      break;
  }
  answer.why = reply.errorString();
  return answer;
}

class NetworkTransport final : public ClassTransport {
 public:
  NetworkTransport() { ForgetCookies(); }

  // The manager takes ownership of the new jar. QNetworkCookieJar keeps cookies in memory only, so
  // replacing it drops the server's session cookies.
  void ForgetCookies() override { network_.setCookieJar(new QNetworkCookieJar); }

  void Send(const QUrl& url, const QByteArray& method, const QByteArray& csrf, const std::optional<QJsonObject>& json,
            int timeout_ms, std::function<void(const ClassReply&)> done) override {
    QNetworkRequest request(url);
    request.setTransferTimeout(timeout_ms);
    // A redirect is not followed: its 3xx status comes back like any other answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    if (!csrf.isEmpty()) request.setRawHeader("X-CSRF-Token", csrf);
    QByteArray bytes;
    if (json) {
      request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
      bytes = QJsonDocument(*json).toJson(QJsonDocument::Compact);
    }
    QNetworkReply* reply = network_.sendCustomRequest(request, method, bytes);
    // The manager owns its replies: destroyed with it, a reply calls nothing.
    QObject::connect(reply, &QNetworkReply::finished, &network_, [reply, done = std::move(done)] {
      // The reply is still emitting finished here, so it may not be deleted directly; deleteLater
      // keeps it valid for ReplyOf below.
      reply->deleteLater();
      done(ReplyOf(*reply));
    });
  }

 private:
  QNetworkAccessManager network_;
};

}  // namespace

// C linkage keeps the symbol's name unmangled, so it can be looked up by name in the loaded
// module. The caller owns the object returned.
extern "C" Q_DECL_EXPORT ClassTransport* twoport_make_class_transport() { return new NetworkTransport; }
