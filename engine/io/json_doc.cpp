/*
 * Parses strict JSON into flat arrays and gives read access to them. JsonDoc::Parse takes over the
 * text and runs a recursive-descent parser on it: Value picks a routine by the next character,
 * nodes are appended to nodes_, and Close writes a container's children as one run in slots_.
 * Texts are views into the source, or into decoded_ when they hold escapes, so they last only as
 * long as the document. The first error ends the parse and carries its line and column. JsonView
 * then searches, converts or describes the nodes.
 */
#include "engine/io/json_doc.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace rf::io {

namespace {

// List and Map recurse through Value, so this also bounds the call stack.
constexpr int kMaxDepth = 256;  // deeper files are hostile or broken, never authored
// The first 32 keys of a map are compared one by one; from the 33rd on, IsDuplicate uses a hash
// set.
constexpr size_t kLinearKeyCheck = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lead byte holds the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at p (lead byte >= 0x80), or 0.
size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
  // The bounds test comes first, so a sequence cut off by the end of the text gives 0 without
  // reading past it. The limits are narrowed below for lead bytes whose second byte has a smaller
  // range.
  auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return p + i < end && p[i] >= lo && p[i] <= hi;
  };
  unsigned c = p[0];
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  // A second byte under A0 would encode a value that fits in two bytes.
  if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  // A second byte above 9F would encode a surrogate, D800 to DFFF, which UTF-8 does not allow.
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  // A second byte above 8F would go past U+10FFFF, the last code point.
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

}  // namespace

// The value routines start with p_ on the first character of their value and leave it just after
// the last. A false return means error_ is already set, and callers must return at once, since
// scratch_ and depth_ are not unwound.
class JsonParser {
 public:
  explicit JsonParser(JsonDoc& doc)
      : doc_(doc), begin_(doc.text_.data()), p_(begin_), end_(begin_ + doc.text_.size()) {}

  Status Run() {
    // A UTF-8 byte order mark is not JSON white space, so SkipSpace would stop at it.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    // One node per eight bytes is an estimate to save reallocations; the vectors still grow beyond
    // it.
    doc_.nodes_.reserve(doc_.text_.size() / 8 + 1);
    doc_.slots_.reserve(doc_.text_.size() / 8 + 1);
    SkipSpace();
    if (p_ == end_) return Fail("the file is empty; expected a JSON value");
    uint32_t root = 0;
    if (!Value(root)) return Error{error_};
    SkipSpace();
    if (p_ != end_)
      return Fail("expected the end of the file after the top-level value, " + Found());
    return {};
  }

 private:
  // The position reported is p_, so callers first move p_ to the character to blame. Lines are
  // counted by rescanning from the start, a cost paid only on failure.
  Status Fail(std::string what) {
    int line = 1, column = 1;
    for (const char* q = begin_; q < p_; ++q) {
      if (*q == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80) {
        ++column;  // columns count characters, not bytes
      }
    }
    error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return Error{error_};
  }
  // Lets a bool routine record the error and return false in one statement; Run turns error_ into
  // the Status.
  bool Stop(std::string what) {
    Fail(std::move(what));
    return false;
  }

