/*
 * Checks CSV tables from raw text to typed values and back. Parse and Load give a result with
 * either a sheet or an error, and warnings beside the sheet for oddities that do not stop it.
 * Cells are found by row key or by row position; a missing one is a null pointer, an empty one an
 * empty string. The Parse functions convert single texts, while WorksheetReader does lookup and
 * conversion together and remembers its first failure. ToCsv output is parsed again to show that
 * nothing is lost.
 */
#include "engine/Worksheet.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

using engine::Worksheet;
using engine::WorksheetReader;

namespace {

// A refused text fails the test with its reason and yields an empty sheet, so the optional is
// never read while empty. EXPECT is used because ASSERT needs a function that returns void.
Worksheet MustParse(std::string_view csv, std::string name = "Sheet") {
  auto r = Worksheet::Parse(csv, std::move(name));
  EXPECT_TRUE(r.sheet.has_value()) << (r.error ? r.error->ToString() : "");
  return r.sheet ? *r.sheet : Worksheet();
}

}  // namespace

TEST(Worksheet, CellsByRowKeyAndColumnAndByPosition) {
  auto s = MustParse("ID,name,speed\r\n1,Oak,30.5\r\n2,Ash,32\r\n");
  EXPECT_EQ(s.Name(), "Sheet");
  ASSERT_EQ(s.RowCount(), 2u);
  EXPECT_EQ(s.RowKey(0), "1");
  EXPECT_EQ(s.RowKey(1), "2");
  // Past the last row the key is an empty string, while CellAt below answers with null.
  EXPECT_EQ(s.RowKey(2), "");
  ASSERT_NE(s.Cell("2", "name"), nullptr);
  EXPECT_EQ(*s.Cell("2", "name"), "Ash");
  EXPECT_EQ(*s.Cell("1", "ID"), "1");  // the key column is an ordinary column too
  EXPECT_EQ(*s.CellAt(0, "speed"), "30.5");
  EXPECT_EQ(s.Cell("3", "name"), nullptr);
  EXPECT_EQ(s.Cell("1", "missing"), nullptr);
  EXPECT_EQ(s.CellAt(5, "name"), nullptr);
  // Positions count data rows from 0, without the header.
  EXPECT_EQ(s.RowPosition("2"), 1u);
}

TEST(Worksheet, Rfc4180QuotingAndLineEnds) {
  // Quoted commas, doubled quotes, line breaks inside a cell, LF and CR line ends, BOM,
  // Japanese text.
  auto s = MustParse(
      "\xEF\xBB\xBFID,text,note\n"
      "1,\"a, b\",\"say \"\"hi\"\"\"\r"
      "2,\"two\r\nlines\",\n"
      "3,ホウキ,\"\"\n");
  // The lone CR after row 1 ends that row, but the CR LF inside the quotes of row 2 does not.
  ASSERT_EQ(s.RowCount(), 3u);
  EXPECT_EQ(s.Columns()[0], "ID");  // the byte-order mark is not part of the first key
  EXPECT_EQ(*s.Cell("1", "text"), "a, b");
  EXPECT_EQ(*s.Cell("1", "note"), "say \"hi\"");
  EXPECT_EQ(*s.Cell("2", "text"), "two\r\nlines");
  EXPECT_EQ(*s.Cell("2", "note"), "");
  EXPECT_EQ(*s.Cell("3", "text"), "ホウキ");
  EXPECT_EQ(*s.Cell("3", "note"), "");
}

TEST(Worksheet, BlankAndShortRows) {
  auto s = MustParse("ID,a,b\n\n1,x\n,,\n2,y,z\n\n,,,\n");
  // The empty lines and those made only of commas are dropped, even ",,," which is wider than the
  // header; rows 1 and 2 remain.
  ASSERT_EQ(s.RowCount(), 2u);
  ASSERT_NE(s.Cell("1", "b"), nullptr);
  EXPECT_EQ(*s.Cell("1", "b"), "");  // short row: missing cells are empty
  EXPECT_EQ(*s.Cell("2", "b"), "z");
}

TEST(Worksheet, MalformedDocumentsAreRefusedWithAReason) {
  struct Case {
    const char* csv;
    const char* reason;
  } cases[] = {
      {"ID,a\n1,\"open", "unterminated"},
      {"ID,a\n1,\"x\"y\n", "after a closing quote"},
      {"ID,a\n1,\xC3\x28\n", "UTF-8"},
      {"ID,a\n1,\xE0\x80\xAF\n", "UTF-8"},  // overlong
      {"", "header"},
      {"\n\n", "header"},
  };
  // Only a fragment of each reason is matched. An empty text and one of blank lines alone are both
  // refused for want of a header.
  for (const auto& c : cases) {
    auto r = Worksheet::Parse(c.csv, "Broken");
    EXPECT_FALSE(r.sheet.has_value()) << c.csv;
    ASSERT_TRUE(r.error.has_value()) << c.csv;
    EXPECT_EQ(r.error->worksheet, "Broken");
    EXPECT_NE(r.error->ToString().find(c.reason), std::string::npos) << r.error->ToString();
  }
}

