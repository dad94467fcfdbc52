// A read-only JSON document for scene and prefab files: one parse into flat
// arrays, texts as views into the file's own bytes. nlohmann's DOM costs a few
// milliseconds per level; this keeps a 500-object load well under that. Field
// values are handed to the registry as nlohmann JSON (JsonView::ToJson).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/result.h"

namespace rf::io {

enum class JsonKind : uint8_t { Null, Bool, Number, Text, List, Map };

struct JsonNode {
  JsonKind kind = JsonKind::Null;
  bool boolean = false;
  bool whole = false;  // a number written without fraction or exponent that fits 64 bits
  uint32_t first = 0;  // list or map: first slot
  uint32_t count = 0;  // list or map: number of slots
  double number = 0;
  int64_t integer = 0;
  std::string_view text;
};

struct JsonSlot {
  std::string_view key;  // empty in lists
  uint32_t node = 0;
};

class JsonDoc;

// A value inside a JsonDoc; a default (empty) view stands for "absent".
class JsonView {
 public:
  JsonView() = default;
  explicit operator bool() const { return node_ != nullptr; }
  JsonKind kind() const { return node_->kind; }
  bool isNull() const { return node_->kind == JsonKind::Null; }
  bool isBool() const { return node_->kind == JsonKind::Bool; }
  bool isNumber() const { return node_->kind == JsonKind::Number; }
  bool isText() const { return node_->kind == JsonKind::Text; }
  bool isList() const { return node_->kind == JsonKind::List; }
  bool isMap() const { return node_->kind == JsonKind::Map; }
  bool boolean() const { return node_->boolean; }
  double number() const { return node_->number; }
  std::string_view text() const { return node_->text; }

  // Entries of a list or a map, in file order.
  size_t size() const { return node_->count; }
  JsonView operator[](size_t i) const;
  std::string_view keyAt(size_t i) const;
  JsonView find(std::string_view key) const;  // maps only

  Json ToJson() const;
  // "a number", "a text", "a list of 3", ... as the field codecs word it.
  std::string Describe() const;

 private:
  friend class JsonDoc;
  JsonView(const JsonDoc* d, const JsonNode* n) : doc_(d), node_(n) {}
  const JsonSlot& slot(size_t i) const;
  const JsonDoc* doc_ = nullptr;
  const JsonNode* node_ = nullptr;
};

class JsonDoc {
 public:
  // Strict JSON (RFC 8259) in UTF-8: no comments, no trailing commas, no
  // duplicate keys; a leading byte-order mark is skipped. Errors read
  // "line L, column C: what was expected".
  static Result<std::unique_ptr<JsonDoc>> Parse(std::string text);
  JsonView root() const { return JsonView(this, &nodes_.front()); }

 private:
  friend class JsonView;
  friend class JsonParser;
  std::string text_;
  std::vector<JsonNode> nodes_;
  std::vector<JsonSlot> slots_;      // children of each container, contiguous
  std::deque<std::string> decoded_;  // texts that had escapes
};

inline const JsonSlot& JsonView::slot(size_t i) const { return doc_->slots_[node_->first + i]; }
inline JsonView JsonView::operator[](size_t i) const {
  return JsonView(doc_, &doc_->nodes_[slot(i).node]);
}
inline std::string_view JsonView::keyAt(size_t i) const { return slot(i).key; }

}  // namespace rf::io