  std::string Found() const {
    if (p_ >= end_) return "found the end of the file";
    unsigned char c = static_cast<unsigned char>(*p_);
    if (c >= 0x20 && c < 0x7F) return std::string("found '") + static_cast<char>(c) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "found byte 0x%02X", c);
    return buf;
  }

  // Indented files are mostly spaces: runs of them go eight bytes at a time.
  void SkipSpace() {
    constexpr uint64_t kEightSpaces = 0x2020202020202020ULL;
    while (p_ < end_) {
      char c = *p_;
      if (c == ' ') {
        // Copied with memcpy because p_ may not be aligned for a 64-bit read. The eight bytes of
        // the pattern are equal, so byte order does not matter.
        uint64_t w;
        while (end_ - p_ >= 8 && (std::memcpy(&w, p_, 8), w == kEightSpaces)) p_ += 8;
        while (p_ < end_ && *p_ == ' ') ++p_;
      } else if (c == '\n' || c == '\r' || c == '\t') {
        ++p_;
      } else {
        return;
      }
    }
  }

  // Hands out an index, not a pointer, because a later push_back may move nodes_.
  uint32_t NewNode(JsonKind kind) {
    doc_.nodes_.push_back(JsonNode{});
    doc_.nodes_.back().kind = kind;
    return static_cast<uint32_t>(doc_.nodes_.size() - 1);
  }

  bool Value(uint32_t& out) {
    if (p_ >= end_) return Stop("expected a value, found the end of the file");
    switch (*p_) {
      case '{':
        return Map(out);
      case '[':
        return List(out);
      case '"': {
        std::string_view s;
        if (!Text(s)) return false;
        out = NewNode(JsonKind::Text);
        doc_.nodes_[out].text = s;
        return true;
      }
      case 't':
        return Literal("true", JsonKind::Bool, true, out);
      case 'f':
        return Literal("false", JsonKind::Bool, false, out);
      case 'n':
        return Literal("null", JsonKind::Null, false, out);
      default:
        if (*p_ == '-' || IsDigit(*p_)) return Number(out);
        return Stop("expected a value (object, list, text, number, true, false or null), " +
                    Found());
    }
  }

  // What follows the word is not looked at: "truex" passes here, and the caller then fails at the
  // x.
  bool Literal(const char* word, JsonKind kind, bool value, uint32_t& out) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0)
      return Stop("expected a value; texts need double quotes, " + Found());
    p_ += n;
    out = NewNode(kind);
    doc_.nodes_[out].boolean = value;
    return true;
  }

  bool Number(uint32_t& out) {
    const char* start = p_;
    if (*p_ == '-') ++p_;
    if (p_ >= end_ || !IsDigit(*p_)) return Stop("expected a digit after '-', " + Found());
    if (*p_ == '0') {
      ++p_;
      if (p_ < end_ && IsDigit(*p_)) return Stop("numbers cannot start with 0 (write 7, not 07)");
    } else {
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ >= end_ || !IsDigit(*p_)) return Stop("expected a digit after '.', " + Found());
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ >= end_ || !IsDigit(*p_)) return Stop("expected a digit in the exponent, " + Found());
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    JsonNode n;
    n.kind = JsonKind::Number;
    if (whole) {
      // An integer too large for n.integer leaves whole false and is read again below as a double,
      // giving up exactness instead of failing.
      auto [ptr, ec] = std::from_chars(start, p_, n.integer);
      n.whole = ec == std::errc();
      n.number = static_cast<double>(n.integer);
    }
    if (!n.whole) {
      auto [ptr, ec] = std::from_chars(start, p_, n.number);
      if (ec != std::errc() || !std::isfinite(n.number)) {
        // Blames the start of the number, not the character after it.
        p_ = start;
        return Stop("number out of range");
      }
    }
    doc_.nodes_.push_back(n);
    out = static_cast<uint32_t>(doc_.nodes_.size() - 1);
    return true;
  }

  bool Text(std::string_view& out) {
    ++p_;  // opening quote
    const char* start = p_;
    std::string* decoded = nullptr;
    const char* run = p_;  // start of the bytes not yet copied into `decoded`
    while (true) {
      if (p_ >= end_) {
        // Points the error at the opening quote, since the end of the file would not show which
        // text is open.
        p_ = start - 1;
        return Stop("text without its closing double quote");
      }
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) return Stop("control character inside a text (write \\n, \\t, ...)");
      if (c >= 0x80) {
        size_t n = Utf8Length(reinterpret_cast<const unsigned char*>(p_),
                              reinterpret_cast<const unsigned char*>(end_));
        if (n == 0) return Stop("invalid UTF-8 inside a text");
        p_ += n;
        continue;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      // A text without escapes needs no string of its own; the first backslash creates one.
      if (!decoded) decoded = &doc_.decoded_.emplace_back();
      // Plain bytes are copied in runs: for a\nb this adds "a", Escape adds the newline, and the
      // "b" is added after the loop.
      decoded->append(run, p_);
      if (!Escape(*decoded)) return false;
      run = p_;
    }
    if (decoded) {
      decoded->append(run, p_);
      out = *decoded;
    } else {
      out = std::string_view(start, p_ - start);
    }
    ++p_;  // closing quote
    return true;
  }

  bool Escape(std::string& out) {
    ++p_;  // backslash
    if (p_ >= end_) return Stop("unfinished escape at the end of the file");
    char c = *p_++;
    switch (c) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        // Steps back so that the error points at the unknown character.
        --p_;
        return Stop(std::string("unknown escape '\\") + c + "'");
    }
    uint32_t cp = 0;
    if (!Hex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      uint32_t low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
        return Stop("a \\u escape of a high surrogate must be followed by a low one");
      p_ += 2;
      if (!Hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Stop("expected a low surrogate \\uDC00..\\uDFFF");
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return Stop("a low surrogate \\u escape without its high surrogate");
    }
    AppendUtf8(out, cp);
    return true;
  }

  // Digits are added onto cp, so the caller must pass it in as 0.
  bool Hex4(uint32_t& cp) {
    for (int i = 0; i < 4; ++i) {
      int h = p_ < end_ ? HexDigit(*p_) : -1;
      if (h < 0) return Stop("expected four hex digits after \\u, " + Found());
      cp = cp * 16 + static_cast<uint32_t>(h);
      ++p_;
    }
    return true;
  }

  // Steps over the opening bracket and counts one level; Close undoes the count. Level 256 is
  // accepted and level 257 fails.
  bool Enter() {
    if (++depth_ > kMaxDepth)
      return Stop("nested more than " + std::to_string(kMaxDepth) + " levels deep");
    ++p_;
    SkipSpace();
    return true;
  }

  // Moves the container's children from the scratch stack into the document.
  void Close(uint32_t node, size_t mark) {
    JsonNode& n = doc_.nodes_[node];
    // Inner containers close first, so their slots come before the outer ones. For [[1,2],3] the
    // inner list gets first 0 and count 2, and the outer list first 2 and count 2.
    n.first = static_cast<uint32_t>(doc_.slots_.size());
    n.count = static_cast<uint32_t>(scratch_.size() - mark);
    doc_.slots_.insert(doc_.slots_.end(), scratch_.begin() + static_cast<ptrdiff_t>(mark),
                       scratch_.end());
    // Drops only this container's entries; those below mark belong to containers still open around
    // it.
    scratch_.resize(mark);
    --depth_;
    ++p_;
  }

  bool List(uint32_t& out) {
    // Created before its children, so the top-level value is node 0. Only the index is kept while
    // they are parsed, as nodes_ may move.
    out = NewNode(JsonKind::List);
    size_t mark = scratch_.size();
    if (!Enter()) return false;
    if (p_ < end_ && *p_ == ']') return Close(out, mark), true;
    while (true) {
      uint32_t child = 0;
      if (!Value(child)) return false;
      scratch_.push_back({{}, child});
      SkipSpace();
      if (p_ < end_ && *p_ == ']') return Close(out, mark), true;
      if (p_ >= end_ || *p_ != ',') return Stop("expected ',' or ']' in a list, " + Found());
      ++p_;
      SkipSpace();
      // Checked here because Value would otherwise report the bracket as a missing value.
      if (p_ < end_ && *p_ == ']') return Stop("a list cannot end with ','");
    }
  }

  bool Map(uint32_t& out) {
    out = NewNode(JsonKind::Map);
    size_t mark = scratch_.size();
    std::unordered_set<std::string_view> keys;  // only for maps with many keys
    if (!Enter()) return false;
    if (p_ < end_ && *p_ == '}') return Close(out, mark), true;
    while (true) {
      if (p_ >= end_ || *p_ != '"')
        return Stop("expected a key in double quotes, " + Found() +
                    (p_ < end_ && *p_ == '}' ? " (an object cannot end with ',')" : ""));
      const char* keyAt = p_;
      std::string_view key;
      if (!Text(key)) return false;
      // Checked before the value is parsed, and p_ goes back so that the error points at the
      // second key.
      if (IsDuplicate(key, mark, keys)) {
        p_ = keyAt;
        return Stop("duplicate key \"" + std::string(key) + "\"");
      }
      SkipSpace();
      if (p_ >= end_ || *p_ != ':') return Stop("expected ':' after the key, " + Found());
      ++p_;
      SkipSpace();
      uint32_t child = 0;
      if (!Value(child)) return false;
      scratch_.push_back({key, child});
      SkipSpace();
      if (p_ < end_ && *p_ == '}') return Close(out, mark), true;
      if (p_ >= end_ || *p_ != ',') return Stop("expected ',' or '}' in an object, " + Found());
      ++p_;
      SkipSpace();
    }
  }

  bool IsDuplicate(std::string_view key, size_t mark, std::unordered_set<std::string_view>& keys) {
    // Counts the keys already stored for this map; the one being tested is not in scratch_ yet.
    size_t n = scratch_.size() - mark;
    if (n < kLinearKeyCheck) {
      for (size_t i = mark; i < scratch_.size(); ++i)
        if (scratch_[i].key == key) return true;
      return false;
    }
    // Runs once, at the 33rd key, to bring in the 32 that were only scanned. After that each
    // insert both tests and records a key.
    if (keys.empty())
      for (size_t i = mark; i < scratch_.size(); ++i) keys.insert(scratch_[i].key);
    return !keys.insert(key).second;
  }

  JsonDoc& doc_;
  const char* begin_;
  const char* p_;
  const char* end_;
  // A stack shared by the open containers. Children wait here because those of nested containers
  // are finished in between, which would break up a direct run in slots_.
  std::vector<JsonSlot> scratch_;
  std::string error_;
  int depth_ = 0;
};

