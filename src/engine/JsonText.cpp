#include "engine/JsonText.h"

namespace Engine {

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

namespace {

using nlohmann::json;

/// Builds the tree through the library's own builder while watching the nesting depth and
/// keeping where and why reading stopped.
class CheckedBuilder {
public:
    explicit CheckedBuilder(json& root) : builder(root, false) {}

    bool null() { return builder.null(); }
    bool boolean(bool v) { return builder.boolean(v); }
    bool number_integer(json::number_integer_t v) { return builder.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return builder.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return builder.number_float(v, s); }
    bool string(json::string_t& v) { return builder.string(v); }
    bool binary(json::binary_t& v) { return builder.binary(v); }
    bool start_object(std::size_t n) { return Deeper() && builder.start_object(n); }
    bool key(json::string_t& v) { return builder.key(v); }
    bool end_object() {
        --depth;
        return builder.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && builder.start_array(n); }
    bool end_array() {
        --depth;
        return builder.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        byte = position;
        const bool syntax = dynamic_cast<const json::parse_error*>(&ex) != nullptr;
        problem = syntax ? "malformed JSON (" + JsonErrorText(ex) + ")" : JsonErrorText(ex);
        return false;
    }

    size_t byte = 0;  // 1-based position of the last character read when reading stopped
    std::string problem;
    bool tooDeep = false;

private:
    bool Deeper() {
        if (++depth <= MaxJsonDepth) return true;
        tooDeep = true;
        problem = "nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> builder;
    int depth = 0;
};

/// Where the first bracket beyond the depth limit opens (the builder does not see positions).
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if ((c == '[' || c == '{') && ++depth > MaxJsonDepth) {
            return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

}  // namespace

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonErrorText(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    auto end = text.find("] ");
    return std::string(end == std::string_view::npos ? text : text.substr(end + 2));
}

std::optional<json> ParseJson(std::string_view text, std::string& error) {
    json document;
    CheckedBuilder builder(document);
    bool ok = false;
    size_t byte = 0;
    try {
        ok = json::sax_parse(text, &builder);
        byte = builder.tooDeep ? TooDeepAt(text) : builder.byte;
    } catch (const json::exception& e) {
        builder.problem = JsonErrorText(e);
    }
    if (ok) return document;
    if (builder.problem.empty()) builder.problem = "malformed JSON";
    error = LineAndColumn(text, byte > 0 ? byte - 1 : 0) + ": " + builder.problem;
    return std::nullopt;
}

}  // namespace Engine
