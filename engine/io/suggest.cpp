/*
 * Finds known names that resemble a mistyped one and words them as a hint to append to an error
 * message. Candidates are ranked by an edit distance that ignores case.
 */
#include "engine/io/suggest.h"

#include <algorithm>
#include <cctype>

namespace rf::io {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edit distance ignoring case, so "rigidbody" finds "Rigidbody".
size_t Distance(std::string_view a, std::string_view b) {
  // One row of the usual table is enough: row[j] is the distance from the first i letters of a to
  // the first j of b, and diag saves the upper-left value before it is overwritten.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + cost});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string ListNames(const std::vector<std::string_view>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known) {
  // A third of the name may differ, but at least one letter. For "tga" the limit is 1, and as a
  // swap costs two edits, "tag" is not offered.
  size_t limit = std::max<size_t>(1, name.size() / 3);
  std::vector<std::pair<size_t, std::string_view>> close;
  for (std::string_view k : known)
    if (size_t d = Distance(name, k); d <= limit) close.push_back({d, k});
  if (close.empty()) return "";
  // Stable, so equally close names keep the order of the known list.
  std::stable_sort(close.begin(), close.end(), [](auto& a, auto& b) { return a.first < b.first; });
  if (close.size() > 3) close.resize(3);
  std::string out = " (did you mean ";
  for (size_t i = 0; i < close.size(); ++i) {
    if (i > 0) out += i + 1 == close.size() ? " or " : ", ";
    out += "'" + std::string(close[i].second) + "'";
  }
  return out + "?)";
}

}  // namespace rf::io