// The text has to be in place before the parser is made, because its constructor takes pointers
// into it. On failure the partial document is freed and only the message is returned.
Result<std::unique_ptr<JsonDoc>> JsonDoc::Parse(std::string text) {
  auto doc = std::make_unique<JsonDoc>();
  doc->text_ = std::move(text);  // views point into this buffer, so it never moves again
  JsonParser parser(*doc);
  Status s = parser.Run();
  if (!s) return Error{s.error()};
  return doc;
}

// A linear scan in file order. The parser rejects duplicate keys, so the first match is the only
// one; a missing key and a node that is not a map both give a default view.
JsonView JsonView::find(std::string_view key) const {
  if (node_->kind != JsonKind::Map) return {};
  for (size_t i = 0; i < node_->count; ++i)
    if (slot(i).key == key) return (*this)[i];
  return {};
}

// Copies the subtree, texts and keys included, so the result does not depend on the document
// staying alive.
Json JsonView::ToJson() const {
  switch (node_->kind) {
    case JsonKind::Null:
      return nullptr;
    case JsonKind::Bool:
      return node_->boolean;
    case JsonKind::Number:
      // Whole numbers go over as integers, because a double cannot hold each integer above 2^53
      // exactly.
      return node_->whole ? Json(node_->integer) : Json(node_->number);
    case JsonKind::Text:
      return std::string(node_->text);
    case JsonKind::List: {
      Json a = Json::array();
      for (size_t i = 0; i < size(); ++i) a.push_back((*this)[i].ToJson());
      return a;
    }
    case JsonKind::Map: {
      Json o = Json::object();
      for (size_t i = 0; i < size(); ++i) o.emplace(std::string(keyAt(i)), (*this)[i].ToJson());
      return o;
    }
  }
  return nullptr;
}

std::string JsonView::Describe() const {
  switch (node_->kind) {
    case JsonKind::Null:
      return "null";
    case JsonKind::Bool:
      return "true/false";
    case JsonKind::Number:
      return "a number";
    case JsonKind::Text:
      return "a text";
    case JsonKind::List:
      return "a list of " + std::to_string(size());
    case JsonKind::Map:
      return "an object";
  }
  return "something else";
}

}  // namespace rf::io
