// The rows a table uses, and the readings and element values read from them.
//
// Everything is read from the label texts of the rows with
// ParseParameter(label, record.separator): the protocol's own data, what the
// student wrote down.
//
// The newest record (the last) fixes the element values; a row whose fields
// give other values (each read with its own separator) is kept, marked
// "другие параметры элементов", and not used. For each of the four tests the
// newest row without C0 and the newest row with C0 among the rest are used.
//   SelectRows(1хх, 1хх with C0, 1хх with R1 "30") -> 1хх: row 2 without C0,
//       no row with C0; rows 0 and 1 marked "другие параметры элементов"
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/recalculation.h"
#include "bench/translation.h"
#include "exercise/derived-value.h"
#include "exercise/protocol-record.h"

namespace twoport {

// The four tests in table order.
inline constexpr std::array<TestKind, 4> kFourTests{TestKind::k1xx, TestKind::k1kz, TestKind::k2xx, TestKind::k2kz};
// 0..3 in kFourTests order. Precondition: not kUnderLoad.
std::size_t TestIndex(TestKind test);

// Reasons, verbatim, as the command line gives them. The ones naming a test
// take its name ("1хх" … "2кз"; TestKindText).
//   NotRecordedReason(TestKind::k1xx) -> "опыт 1хх не записан"
//   NoC0RowReason(TestKind::k2kz)     -> "нет строки с C0 для опыта 2кз"
//   OnlyOtherElementsReason(TestKind::k1kz)
//     -> "опыт 1кз записан только с другими параметрами элементов"
//   NoRowWithoutC0Reason(TestKind::k2xx) -> "нет строки без C0 для опыта 2хх"
std::string NotRecordedReason(TestKind test);
std::string NoC0RowReason(TestKind test);
std::string OnlyOtherElementsReason(TestKind test);
std::string NoRowWithoutC0Reason(TestKind test);
inline constexpr char kOtherElements[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "другие параметры элементов");
inline constexpr char kElementsUnreadable[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "параметры элементов не читаются");
inline constexpr char kNoRecords[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "нет записей");
// "показание «1,2,3» не число": a label text ParseParameter rejects.
std::string UnreadableReadingReason(std::string_view label);

// The five readings of a row as numbers.
struct Readings {
  double U1 = 0, I1 = 0, U2 = 0, I2 = 0, P = 0;
};
// Unknown with UnreadableReadingReason or kNotFinite.
Known<Readings> ReadingsOf(const ProtocolRecord& record);
// Unknown with kElementsUnreadable.
Known<Elements> ElementsOf(const ProtocolRecord& record);

// How the derivation used one record (table 1), in the records' order.
struct RowUse {
  TestKind test = TestKind::k1xx;
  bool same_elements = false;  // the newest record's element values
  bool used = false;           // taken by a test (as the row with or without C0) or a load check
  std::string mark;            // "" or kOtherElements (or kElementsUnreadable)
};

// The rows one test takes: indices into the records.
struct TestRows {
  std::optional<std::size_t> row, c0_row;
  bool any_row = false;  // with any element values
};

struct RowSelection {
  std::vector<RowUse> rows;         // one per record
  std::array<TestRows, 4> tests{};  // in kFourTests order
};

// elements: the newest record's (ElementsOf(records.back())).
RowSelection SelectRows(std::span<const ProtocolRecord> records, const Known<Elements>& elements);
// The same from each record's element values already parsed: own[i] is
// ElementsOf(records[i]).
RowSelection SelectRows(std::span<const ProtocolRecord> records, std::span<const Known<Elements>> own,
                        const Known<Elements>& elements);

// ElementsOf each record, in order; a row of the newest row's texts is not
// read again.
std::vector<Known<Elements>> ElementsOfEach(std::span<const ProtocolRecord> records);

// Whether two sets of element values are the same, value for value.
bool SameElements(const Elements& a, const Elements& b);

// How a record is used among records of the newest element values
// `elements`, before any test has taken it: its test, whether its values
// are those, its mark; used only for a row under load of those values.
RowUse UseOf(const ProtocolRecord& record, const Known<Elements>& own, const Known<Elements>& elements);

}  // namespace twoport
