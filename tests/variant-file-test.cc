/*
 * Pins down the text form of a StudentVariant from both ends. A sample value and its exact text,
 * shared by the tests, show that WriteVariant gives that text and ReadVariant turns it back into
 * an equal value. Text edited by hand has to read as well, while malformed text has to end in a
 * VariantFileError with a fixed message and line, and ReadVariantFile is held to the same for
 * paths on disk. Values are kept with a decimal point, and FieldTextsOf and VariantValue convert
 * to and from the user's separator. Last, the writer itself has to throw on values that would not
 * survive the trip.
 */
#include "exercise/variant-file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace twoport {
namespace {

// The values stand in the order R1, L1, R, C1, as in the text below. The two constants describe
// one variant and have to be changed together.
const StudentVariant kIvanov{.student = "Иванов Иван",
                             .group = "ЭТ-21",
                             .number = 7,
                             .seed = 2024,
                             .values = {"54", "0.3", "86", "200"},
                             .hidden = false};

// Compared byte for byte, so the key order, the comment line, the blanks around "=" and the LF
// line ends are all part of the expected form.
const std::string kIvanovText =
    "twoport-variant 1\n"
    "# Вариант стенда «Исследование четырехполюсника»\n"
    "student = Иванов Иван\n"
    "group = ЭТ-21\n"
    "variant = 7\n"
    "seed = 2024\n"
    "R1 = 54\n"
    "L1 = 0.3\n"
    "R = 86\n"
    "C1 = 200\n"
    "values = shown\n";

TEST(VariantFileTest, WritesTheOneFormAndReadsItBack) {
  EXPECT_EQ(WriteVariant(kIvanov), kIvanovText);
  StudentVariant hidden = kIvanov;
  hidden.hidden = true;
  // Collects the edges in one variant: the largest number accepted, no group, no seed, and values
  // spelled with a sign, without a leading zero and with an exponent. Reading back an equal
  // variant means that these spellings are not rewritten.
  StudentVariant by_hand{.student = "Петрова",
                         .group = "",
                         .number = 2147483647,
                         .seed = std::nullopt,
                         .values = {"-26", ".5", "1E2", "90.25"},
                         .hidden = false};
  StudentVariant largest_seed = kIvanov;
  // This is 2^64 - 1, the top of an unsigned 64-bit number. One more is refused as "a seed too
  // large" below.
  largest_seed.seed = 18446744073709551615u;
  const struct {
    const char* name;
    StudentVariant variant;
  } cases[] = {{"shown", kIvanov},
               {"hidden", hidden},
               {"made by hand, no group, no seed", by_hand},
               {"the largest seed", largest_seed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = WriteVariant(c.variant);
    EXPECT_EQ(ReadVariant(text, "a.twoport-variant"), c.variant);
  }
  // What is not set leaves no key at all, rather than a key with an empty value.
  EXPECT_EQ(WriteVariant(by_hand).find("group"), std::string::npos);
  EXPECT_EQ(WriteVariant(by_hand).find("seed"), std::string::npos);
}

// A person's edits: other order, blanks, comments, CRLF, a BOM; what is left
// out takes its default.
TEST(VariantFileTest, ReadsWhatAPersonWrites) {
  // The trailing blanks of "86   " and the run of blanks before the student's name are dropped,
  // while the blank inside the name stays.
  const std::string text =
      "\xEF\xBB\xBFtwoport-variant 1\r\n"
      "\r\n"
      "  # the values first\r\n"
      "C1=200\r\n"
      "\tR = 86   \r\n"
      "L1 =0.3\r\n"
      "R1= 54\r\n"
      "variant = 7\r\n"
      "student =   Иванов Иван\r\n";
  const StudentVariant read = ReadVariant(text, "a");
  EXPECT_EQ(read, (StudentVariant{.student = "Иванов Иван",
                                  .group = "",
                                  .number = 7,
                                  .seed = std::nullopt,
                                  .values = {"54", "0.3", "86", "200"},
                                  .hidden = false}));
}

TEST(VariantFileTest, FieldTextsTakeTheUsersSeparator) {
  using Texts = std::array<std::string, kFieldCount>;
  // Only the decimal mark changes, so "0.3" becomes "0,3" and whole numbers stay as they are.
  // VariantValue goes the other way, from the user's text to the file's point.
  EXPECT_EQ(FieldTextsOf(kIvanov, ','), (Texts{"54", "0,3", "86", "200"}));
  EXPECT_EQ(FieldTextsOf(kIvanov, '.'), (Texts{"54", "0.3", "86", "200"}));
  EXPECT_EQ(VariantValue("0,05", ','), "0.05");
  EXPECT_EQ(VariantValue("0.05", '.'), "0.05");
}

TEST(VariantFileTest, BadFilesAreToldByFileAndLine) {
  const std::string head = "twoport-variant 1\nstudent = А\nvariant = 1\n";
  const std::string values = "R1 = 26\nL1 = 0.2\nR = 44\nC1 = 90\n";
  const struct {
    const char* name;
    std::string text;
    // Zero means that the error belongs to the file as a whole, as with a missing key or a file
    // over the size limit, and the message then names no line.
    std::size_t line;
    std::string message;
  } cases[] = {
      {"empty", "", 1,
       "v.twoport-variant: строка 1: это не файл варианта: ожидалась первая строка «twoport-variant 1», найдено «»"},
      {"a protocol", "n,connection,c0\r\n", 1,
       "v.twoport-variant: строка 1: это не файл варианта: ожидалась первая строка «twoport-variant 1», найдено "
       "«n,connection,c0»"},
      {"a newer version", "twoport-variant 2\n" + values, 1,
       "v.twoport-variant: строка 1: файл варианта версии 2, а программа читает версии до 1; нужна более новая "
       "программа"},
      {"version 0", "twoport-variant 0\n", 1,
       "v.twoport-variant: строка 1: это не файл варианта: ожидалась первая строка «twoport-variant 1», найдено "
       "«twoport-variant 0»"},
      {"a decimal comma", head + "R1 = 26\nL1 = 0,2\n", 5,
       "v.twoport-variant: строка 5: ожидалось значение L1 по правилам стенда с точкой, найдено «0,2» "
       "(в файле варианта десятичный разделитель — точка)"},
      {"a value the bench cannot parse", head + "R1 = 2x6\n", 4,
       "v.twoport-variant: строка 4: ожидалось значение R1 по правилам стенда с точкой, найдено «2x6»"},
      {"an empty value", head + "C1 =\n", 4,
       "v.twoport-variant: строка 4: ожидалось значение C1 по правилам стенда с точкой, найдено «»"},
      {"a line without =", head + "R1 26\n", 4,
       "v.twoport-variant: строка 4: ожидалась строка «ключ = значение», найдено «R1 26»"},
      {"an unknown key", head + "r1 = 26\n", 4,
       "v.twoport-variant: строка 4: ожидался ключ student, group, variant, seed, R1, L1, R, C1, values, "
       "results или tolerance, найдено «r1»"},
      {"a key twice", head + values + "R = 45\n", 8, "v.twoport-variant: строка 8: ключ R уже задан в строке 6"},
      {"a key missing", head + "R1 = 26\nL1 = 0.2\nR = 44\n", 0, "v.twoport-variant: в файле варианта нет ключа C1"},
      {"variant 0", "twoport-variant 1\nvariant = 0\n", 2,
       "v.twoport-variant: строка 2: ожидался номер варианта, целое число от 1 до 2147483647, найдено «0»"},
      {"variant 07", "twoport-variant 1\nvariant = 07\n", 2,
       "v.twoport-variant: строка 2: ожидался номер варианта, целое число от 1 до 2147483647, найдено «07»"},
      {"a seed too large", "twoport-variant 1\nseed = 18446744073709551616\n", 2,
       "v.twoport-variant: строка 2: ожидалось зерно, целое число от 0 до 18446744073709551615, найдено "
       "«18446744073709551616»"},
      {"values yes", head + "values = yes\n", 4,
       "v.twoport-variant: строка 4: ожидалось shown или hidden, найдено «yes»"},
      {"an empty student", "twoport-variant 1\nstudent =\n", 2,
       "v.twoport-variant: строка 2: ожидалось имя студента, найдено пустое значение"},
      {"a control character", "twoport-variant 1\nstudent = А\x1b[2J\n", 2,
       "v.twoport-variant: строка 2: ожидалось значение student без управляющих символов, найдено «А\\x1B[2J»"},
      {"not UTF-8", head + "group = \xC0\xAF\n", 4,
       "v.twoport-variant: строка 4: ожидался текст в UTF-8, найдена неверная последовательность байтов"},
      {"too large", "twoport-variant 1\n" + std::string(kMaxVariantFileBytes, '#'), 0,
       "v.twoport-variant: файл больше 64 КиБ, это не файл варианта"},
  };
  // In the last row the 18 bytes of the first line push the text just over kMaxVariantFileBytes.
  // The rest is one long comment, so size is the only thing left to refuse.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadVariant(c.text, "v.twoport-variant");
      // Without this a text that is read with no error would pass the test unnoticed.
      ADD_FAILURE() << "read without an error";
    } catch (const VariantFileError& error) {
      EXPECT_EQ(error.file(), "v.twoport-variant");
      EXPECT_EQ(error.line(), c.line);
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST(VariantFileTest, FilesOnDiskAreReadOrNamed) {
  const std::string dir = ::testing::TempDir();
  const std::string good = dir + "variant-file-test.twoport-variant";
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the next line reads it.
  std::ofstream(good, std::ios::binary) << kIvanovText;
  EXPECT_EQ(ReadVariantFile(good), kIvanov);
  // The path is repeated in the message just as it was given, so the folder row keeps the slash at
  // the end of TempDir.
  const struct {
    std::string path, message;
  } cases[] = {
      {dir + "no-such.twoport-variant", dir + "no-such.twoport-variant: нет такого файла"},
      {dir, dir + ": это папка, а не файл варианта"},
      {"/dev/null", "/dev/null: это не обычный файл, а файл варианта — обычный"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadVariantFile(c.path);
      ADD_FAILURE() << "read without an error";
    } catch (const VariantFileError& error) {
      EXPECT_EQ(error.Message(), c.message);
      // These fail before a line of text is read, so there is none to name.
      EXPECT_EQ(error.line(), 0u);
    }
  }
  std::remove(good.c_str());
}

TEST(VariantFileTest, WriterRefusesWhatTheReaderWouldRefuse) {
  // Copies the sample and changes one field, so what the writer refuses can only be that change.
  const auto with = [](auto change) {
    StudentVariant v = kIvanov;
    change(v);
    return v;
  };
  // A line break in the name would add a line of its own to the file, here a values key, and the
  // blank before the group would be trimmed on reading. The others are an empty name, number 0, a
  // decimal comma and an empty value, which the reader refuses.
  const StudentVariant bad[] = {
      with([](StudentVariant& v) { v.student = ""; }),
      with([](StudentVariant& v) { v.student = "a\nvalues = hidden"; }),
      with([](StudentVariant& v) { v.group = " ЭТ-21"; }),
      with([](StudentVariant& v) { v.number = 0; }),
      with([](StudentVariant& v) { v.values[1] = "0,3"; }),
      with([](StudentVariant& v) { v.values[3] = ""; }),
  };
  for (const StudentVariant& v : bad) EXPECT_THROW(WriteVariant(v), std::invalid_argument) << v.student;
}

}  // namespace
}  // namespace twoport
