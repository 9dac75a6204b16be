#include "lsp/riferimento.h"

namespace {

// The line that starts at `i`, and where the next one starts.
std::string_view riga_a(std::string_view t, size_t i, size_t& dopo) {
  size_t fine = t.find('\n', i);
  if (fine == t.npos) fine = t.size();
  dopo = fine + 1;
  std::string_view r = t.substr(i, fine - i);
  if (r.ends_with('\r')) r.remove_suffix(1);
  return r;
}

bool vuota(std::string_view r) { return r.find_first_not_of(" \t") == r.npos; }

}  // namespace

std::string paragrafo(std::string_view riferimento, std::string_view inizio) {
  // At the start of a line only.
  size_t i = 0;
  for (;;) {
    i = riferimento.find(inizio, i);
    if (i == riferimento.npos) return {};
    if (i == 0 || riferimento[i - 1] == '\n') break;
    ++i;
  }
  size_t dopo = 0;
  if (inizio.starts_with("#")) {
    // Past the heading, its blank lines and its indented examples.
    riga_a(riferimento, i, dopo);
    for (i = dopo; i < riferimento.size(); i = dopo) {
      const std::string_view r = riga_a(riferimento, i, dopo);
      if (!vuota(r) && !r.starts_with("    ")) break;
    }
  }
  std::string p;
  for (; i < riferimento.size(); i = dopo) {
    const std::string_view r = riga_a(riferimento, i, dopo);
    if (vuota(r)) break;
    if (!p.empty()) p += '\n';
    p += r;
  }
  return p;
}
