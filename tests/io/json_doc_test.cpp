/*
 * Checks the JSON reader from both sides: malformed texts must fail with an exact message and
 * position, and valid ones must give the same values as nlohmann. The syntax cases run as one
 * parameterized test over a table, so a new case needs only a new row. The remaining tests cover
 * what a table row can't show well: the nesting limit, duplicate keys in a big object, whole
 * against fractional numbers, the byte order mark and lookup by key.
 */
#include "engine/io/json_doc.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using rf::Json;
using rf::io::JsonDoc;

namespace {

// One malformed text with the whole message it must produce, position included. Rewording a parser
// message means changing its row too.
struct SyntaxCase {
  const char* text;
  const char* error;
};

// GoogleTest finds this operator through the type's namespace and prints the JSON text for a
// failing case instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const SyntaxCase& c) { return os << c.text; }

class JsonSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(JsonSyntax, RejectsWithLineAndColumn) {
  auto doc = JsonDoc::Parse(GetParam().text);
  // Must end the test when parsing succeeds, since error() is read next.
  ASSERT_FALSE(doc.ok()) << GetParam().text;
  EXPECT_EQ(doc.error(), GetParam().error);
}

// Positions count from 1 and name the spot where the parser gave up, not always the character to
// blame. In "[1, 2,]" the comma is at column 6, but the error is at the bracket in column 7. A
// duplicate key is reported where its second copy opens, and a number out of range where the
// number starts.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonSyntax,
    ::testing::Values(
        SyntaxCase{"", "line 1, column 1: the file is empty; expected a JSON value"},
        SyntaxCase{"{\"a\": 1,}",
                   "line 1, column 9: expected a key in double quotes, found '}' (an object cannot "
                   "end with ',')"},
        SyntaxCase{"[1, 2,]", "line 1, column 7: a list cannot end with ','"},
        SyntaxCase{"{\n  \"a\": 1\n  \"b\": 2\n}",
                   "line 3, column 3: expected ',' or '}' in an object, found '\"'"},
        SyntaxCase{"{a: 1}", "line 1, column 2: expected a key in double quotes, found 'a'"},
        SyntaxCase{"{\"a\" 1}", "line 1, column 6: expected ':' after the key, found '1'"},
        SyntaxCase{"['x']",
                   "line 1, column 2: expected a value (object, list, text, number, true, false or "
                   "null), found '''"},
        SyntaxCase{"[tru]",
                   "line 1, column 2: expected a value; texts need double quotes, found 't'"},
        SyntaxCase{"// note\n{}",
                   "line 1, column 1: expected a value (object, list, text, number, true, false or "
                   "null), found '/'"},
        SyntaxCase{"[07]", "line 1, column 3: numbers cannot start with 0 (write 7, not 07)"},
        SyntaxCase{"[1.]", "line 1, column 4: expected a digit after '.', found ']'"},
        SyntaxCase{"[-]", "line 1, column 3: expected a digit after '-', found ']'"},
        SyntaxCase{"[1e999]", "line 1, column 2: number out of range"},
        SyntaxCase{"[\"abc]", "line 1, column 2: text without its closing double quote"},
        SyntaxCase{"[\"a\tb\"]",
                   "line 1, column 4: control character inside a text (write \\n, \\t, ...)"},
        SyntaxCase{"[\"\\q\"]", "line 1, column 4: unknown escape '\\q'"},
        SyntaxCase{"[\"\\u12\"]",
                   "line 1, column 7: expected four hex digits after \\u, found '\"'"},
        SyntaxCase{"[\"\\udc00\"]",
                   "line 1, column 9: a low surrogate \\u escape without its high surrogate"},
        SyntaxCase{
            "[\"\\ud800x\"]",
            "line 1, column 9: a \\u escape of a high surrogate must be followed by a low one"},
        SyntaxCase{"[\"\xC3\"]", "line 1, column 3: invalid UTF-8 inside a text"},
        SyntaxCase{"[\"\xED\xA0\x80\"]", "line 1, column 3: invalid UTF-8 inside a text"},
        SyntaxCase{"{\"k\": 1, \"k\": 2}", "line 1, column 10: duplicate key \"k\""},
        // Columns count characters: the key "é" is one column of two bytes.
        SyntaxCase{"{\"\xC3\xA9\": [1, 2 3]}",
                   "line 1, column 13: expected ',' or ']' in a list, found '3'"},
        SyntaxCase{
            "{} {}",
            "line 1, column 4: expected the end of the file after the top-level value, found '{'"},
        SyntaxCase{"[1, 2",
                   "line 1, column 6: expected ',' or ']' in a list, found the end of the file"}));

