/*
 * Converts between file: URIs and paths. percorso_da_uri matches the scheme without case, accepts
 * only an empty or "localhost" host, drops the query and fragment, decodes escapes byte by byte
 * and makes the path from the UTF-8 text; uri_da_percorso works from the path's generic UTF-8 form
 * and escapes every byte outside a small set.
 */
#include "uri.h"

#include <cctype>

#include "platform/testo_percorso.h"

namespace {

int cifra_esadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 marks a character that is not a hex digit.
  return -1;
}

bool lettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::optional<std::filesystem::path> percorso_da_uri(std::string_view uri) {
  constexpr std::string_view schema = "file://";
  if (uri.size() < schema.size()) return std::nullopt;
  for (size_t i = 0; i < schema.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(uri[i])) != schema[i]) return std::nullopt;
  uri.remove_prefix(schema.size());
  const size_t barra = uri.find('/');
  if (barra == uri.npos) return std::nullopt;
  const std::string_view host = uri.substr(0, barra);
  if (!host.empty() && host != "localhost") return std::nullopt;
  uri.remove_prefix(barra);
  // "/a/b?x#y" becomes "/a/b".
  uri = uri.substr(0, uri.find_first_of("?#"));
  std::string p;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      p += uri[i];
      continue;
    }
    // An escape needs two more characters: "%2" at the end fails.
    if (i + 2 >= uri.size()) return std::nullopt;
    const int a = cifra_esadecimale(uri[i + 1]), b = cifra_esadecimale(uri[i + 2]);
    if (a < 0 || b < 0) return std::nullopt;
    p += static_cast<char>(a * 16 + b);
    i += 2;
  }
  // "%00" decodes to a NUL byte, which no path may hold.
  if (p.find('\0') != p.npos) return std::nullopt;
#ifdef _WIN32
  // "/C:/x" is C:/x.
  if (p.size() >= 3 && p[0] == '/' && lettera(p[1]) && p[2] == ':') p.erase(0, 1);
#endif
  return percorso_da_testo(p);
}

std::string uri_da_percorso(const std::filesystem::path& percorso) {
  const std::u8string g = percorso.generic_u8string();
  std::string p(g.begin(), g.end());
  // "C:/x" becomes "/C:/x"; its colon, at index 2 after a slash, is the only one left unescaped.
  if (p.size() >= 2 && lettera(p[0]) && p[1] == ':') p = "/" + p;
  static constexpr char cifre[] = "0123456789ABCDEF";
  std::string u = "file://";
  for (size_t i = 0; i < p.size(); ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    const bool libero = lettera(static_cast<char>(c)) || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                        c == '_' || c == '~' || c == '/' || (c == ':' && i == 2 && p[0] == '/');
    if (libero) {
      u += static_cast<char>(c);
    } else {
      u += '%';
      u += cifre[c >> 4];
      u += cifre[c & 0xF];
    }
  }
  return u;
}
