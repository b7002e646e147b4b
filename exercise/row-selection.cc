/*
 * Decides which protocol rows the derived tables rest on and parses the numbers in them. Element
 * values are read for each row, UseOf compares them with the newest row's and marks the misfits,
 * then SelectRows picks rows for the four tests from those that match. Text that cannot be parsed
 * becomes an unknown value with its reason, so one bad row does not stop the rest. Rows are
 * referred to by index, so a selection holds only for the records it was made from.
 */
#include "exercise/row-selection.h"

#include <cassert>

#include "bench/errors.h"
#include "bench/parse-parameter.h"

namespace twoport {
bool SameElements(const Elements& a, const Elements& b) {
  // Compares parsed numbers, not texts, and exactly: there is no tolerance for close values.
  return a.R1 == b.R1 && a.L1 == b.L1 && a.R2 == b.R2 && a.C1 == b.C1;
}

std::size_t TestIndex(TestKind test) {
  assert(test != TestKind::kUnderLoad);
  // The enumerator's value is the index, so TestKind must keep the order of kFourTests. kUnderLoad
  // would give 4, one past the end of the four-element arrays.
  return static_cast<std::size_t>(test);
}

std::string NotRecordedReason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "опыт %1 не записан"), {TestKindText(test)});
}
std::string NoC0RowReason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "нет строки с C0 для опыта %1"), {TestKindText(test)});
}
std::string OnlyOtherElementsReason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "опыт %1 записан только с другими параметрами элементов"),
                     {TestKindText(test)});
}
std::string NoRowWithoutC0Reason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "нет строки без C0 для опыта %1"), {TestKindText(test)});
}
std::string UnreadableReadingReason(std::string_view label) {
  return Substituted(Translated("twoport::Derivation", "показание «%1» не число"), {label});
}

Known<Readings> ReadingsOf(const ProtocolRecord& record) {
  std::array<double, kReadingCount> v{};
  for (std::size_t i = 0; i < kReadingCount; ++i) {
    try {
      v[i] = static_cast<double>(ParseParameter(record.labels[i], record.separator));
    } catch (const Exception&) {
      // The first unreadable label ends the reading, and the reason quotes it; later labels are
      // not looked at.
      return Known<Readings>::Unknown(UnreadableReadingReason(record.labels[i]));
    }
    // Tested after the conversion to double, so the check covers the value that is kept.
    if (!Finite(v[i])) return Known<Readings>::Unknown(DerivationText(kNotFinite));
  }
  return Known<Readings>::Of(Readings{.U1 = v[Index(Reading::kU1)],
                                      .I1 = v[Index(Reading::kI1)],
                                      .U2 = v[Index(Reading::kU2)],
                                      .I2 = v[Index(Reading::kI2)],
                                      .P = v[Index(Reading::kP)]});
}

Known<Elements> ElementsOf(const ProtocolRecord& record) {
  // Kept as long double, with no narrowing, because SameElements compares these values exactly.
  std::array<long double, kFieldCount> v{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    try {
      v[i] = ParseParameter(record.fields[i], record.separator);
    } catch (const Exception&) {
      return Known<Elements>::Unknown(DerivationText(kElementsUnreadable));
    }
  }
  return Known<Elements>::Of(Elements{
      .R1 = v[Index(Field::kR1)], .L1 = v[Index(Field::kL1)], .R2 = v[Index(Field::kR2)], .C1 = v[Index(Field::kC1)]});
}

RowUse UseOf(const ProtocolRecord& record, const Known<Elements>& own, const Known<Elements>& elements) {
  RowUse use;
  use.test = TestOf(record);
  // Both sides must be known, so two unreadable rows never count as having the same elements.
  use.same_elements = own.known() && elements.known() && SameElements(*own.value, *elements.value);
  // The row's own state picks the reason: if only the newest row is unreadable, a readable one is
  // marked kOtherElements.
  if (!use.same_elements) use.mark = own.known() ? DerivationText(kOtherElements) : DerivationText(kElementsUnreadable);
  // A row of one of the four tests stays unused here, since whether it is taken depends on the
  // other rows; SelectRows settles that later.
  use.used = use.test == TestKind::kUnderLoad && use.same_elements;
  return use;
}

std::vector<Known<Elements>> ElementsOfEach(std::span<const ProtocolRecord> records) {
  std::vector<Known<Elements>> own;
  own.reserve(records.size());
  // Most rows hold the newest row's texts: those are read once.
  const Known<Elements> newest = records.empty() ? Known<Elements>() : ElementsOf(records.back());
  for (const ProtocolRecord& record : records) {
    // The separator is compared too, because the same text can read differently under another one.
    // The newest row always matches itself and takes the value already parsed.
    const bool same_texts = record.separator == records.back().separator && record.fields == records.back().fields;
    own.push_back(same_texts ? newest : ElementsOf(record));
  }
  return own;
}

RowSelection SelectRows(std::span<const ProtocolRecord> records, const Known<Elements>& elements) {
  return SelectRows(records, ElementsOfEach(records), elements);
}

RowSelection SelectRows(std::span<const ProtocolRecord> records, std::span<const Known<Elements>> own,
                        const Known<Elements>& elements) {
  // The two spans are walked by one index, so they must have the same length and order.
  assert(own.size() == records.size());
  RowSelection s;
  s.rows.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    RowUse& use = s.rows[i];
    use = UseOf(records[i], own[i], elements);
    // Set whatever the element values, so a test recorded only with other elements can be told
    // from one never recorded.
    if (use.test != TestKind::kUnderLoad) s.tests[TestIndex(use.test)].any_row = true;
  }
  // The newest rows win: walk from the end.
  for (std::size_t i = records.size(); i-- > 0;) {
    const RowUse& use = s.rows[i];
    // Rows under load were settled by UseOf and compete for no slot.
    if (use.test == TestKind::kUnderLoad || !use.same_elements) continue;
    TestRows& t = s.tests[TestIndex(use.test)];
    std::optional<std::size_t>& slot = records[i].c0 ? t.c0_row : t.row;
    // Only an empty slot is filled, so older rows cannot displace newer ones. With 1хх rows 0 and
    // 1 without C0 and row 2 with it, all of the same elements, c0_row becomes 2 and row becomes
    // 1; row 0 stays unused with an empty mark.
    if (!slot) slot = i;
  }
  // Marks rows as used only once the slots are final. A slot left empty marks nothing.
  for (const TestRows& t : s.tests) {
    if (t.row) s.rows[*t.row].used = true;
    if (t.c0_row) s.rows[*t.c0_row].used = true;
  }
  return s;
}

}  // namespace twoport