TEST(JsonDoc, NestingIsBounded) {
  // All 300 brackets sit on one line, so column and depth agree: 256 levels are accepted and the
  // bracket at column 257 is the first one too many.
  std::string deep(300, '[');
  deep += std::string(300, ']');
  auto doc = JsonDoc::Parse(deep);
  ASSERT_FALSE(doc.ok());
  EXPECT_EQ(doc.error(), "line 1, column 257: nested more than 256 levels deep");
  std::string fine = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(JsonDoc::Parse(fine).ok());
}

TEST(JsonDoc, DuplicateKeysAreFoundInLargeObjectsToo) {
  std::string text = "{";
  // Each entry ends with ", ", which leaves the object open so that both endings below can be
  // added to the same text.
  for (int i = 0; i < 100; ++i)
    text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  auto good = JsonDoc::Parse(text + "\"last\": 0}");
  ASSERT_TRUE(good.ok()) << good.error();
  // 100 generated keys and "last" make 101.
  EXPECT_EQ((*good)->root().size(), 101u);
  auto bad = JsonDoc::Parse(text + "\"k77\": 0}");
  ASSERT_FALSE(bad.ok());
  // Searches for part of the message, so the column needn't be worked out for the generated text.
  EXPECT_NE(bad.error().find("duplicate key \"k77\""), std::string::npos) << bad.error();
}

// Whatever nlohmann reads from strict JSON, this document hands over unchanged.
TEST(JsonDoc, AgreesWithNlohmannOnValidDocuments) {
  // The long numbers are edge cases: the largest and smallest signed 64-bit integers, and one that
  // fits only in an unsigned 64-bit integer.
  const char* docs[] = {
      "{}",
      "[]",
      "null",
      "\"just a text\"",
      "-0.5e-3",
      "{\"objects\": [{\"name\": \"a\", \"transform\": {\"position\": [1, -2.5, 3e2]}}]}",
      "[true, false, null, 0, -0, 9223372036854775807, -9223372036854775808, 1.5, "
      "12345678901234567890]",
      "{\"esc\": \"q\\\" b\\\\ s\\/ \\b\\f\\n\\r\\t\", \"u\": \"\\u00e9\\u4e2d\\ud83d\\ude00\", "
      "\"raw\": \"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\"}",
      " \r\n\t{ \"nested\" : { \"deeper\" : [ [ ] , { } , [ 1 , [ 2 ] ] ] } } \n",
      "{\"\": \"empty key\", \"a/b~c\": 1}",
  };
  for (const char* text : docs) {
    auto doc = JsonDoc::Parse(text);
    ASSERT_TRUE(doc.ok()) << text << ": " << doc.error();
    // nlohmann compares whole and fractional numbers by value, so 3 equals 3.0 in this check. The
    // next test looks at the number kind itself.
    EXPECT_EQ((*doc)->root().ToJson(), Json::parse(text)) << text;
  }
}

TEST(JsonDoc, NumbersKeepWhetherTheyWereWhole) {
  auto doc = JsonDoc::Parse("[3, 3.0, 3e0, -7, 1e2]");
  ASSERT_TRUE(doc.ok());
  auto root = (*doc)->root();
  EXPECT_TRUE(root[0].ToJson().is_number_integer());
  EXPECT_TRUE(root[1].ToJson().is_number_float());
  // An exponent makes a number floating-point even when its value is whole, as 3e0 is.
  EXPECT_TRUE(root[2].ToJson().is_number_float());
  EXPECT_EQ(root[3].ToJson().get<int>(), -7);
  EXPECT_DOUBLE_EQ(root[4].number(), 100.0);
}

TEST(JsonDoc, ByteOrderMarkIsSkippedAndKeysAreLookedUp) {
  auto doc = JsonDoc::Parse("\xEF\xBB\xBF{\"a\": 1, \"b\": {\"c\": \"x\"}}");
  ASSERT_TRUE(doc.ok()) << doc.error();
  auto root = (*doc)->root();
  EXPECT_EQ(root.find("b").find("c").text(), "x");
  // Looking up an absent key gives a value that tests as false, not an error.
  EXPECT_FALSE(root.find("missing"));
  EXPECT_EQ(root.keyAt(1), "b");
  EXPECT_EQ(root.Describe(), "an object");
  EXPECT_EQ(root.find("a").Describe(), "a number");
}

}  // namespace
