#pragma once
// Reading and writing JSON text.
//
// Parsing JSON text that a user or author can edit. Nothing the library can raise escapes: a
// syntax error, a number outside the double range (1e999) or nesting too deep for the object
// walkers all come back as one problem naming the line and column where reading stopped.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Appends `text` as a JSON string literal: quotes, backslashes and control characters escaped,
/// everything else (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view text);

/// Deeper documents are refused: the loaders walk trees recursively.
inline constexpr int MaxJsonDepth = 256;

/// The document, or nothing with `error` set to "line L, column C: what is wrong".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

/// "line L, column C" of a byte offset (0-based) into `text`.
std::string LineAndColumn(std::string_view text, size_t byte);

/// A library exception's message without its "[json.exception.type.N] " tag.
std::string JsonErrorText(const nlohmann::json::exception& error);

}  // namespace Engine
