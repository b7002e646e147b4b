// Rows of mixed separators turned to one, and a mixed file still read.
#include "exercise/one-separator.h"

#include <gtest/gtest.h>

#include "exercise/derivation.h"
#include "exercise/protocol-file.h"

namespace twoport {
namespace {

ProtocolRecord Row(char separator, std::array<std::string, kFieldCount> fields,
                   std::array<std::string, kReadingCount> labels) {
  ProtocolRecord record;
  record.separator = separator;
  record.fields = std::move(fields);
  record.labels = std::move(labels);
  return record;
}

TEST(OneSeparator, NumberTexts) {
  const struct {
    const char* text;
    char from, to;
    std::optional<std::string> turned;
  } cases[] = {
      {"-0,25", ',', '.', "-0.25"},   {"1.5", '.', ',', "1,5"},        {"26", ',', '.', "26"},
      {"1,5E-3", ',', '.', "1.5E-3"}, {"1.5", ',', '.', std::nullopt}, {"abc", '.', ',', std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberTextWithSeparator(c.text, c.from, c.to), c.turned);
  }
}

TEST(OneSeparator, RowsOfAMixedFileShowInOneAndDeriveTheSame) {
  const std::vector<ProtocolRecord> mixed = {
      Row(',', {"26", "0,2", "44", "90"}, {"100", "1,06", "46,77", "0", "79,15"}),
      Row('.', {"26", "0.2", "44", "90"}, {"100", "1.67", "0", "1.3", "120.9"}),
  };
  // A file written before, with both separators, reads as it is.
  ASSERT_EQ(ReadProtocol(WriteProtocol(mixed)), mixed);
  const std::vector<ProtocolRecord> points = WithSeparator(mixed, '.');
  EXPECT_EQ(points[0].separator, '.');
  EXPECT_EQ(points[0].fields[1], "0.2");
  EXPECT_EQ(points[0].labels, (std::array<std::string, kReadingCount>{"100", "1.06", "46.77", "0", "79.15"}));
  EXPECT_EQ(points[1], mixed[1]);
  const std::vector<ProtocolRecord> commas = WithSeparator(mixed, ',');
  EXPECT_EQ(commas[1].labels, (std::array<std::string, kReadingCount>{"100", "1,67", "0", "1,3", "120,9"}));
  EXPECT_EQ(commas[0], mixed[0]);
  // The same numbers: the tables do not change.
  const auto turned = InputImpedanceTable(Derive(points), '.'), before = InputImpedanceTable(Derive(mixed), '.');
  ASSERT_EQ(turned.rows.size(), before.rows.size());
  for (std::size_t r = 0; r < turned.rows.size(); ++r) {
    for (std::size_t c = 0; c < turned.rows[r].size(); ++c) EXPECT_EQ(turned.rows[r][c].text, before.rows[r][c].text);
  }
  // The file holds one separator throughout.
  const std::string file = WriteProtocol(commas);
  EXPECT_EQ(file.find("\".\""), std::string::npos);
  EXPECT_NE(file.find("\"1,67\""), std::string::npos);
}

TEST(OneSeparator, ARowWithATextThatDoesNotReadStaysAsItWas) {
  // "0.2" typed under ',' is not a number there; turned, it would be one.
  const ProtocolRecord odd = Row(',', {"26", "0.2", "44", "90"}, {"100", "1,06", "46,77", "0", "79,15"});
  EXPECT_EQ(WithSeparator(odd, '.'), odd);
}

}  // namespace
}  // namespace twoport