TEST(Worksheet, DuplicatesKeepTheFirstAndWarn) {
  auto r = Worksheet::Parse("ID,a,a\n1,first,shadow\n1,second,x\n2,b,y\n", "Dup");
  ASSERT_TRUE(r.sheet);
  EXPECT_EQ(*r.sheet->Cell("1", "a"), "first");
  EXPECT_EQ(r.sheet->RowCount(), 3u);  // every row stays reachable by position
  // The key "1" leads to the first of its two rows; position 1 reaches the other. In both, "a"
  // means the first column of that name, so "shadow" and "x" are not found by name.
  EXPECT_EQ(*r.sheet->CellAt(1, "a"), "second");
  // One for the repeated column and one for the repeated key.
  ASSERT_EQ(r.warnings.size(), 2u);
}

TEST(Worksheet, ExtraCellsAreIgnoredWithAWarning) {
  auto r = Worksheet::Parse("ID,a\n1,x,surplus\n2,y,\n", "Wide");
  ASSERT_TRUE(r.sheet);
  EXPECT_EQ(*r.sheet->Cell("1", "a"), "x");
  EXPECT_EQ(r.warnings.size(), 1u);  // a trailing empty cell is no surplus
}

TEST(Worksheet, NumberConversions) {
  struct IntCase {
    const char* text;
    std::optional<int> value;
  } ints[] = {{"0", 0},          {"42", 42},
              {"-7", -7},        {"+7", 7},
              {" 12 ", 12},      {"2147483647", 2147483647},
              {"-2147483648", -2147483647 - 1},
              {"2147483648", std::nullopt},
              {"1.0", std::nullopt},
              {"", std::nullopt}, {"abc", std::nullopt},
              {"12abc", std::nullopt}, {"0x10", std::nullopt},
              {"+-1", std::nullopt}, {"1 2", std::nullopt}};
  // An empty optional means refused. Blanks around a number are accepted but not inside it, and
  // one past the largest int is refused, not wrapped. The smallest int is written as a subtraction
  // because 2147483648 is no int literal.
  for (const auto& c : ints) {
    EXPECT_EQ(Worksheet::ParseInt(c.text), c.value) << c.text;
  }

  struct RealCase {
    const char* text;
    std::optional<float> value;
  } reals[] = {{"1.5", 1.5f},         {"-0.25", -0.25f},  {"3", 3.0f},
               {"+2.5", 2.5f},        {"1e2", 100.0f},    {".5", 0.5f},
               {"1,5", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt},
               {"inf", std::nullopt}, {"1e99", std::nullopt}, {"1.5x", std::nullopt}};
  // "1e99" is beyond the range of a float and is refused, as are the words for infinity and
  // not-a-number, so none of these texts turns into a value that is not finite.
  for (const auto& c : reals) {
    EXPECT_EQ(Worksheet::ParseReal(c.text), c.value) << c.text;
  }

  EXPECT_EQ(Worksheet::ParseFlag("1"), true);
  EXPECT_EQ(Worksheet::ParseFlag("0"), false);
  EXPECT_EQ(Worksheet::ParseFlag("2"), false);  // only 1 is true
  EXPECT_EQ(Worksheet::ParseFlag("-1"), false);
  // Not an integer at all, so there is no value, which differs from the false that other integers
  // give.
  EXPECT_EQ(Worksheet::ParseFlag("yes"), std::nullopt);
}

TEST(Worksheet, RealsUseAPointWhateverTheLocale) {
  // A locale with a decimal comma must not change how "1.5" reads.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because later setlocale calls may overwrite the string behind the pointer.
  std::string saved = old ? old : "C";
  // setlocale returns null for a locale that is not installed. With neither present, only the last
  // check of the test counts.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    EXPECT_EQ(Worksheet::ParseReal("1.5"), 1.5f);
    EXPECT_EQ(Worksheet::ParseReal("1,5"), std::nullopt);
  }
  // The locale belongs to the whole process and would otherwise carry over into later tests.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(Worksheet::ParseReal("1.5"), 1.5f);
}

