// A scratch folder for one fuzzing process, on tmpfs when there is one (the
// targets write a file per input), removed when the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace rf::fuzz {

// Made on first use: FUZZ_TMPDIR, else /dev/shm, else the system's temporary folder.
const std::filesystem::path& ScratchDir();

// Replaces `path` with exactly these bytes.
void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size);

}  // namespace rf::fuzz
