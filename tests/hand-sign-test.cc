// The sign of φ set by hand: where the C0 test cannot tell, it gives the
// impedance, marked, and everything that follows is marked too; where the
// C0 test tells, the measurement wins; the protocol file keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bench/memory-bench.h"
#include "exercise/derivation.h"
#include "exercise/protocol-file.h"

namespace twoport {
namespace {

// A student's variant whose 1кз reads 1,63 without and 1,62 with C0 at
// 100 V: the two admittances agree within the rounding.
std::vector<ProtocolRecord> EightRows() {
  std::vector<ProtocolRecord> rows;
  for (const bool reverse : {false, true}) {
    for (const bool short_circuit : {false, true}) {
      for (const bool c0 : {false, true}) {
        BenchState state{.load = short_circuit,
                         .short_circuit = short_circuit,
                         .c0 = c0,
                         .reverse = reverse,
                         .voltage = 100,
                         .fields = {"30", "0.1", "50", "50"},
                         .separator = '.'};
        rows.push_back(RecordOf(RunState(state)));
      }
    }
  }
  return rows;
}

constexpr std::size_t k1kz = 1;

const HandSigns k1kzInductive{std::nullopt, Reactance::kInductive, std::nullopt, std::nullopt};

std::string Cell(const TextTable& table, std::size_t row, std::size_t column) {
  return table.rows.at(row).at(column).text;
}

TEST(HandSign, GivesTheSignTheC0TestCannotTellMarkedWhereverUsed) {
  const std::vector<ProtocolRecord> rows = EightRows();
  const Derivation without = Derive(rows);
  ASSERT_FALSE(without.impedances[k1kz].type.known());
  EXPECT_EQ(without.impedances[k1kz].type.reason, "проводимости с C0 и без C0 совпадают в пределах округления");
  EXPECT_FALSE(without.derived.Zc1.measured.known());

  const Derivation d = Derive(rows, k1kzInductive);
  const InputImpedance& in = d.impedances[k1kz];
  EXPECT_TRUE(in.sign_by_hand);
  EXPECT_EQ(in.c0_reason, "проводимости с C0 и без C0 совпадают в пределах округления");
  const TextTable impedances = InputImpedanceTable(d, '.');
  EXPECT_EQ(Cell(impedances, k1kz, 3), "6.66°");
  EXPECT_EQ(Cell(impedances, k1kz, 5), "7.115 Ом");
  EXPECT_EQ(Cell(impedances, k1kz, 6), "L (задан вручную)");
  EXPECT_EQ(Cell(impedances, 0, 6), "L");  // measured: no mark
  EXPECT_EQ(Cell(ImpedanceCheckTable(d, '.'), 0, 0), "Z1хх/Z2хх = Z1кз/Z2кз (знак φ 1кз задан вручную)");
  // Zc1 from it agrees with the elements' 72.61∠14.04° Ом within 0.5 %.
  const TextTable derived = DerivedParameterTable(d, '.');
  EXPECT_EQ(Cell(derived, 10, 0), "Zc1 = √(Z1хх·Z1кз) (знак φ 1кз задан вручную)");
  EXPECT_EQ(Cell(derived, 10, 1), "72.72∠13.8° Ом = 70.62 + j17.35 Ом");
  EXPECT_EQ(Cell(derived, 10, 3), "0.4558 %");
  // A, B, C, D and Zc2 do not use 1кз.
  EXPECT_EQ(Cell(derived, 11, 0), "Zc2 = √(Z2хх·Z2кз)");
  EXPECT_EQ(Cell(CoefficientTable(d, '.'), 0, 0), "A");
}

TEST(HandSign, TheC0TestWins) {
  const HandSigns against{Reactance::kCapacitive, std::nullopt, Reactance::kInductive, std::nullopt};
  const Derivation d = Derive(EightRows(), against);
  EXPECT_FALSE(d.impedances[0].sign_by_hand);
  EXPECT_EQ(Cell(InputImpedanceTable(d, '.'), 0, 6), "L");
  EXPECT_EQ(Cell(InputImpedanceTable(d, '.'), 2, 6), "C");
}

// Without 2кз's C0 row its sign is unknown; taken by hand as the C0 row
// would have told, every coefficient is the measured one, marked.
TEST(HandSign, MarksTheCoefficientsAndTheEquivalents) {
  std::vector<ProtocolRecord> rows = EightRows();
  const Derivation measured = Derive(rows);
  rows.pop_back();  // 2кз with C0
  const HandSigns by_hand{std::nullopt, std::nullopt, std::nullopt, Reactance::kCapacitive};
  const Derivation d = Derive(rows, by_hand);
  EXPECT_TRUE(d.impedances[3].sign_by_hand);
  const TextTable coefficients = CoefficientTable(d, '.');
  EXPECT_EQ(Cell(coefficients, 0, 0), "A (знак φ 2кз задан вручную)");
  EXPECT_EQ(Cell(coefficients, 0, 1), "1.734∠21.24°");
  EXPECT_EQ(Cell(coefficients, 0, 1), Cell(CoefficientTable(measured, '.'), 0, 1));
  EXPECT_EQ(Cell(DerivedParameterTable(d, '.'), 0, 0), "Т-схема: R1 (знак φ 2кз задан вручную)");
  EXPECT_EQ(Cell(DerivedParameterTable(d, '.'), 11, 0), "Zc2 = √(Z2хх·Z2кз) (знак φ 2кз задан вручную)");
}

TEST(HandSign, TheProtocolFileKeepsItAndOlderFilesStillRead) {
  const std::vector<ProtocolRecord> rows = EightRows();
  const std::string text = WriteProtocol({.student = "Иванов"}, rows, k1kzInductive);
  EXPECT_EQ(text.substr(0, text.find("n,connection")), "student,Иванов\r\nsign-1кз,inductive\r\n");
  const ProtocolDocument read = ReadProtocolDocument(text);
  EXPECT_EQ(read.signs, k1kzInductive);
  EXPECT_EQ(read.records, rows);
  EXPECT_EQ(read.header.student, "Иванов");
  // As a spreadsheet saves it back: quoted, padded, LF.
  const ProtocolDocument padded = ReadProtocolDocument("\"sign-2хх\",\"capacitive\",,\n" + WriteProtocol(rows));
  EXPECT_EQ(padded.signs, (HandSigns{std::nullopt, std::nullopt, Reactance::kCapacitive, std::nullopt}));
  EXPECT_EQ(ReadProtocolDocument(WriteProtocol(rows)).signs, HandSigns{});
  // Saved with ';' between the cells, the sign line among the header's.
  std::string semicolons = WriteProtocol(rows);
  std::replace(semicolons.begin(), semicolons.end(), ',', ';');
  const ProtocolDocument spreadsheet =
      ReadProtocolDocument("student;Иванов\r\n\"sign-1кз\";inductive;;\r\ngroup;ЭТ-21\r\n" + semicolons);
  EXPECT_EQ(spreadsheet.signs, k1kzInductive);
  EXPECT_EQ(spreadsheet.header.student, "Иванов");
  EXPECT_EQ(spreadsheet.header.group, "ЭТ-21");
  EXPECT_EQ(spreadsheet.records, rows);
  try {
    ReadProtocolDocument("sign-1хх,sideways\r\n" + WriteProtocol(rows));
    FAIL() << "read a sign that is none";
  } catch (const ProtocolFileError& error) {
    EXPECT_STREQ(error.what(),
                 "строка 1: столбец 2 (sign-1хх): ожидалось inductive или capacitive, найдено «sideways»");
  }
}

}  // namespace
}  // namespace twoport