TEST(WorksheetReader, KeepsTheFirstFailureWithWorksheetRowAndColumn) {
  auto s = MustParse("ID,n,r,f,t\n1,5,2.5,1,hello\n2,x,0.5,2,\n", "Tbl");

  WorksheetReader ok(s);
  EXPECT_EQ(ok.Int("1", "n"), 5);
  EXPECT_FLOAT_EQ(ok.Real("1", "r"), 2.5f);
  EXPECT_TRUE(ok.Flag("1", "f"));
  // The cell holds "2", which reads as false and is no failure, as Ok() confirms below.
  EXPECT_FALSE(ok.Flag("2", "f"));
  EXPECT_EQ(ok.Text("1", "t"), "hello");
  EXPECT_TRUE(ok.Ok());

  struct Case {
    const char* row;
    const char* column;
    const char* what;
  } cases[] = {{"2", "n", "not an integer"},
               {"9", "n", "no such row"},
               {"1", "zz", "no such column"}};
  // Each case needs a new reader, since one that has failed keeps its first error.
  for (const auto& c : cases) {
    WorksheetReader rd(s);
    rd.Int(c.row, c.column);
    ASSERT_FALSE(rd.Ok());
    EXPECT_EQ(rd.Error()->worksheet, "Tbl");
    EXPECT_EQ(rd.Error()->row, c.row);
    EXPECT_EQ(rd.Error()->column, c.column);
    EXPECT_NE(rd.Error()->message.find(c.what), std::string::npos) << rd.Error()->message;
    // Later reads neither throw nor replace the first failure.
    EXPECT_EQ(rd.Int("1", "n"), 0);
    // The cell just asked for holds 5, yet the failed reader gave 0; its error still names the row
    // of the first failure.
    EXPECT_EQ(rd.Error()->row, c.row);
  }

  WorksheetReader text(s);
  // The empty text alone cannot tell a missing column from an empty cell; Ok() has to be asked.
  EXPECT_EQ(text.Text("1", "nope"), "");
  EXPECT_FALSE(text.Ok());
  WorksheetReader row(s);
  // Fails for the row alone, with no column read.
  EXPECT_FALSE(row.RequireRow("3"));
  EXPECT_EQ(row.Error()->row, "3");
}

TEST(Worksheet, LoadFromFileAndWriteBack) {
  auto dir = std::filesystem::temp_directory_path() / "worksheet_test";
  std::filesystem::create_directories(dir);
  auto path = dir / "W.csv";
  {
    // The block closes the stream before Load opens the file, and binary mode leaves the line
    // break inside the cell as it is.
    std::ofstream out(path, std::ios::binary);
    out << "ID,a,b\n1,\"x,y\",\"q\"\"\"\n2,\"multi\nline\",z\n";
  }
  auto r = Worksheet::Load(path, "W");
  ASSERT_TRUE(r.sheet);
  // The cells hold a comma, a quote and a line break, so ToCsv has to quote them again for this
  // second parse to find the same cells.
  auto again = Worksheet::Parse(r.sheet->ToCsv(), "W");
  ASSERT_TRUE(again.sheet);
  EXPECT_EQ(*again.sheet->Cell("1", "a"), "x,y");
  EXPECT_EQ(*again.sheet->Cell("1", "b"), "q\"");
  EXPECT_EQ(*again.sheet->Cell("2", "a"), "multi\nline");

  // A file that is not there comes back as an error under the given name, like a text that cannot
  // be parsed.
  auto missing = Worksheet::Load(dir / "absent.csv", "Absent");
  EXPECT_FALSE(missing.sheet);
  EXPECT_EQ(missing.error->worksheet, "Absent");
  std::filesystem::remove_all(dir);
}

TEST(Worksheet, ArbitraryBytesNeverBreakTheReaderAndCleanSheetsRoundTrip) {
  // Hostile or truncated answers from a spreadsheet source: every input either parses or is
  // refused with a reason, and what parses writes back to the same cells.
  const std::string alphabet[] = {",", "\"", "\r", "\n", "a", "1", "-", ".", " ", "ID", "\xC3\xA9", "\xFF", "\xEF\xBB\xBF"};
  // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped before the
    // remainder is taken.
    return seed >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string csv;
    // 0 to 39 pieces; with none the document is empty.
    const int pieces = static_cast<int>(next() % 40);
    for (int i = 0; i < pieces; ++i) csv += alphabet[next() % std::size(alphabet)];
    auto r = Worksheet::Parse(csv, "Fuzz");
    // Exactly one of the two must be set: never both, never neither.
    ASSERT_NE(r.sheet.has_value(), r.error.has_value()) << csv;
    if (!r.sheet) continue;
    auto again = Worksheet::Parse(r.sheet->ToCsv(), "Fuzz");
    ASSERT_TRUE(again.sheet) << csv;
    ASSERT_EQ(again.sheet->Columns(), r.sheet->Columns()) << csv;
    ASSERT_EQ(again.sheet->RowCount(), r.sheet->RowCount()) << csv;
    // Rows are compared by position because random texts can repeat a key, and a lookup by key
    // would reach only the first.
    for (std::size_t row = 0; row < r.sheet->RowCount(); ++row) {
      for (const auto& col : r.sheet->Columns()) {
        const std::string* a = r.sheet->CellAt(row, col);
        const std::string* b = again.sheet->CellAt(row, col);
        // Both null or both present, checked before either pointer is read.
        ASSERT_EQ(a == nullptr, b == nullptr) << csv;
        if (a) { ASSERT_EQ(*a, *b) << csv; }
      }
    }
  }
}
