#pragma once
// Replacing a file's content so that a crash, a full disk or a short write never
// leaves a half-written file: the bytes go to a new file beside the old one, are
// flushed, and only then renamed over it. On failure the old file is untouched.

#include <string>
#include <string_view>

bool WriteFileAtomically(const std::string& path, std::string_view bytes);
