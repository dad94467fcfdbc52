/*
 * Runs one short recorded trace through CheckTrace against a table of expectation lists, with both
 * sides parsed from JSON text by the same helper. A case passes when the ok state of the returned
 * status equals the verdict in the table.
 */
#include "tests/app/trace_expect.h"

#include <gtest/gtest.h>

using namespace rf::testing;
using nlohmann::json;

namespace {

// Splits a JSON array into one entry for each element, keeping their order, which the order case
// depends on.
std::vector<json> Lines(const char* text) {
  std::vector<json> out;
  for (auto& j : json::parse(text)) out.push_back(j);
  return out;
}

TEST(TraceExpect, MatchesGivenKeysInOrderAndAbsences) {
  auto trace = Lines(R"([
    {"t": 0, "f": 0, "k": "scene", "op": "active", "name": "room"},
    {"t": 0.5, "f": 30, "k": "dump", "obj": "A", "fields": {"count": 1, "label": "x"}},
    {"t": 0.5, "f": 30, "k": "log", "msg": "done"}
  ])");
  struct Case {
    const char* expected;
    bool ok;
    const char* why;
  };
  // In the order case the log expectation takes the third and last trace line, which leaves
  // nothing for the scene expectation after it.
  const Case cases[] = {
      {R"([{"k": "scene"}, {"k": "log", "msg": "done"}])", true, "keys not given are ignored"},
      {R"([{"k": "dump", "fields": {"count": 1}}])", true, "nested objects match by their keys"},
      {R"([{"k": "dump", "fields": {"count": 1.0}}])", true, "numbers compare by value"},
      {R"([{"k": "log"}, {"k": "scene"}])", false, "order matters"},
      {R"([{"k": "dump", "fields": {"count": 2}}])", false, "a different value"},
      {R"([{"k": "dump", "fields": {"speed": 1}}])", false, "a missing nested key"},
      {R"([{"k": "scene"}, {"k": "scene"}])", false, "one trace line meets one expectation"},
      {R"([{"absent": {"k": "pref"}}])", true, "nothing matches"},
      {R"([{"absent": {"k": "log", "msg": "done"}}])", false, "a line matches"},
  };
  for (const Case& c : cases) {
    auto s = CheckTrace(trace, Lines(c.expected));
    EXPECT_EQ(s.ok(), c.ok) << c.why << ": " << c.expected << " " << s.error();
  }
}

}  // namespace
