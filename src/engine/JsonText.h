#pragma once
// Writing JSON text by hand, where building a document first would cost too much.
#include <string>
#include <string_view>

namespace Engine {

/// Appends `text` as a JSON string literal: quotes, backslashes and control characters escaped,
/// everything else (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace Engine
