/*
 * Reads a whole content file into memory and parses it, folding open, read and parse failures into
 * one result whose error begins with the path; the prefab cache keeps these results by name,
 * failures included, so a broken file is not read again.
 */
#include "engine/io/json_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rf::io {

LoadedFile LoadJsonFile(std::string path) {
  LoadedFile out;
  out.path = std::move(path);
  std::FILE* f = std::fopen(out.path.c_str(), "rb");
  if (!f) {
    out.missing = errno == ENOENT || errno == ENOTDIR;
    out.error = out.path + ": cannot open: " + std::strerror(errno);
    return out;
  }
  // One read of the whole file; the parse keeps the buffer.
  std::string text;
  struct stat st {};
  // The stat size is only a first guess: the resize after the read drops a shortfall, and the loop
  // below appends whatever lies beyond it.
  if (fstat(fileno(f), &st) == 0 && st.st_size > 0) text.resize(static_cast<size_t>(st.st_size));
  size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), f);
  text.resize(got);
  char more[4096];
  while (size_t n = std::fread(more, 1, sizeof more, f)) text.append(more, n);  // grew meanwhile
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    out.error = out.path + ": cannot read (is it a folder?)";
    return out;
  }
  auto doc = JsonDoc::Parse(std::move(text));
  if (!doc) {
    out.error = out.path + ": " + doc.error();
    return out;
  }
  out.doc = std::move(*doc);
  return out;
}

const LoadedFile& PrefabCache::Get(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end()) it = files_.emplace(name, LoadJsonFile(PathOf(name))).first;
  return it->second;
}

}  // namespace rf::io
