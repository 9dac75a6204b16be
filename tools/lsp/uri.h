// The editor names documents by `file:` URIs; the server reads files by
// path. Percent-escapes are decoded to UTF-8; on Windows "file:///C:/x"
// is the path C:/x.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The path a `file:` URI names; none for another scheme, a host other
// than none or "localhost", or an escape that is not one.
std::optional<std::filesystem::path> percorso_da_uri(std::string_view uri);

// The `file:` URI of an absolute path, with what is not a letter, a digit
// or one of "-._~/" escaped.
std::string uri_da_percorso(const std::filesystem::path& p);
