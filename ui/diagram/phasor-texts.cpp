/*
 * Formats the phasors and the state held in a Content into the strings that users read and hear.
 * Values pass through Number, so the table rows and the description round alike and share one
 * separator and minus sign. Description takes its first line from StatusText and its phasor lines
 * from Rows, so a change in either reaches it too. Nothing is kept between calls: translations and
 * the installed language are looked up each time, and a string made earlier stays in its old
 * language until it is asked for again.
 */
#include "ui/diagram/phasor-texts.h"

#include <cmath>

#include <QCoreApplication>
#include <QStringList>

#include "bench/format-general.h"
#include "ui/common/translations.h"

namespace phasor_diagram {
namespace {

using twoport::Connection;
using twoport::Phasor;

// Every text of the diagram is the window's for the translators.
constexpr char kContext[] = "phasor_diagram::Window";
// QT_TRANSLATE_NOOP only marks a string for extraction; the lookup happens here, at the call. The
// context in each macro must equal kContext letter for letter, or the translation is not found and
// the Russian source text is shown.
QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Rows writes this for a zero phasor and Description compares with it to leave the angle out, so
// both must take it from here.
const char kNoAngle[] = "—";

const char kWaiting[] = QT_TRANSLATE_NOOP("phasor_diagram::Window",
                                          "Диаграмма появится после пересчёта: включите источник кнопкой ON на стенде");
const char kFailedFirst[] =
    QT_TRANSLATE_NOOP("phasor_diagram::Window",
                      "Последний пересчёт завершился ошибкой, диаграммы ещё нет: исправьте параметры на стенде");
const char kStale[] =
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "Диаграмма не текущая: последний пересчёт завершился ошибкой");
const char kSourceOff[] = QT_TRANSLATE_NOOP("phasor_diagram::Window", "Источник выключен");
const char kZeroVoltage[] =
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "Напряжение ЛАТР равно нулю: все напряжения и токи равны нулю");

}  // namespace

// The replacement covers each hyphen in the text, not just a leading one, so the sign of a
// negative exponent would change as well.
QString Number(long double value, char separator) {
  QString text = QString::fromStdString(twoport::FormatGeneral(value, kDigits, separator));
  // English writes a real minus sign, as the protocol's tables do.
  if (InstalledLanguage() == UiLanguage::kEnglish) text.replace(QLatin1Char('-'), QChar(0x2212));
  return text;
}

//: the unit of voltage, after a number
QString Volt() { return QCoreApplication::translate("phasor_diagram::Window", "В"); }
//: the unit of current, after a number
QString Ampere() { return QCoreApplication::translate("phasor_diagram::Window", "А"); }

QString WindowTitle() { return QCoreApplication::translate("phasor_diagram::Window", "Векторная диаграмма"); }

QString StaleText() { return Tr(kStale); }
QString SourceOffText() { return Tr(kSourceOff); }
QString ZeroVoltageText() { return Tr(kZeroVoltage); }

// Any connection but kDirect reads as the reverse one, and any form but kFromOrigin as the
// topographic one: a new enumerator needs its own branch here.
QString ConnectionText(const Content& content) {
  const QString connection =
      content.connection == Connection::kDirect
          ? QCoreApplication::translate("phasor_diagram::Window", "Прямое включение")
          : QCoreApplication::translate("phasor_diagram::Window", "Обратное включение, питание со стороны C1");
  const QString form =
      content.form == Form::kFromOrigin
          ? QCoreApplication::translate("phasor_diagram::Window", "векторы из начала координат")
          : QCoreApplication::translate("phasor_diagram::Window", "топографическая диаграмма напряжений");
  return connection + QStringLiteral(", ") + form;
}

std::array<Row, kPhasorCount> Rows(const twoport::Phasors& phasors, char separator) {
  std::array<Row, kPhasorCount> rows;
  const QString volt = Volt(), ampere = Ampere();
  for (std::size_t k = 0; k < kPhasorCount; ++k) {
    const Quantity& q = kQuantities[k];
    // The pointer to member comes from the same table entry as the name and the unit, so a value
    // cannot land under another phasor's name.
    const Phasor z = phasors.*q.member;
    Row& row = rows[k];
    row.name = Utf8(q.name);
    row.voltage = q.voltage;
    row.modulus = Number(std::abs(z), separator) + QLatin1Char(' ') + (q.voltage ? volt : ampere);
    // 3 + j4 V gives the modulus "5 В" and the angle "53,13". std::arg of zero is 0, which would
    // read as a real angle, so an exact zero gets the dash instead; a tiny value that is not zero
    // keeps its angle.
    row.angle = z == Phasor() ? Utf8(kNoAngle) : Number(Degrees(std::arg(z)), separator);
    row.re = Number(z.real(), separator);
    row.im = Number(z.imag(), separator);
  }
  return rows;
}

QString StatusText(const Content& content) {
  using Kind = Content::Kind;
  switch (content.kind) {
    case Kind::kNothingYet:
      return Tr(content.stale ? kFailedFirst : kWaiting);
    case Kind::kSourceOff:
      // The two sentences are joined into one, hence the lower case after the semicolon; toLower
      // folds the whole second sentence, not its first letter alone.
      return content.stale ? Tr(kSourceOff) + QStringLiteral("; ") + Tr(kStale).toLower() : Tr(kSourceOff);
    case Kind::kPhasors:
      return content.stale ? Tr(kStale) : ConnectionText(content);
  }
  return {};
}

QString Description(const Content& content) {
  QStringList lines;
  lines << StatusText(content) + QLatin1Char('.');
  if (content.kind == Content::Kind::kNothingYet) return lines.join(QLatin1Char('\n'));
  // When stale, StatusText tells of the failure instead of the connection and the form, so they
  // get a line of their own here.
  if (content.stale) lines << ConnectionText(content) + QLatin1Char('.');
  if (content.kind == Content::Kind::kSourceOff || AllZero(content.phasors)) {
    lines << QCoreApplication::translate("phasor_diagram::Window", "Все напряжения и токи равны нулю.");
  }
  if (const auto phi = Phi1Degrees(content.phasors)) {
    // The sign is tested before rounding, so "in phase" needs exactly 0. With *phi = 30 the line
    // reads "φ1 = 30°: ток I1 отстаёт от напряжения U1."
    const QString relation =
        *phi > 0 ? QCoreApplication::translate("phasor_diagram::Window", "ток I1 отстаёт от напряжения U1")
        : *phi < 0 ? QCoreApplication::translate("phasor_diagram::Window", "ток I1 опережает напряжение U1")
                   : QCoreApplication::translate("phasor_diagram::Window", "ток I1 в фазе с напряжением U1");
    lines << Utf8("φ1 = ") + Number(*phi, content.separator) + Utf8("°: ") + relation + QLatin1Char('.');
  }
  const QString angle = QCoreApplication::translate("phasor_diagram::Window", ", угол %1°");
  for (const Row& row : Rows(content.phasors, content.separator)) {
    QString line = row.name + QStringLiteral(": ") + row.modulus;
    // A zero phasor goes straight from its modulus to Re: "IC0: 0 А, Re 0, Im 0".
    if (row.angle != Utf8(kNoAngle)) line += angle.arg(row.angle);
    line += QStringLiteral(", Re ") + row.re + QStringLiteral(", Im ") + row.im;
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace phasor_diagram
