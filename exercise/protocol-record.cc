/*
 * Turns a finished recalculation into a protocol row, names the row for tables, and turns the row
 * back into a bench state. RecordRefusalOf comes first: RecordOf expects a recalculation that got
 * past it, and RecordRefusalText words the answer when it did not. The test is worked out from the
 * switches by TestOf on each request, and TestName builds on that answer, so no stored copy can
 * disagree with the row.
 */
#include "exercise/protocol-record.h"

#include <cassert>

#include "bench/translation.h"
#include "exercise/protocol-file.h"

namespace twoport {

TestKind TestOf(const ProtocolRecord& record) {
  const bool direct = record.connection == Connection::kDirect;
  // An open load circuit overrides the short-circuit wire, as on the bench.
  if (!record.load) return direct ? TestKind::k1xx : TestKind::k2xx;
  // Reached only with the load closed, so the short-circuit switch decides here. Direct with load
  // and short circuit closed gives k1kz; with the short circuit open the connection no longer
  // matters.
  if (record.short_circuit) return direct ? TestKind::k1kz : TestKind::k2kz;
  return TestKind::kUnderLoad;
}

std::string_view TestKindName(TestKind test) {
  switch (test) {
    case TestKind::k1xx:
      return TWOPORT_TRANSLATABLE("twoport::TestKind", "1хх");
    case TestKind::k1kz:
      return TWOPORT_TRANSLATABLE("twoport::TestKind", "1кз");
    case TestKind::k2xx:
      return TWOPORT_TRANSLATABLE("twoport::TestKind", "2хх");
    case TestKind::k2kz:
      return TWOPORT_TRANSLATABLE("twoport::TestKind", "2кз");
    case TestKind::kUnderLoad:
      // Leaves the switch for the shared return below, so a value outside the enumerators still
      // yields a name.
      break;
  }
  return TWOPORT_TRANSLATABLE("twoport::TestKind", "под нагрузкой");
}

std::string TestKindText(TestKind test) {
  // The names are literals, so their data ends with a null.
  return Translated("twoport::TestKind", TestKindName(test).data());
}

std::string TestName(const ProtocolRecord& record) {
  const TestKind test = TestOf(record);
  if (test != TestKind::kUnderLoad) return TestKindText(test);
  // The template is translated before the number goes in: the text with %1 is the lookup key, and
  // a text already holding 100 would not match it.
  return Substituted(Translated("twoport::TestKind", "Rн = %1 Ом"), {std::to_string(record.rheostat)});
}

std::string ConnectionName(Connection connection) {
  return connection == Connection::kDirect ? Translated("twoport::TestKind", "прямое")
                                           : Translated("twoport::TestKind", "обратное");
}

std::string LoadResistanceText(const ProtocolRecord& record) {
  // Asked before the short circuit, in the same order as TestOf. A row with the load open and
  // short_circuit set reads "∞", in step with its no-load test.
  if (!record.load) return "∞";
  if (record.short_circuit) return "0";
  return std::to_string(record.rheostat);
}

std::optional<RecordRefusal> RecordRefusalOf(const Recalculation* last, std::size_t rows) {
  // The null test must stay first, since each later check but the row count reads through the
  // pointer. Success comes before the inputs and phasors, so a failed run is reported as failed
  // whatever it left in them.
  if (last == nullptr) return RecordRefusal::kNothingYet;
  if (!last->succeeded()) return RecordRefusal::kFailed;
  if (!last->inputs.power_on) return RecordRefusal::kSourceOff;
  if (last->phasors.U1 == Phasor()) return RecordRefusal::kZeroVoltage;
  // The limit itself is refused: a protocol one row short of kMaxProtocolRows takes one more, a
  // full one takes none.
  if (rows >= kMaxProtocolRows) return RecordRefusal::kFull;
  return std::nullopt;
}

ProtocolRecord RecordOf(const Recalculation& recalculation) {
  // Checked only in builds with assertions on; elsewhere the caller's own check is the sole guard.
  assert(recalculation.succeeded());
  const RecalculationInputs& in = recalculation.inputs;
  ProtocolRecord record;
  record.connection = in.connection;
  record.c0 = in.c0;
  record.load = in.load;
  record.short_circuit = in.short_circuit;
  record.voltage = in.voltage.value_or(0);
  // Unlike the voltage, this has no fallback: the position must be present even when the rheostat
  // played no part in the circuit.
  record.rheostat = *in.rheostat_position;
  record.power_on = in.power_on;
  record.separator = in.separator;
  // The typed texts are kept, not numbers, so they must travel with the separator stored above to
  // be read the same way later.
  record.fields = in.texts;
  record.labels = recalculation.labels;
  return record;
}

std::string RecordRefusalText(RecordRefusal refusal, std::string_view error_box_text) {
  switch (refusal) {
    case RecordRefusal::kNothingYet:
      return Translated("ProtocolBook",
                        "Показаний ещё нет: соберите схему опыта, включите источник кнопкой ON, "
                        "затем запишите показания");
    case RecordRefusal::kFailed:
      return Substituted(Translated("ProtocolBook",
                                    "Последний пересчёт остановлен ошибкой «%1»: показания не записаны. "
                                    "Исправьте параметры и пересчитайте, затем запишите показания"),
                         {error_box_text});
    case RecordRefusal::kSourceOff:
      return Translated("ProtocolBook", "Источник выключен: показания не записаны. Включите источник кнопкой ON");
    case RecordRefusal::kZeroVoltage:
      return Translated("ProtocolBook",
                        "Напряжение источника равно нулю: показания не записаны. "
                        "Поднимите напряжение движком U1");
    case RecordRefusal::kFull:
      // The full protocol is worded after the switch, which also gives the function a return on
      // every path. The error text is used by kFailed alone.
      break;
  }
  return Substituted(Translated("ProtocolBook", "В протоколе уже %1 строк: больше в один файл не входит"),
                     {std::to_string(kMaxProtocolRows)});
}

// Labels and note are left behind: the labels are results that a new run produces, and the note is
// no part of the bench.
BenchState StateOf(const ProtocolRecord& record) {
  BenchState state{
      .power_on = record.power_on,
      .load = record.load,
      .short_circuit = record.short_circuit,
      .c0 = record.c0,
      .reverse = record.connection == Connection::kReverse,
      .voltage = record.voltage,
      .rheostat = record.rheostat,
      .separator = record.separator,
  };
  // Copied one by one because the state is indexed by Field and the record by position. This
  // relies on the Field values running from 0 to kFieldCount - 1.
  for (std::size_t i = 0; i < kFieldCount; ++i) state.fields[static_cast<Field>(i)] = record.fields[i];
  return state;
}

}  // namespace twoport
