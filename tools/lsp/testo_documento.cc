/*
 * Implements the line table and the conversions between the editor's places and byte offsets.
 * `inizi_` keeps the offset of each line's first byte and is rebuilt by `conta_righe` after every
 * edit, so `riga`, `offset` and `posizione` always follow the current text. Each conversion walks
 * a line from its start one character at a time, with `lunghezza` giving the character's bytes and
 * `unita` what it costs in the editor's units.
 */
#include "testo_documento.h"

#include <algorithm>

#include "model/testo_autore.h"

namespace {

// The length of the character that starts at `i`: a valid UTF-8 sequence,
// or one byte that is not.
size_t lunghezza(std::string_view s, size_t i) {
  // A zero length from `lunghezza_utf8` becomes one byte, so every walk below advances.
  const size_t n = lunghezza_utf8(s, i);
  return n == 0 ? 1 : n;
}

// How many units of the editor's encoding the character of `n` bytes takes.
int64_t unita(size_t n, codifica_posizioni c) {
  if (c == codifica_posizioni::utf8) return static_cast<int64_t>(n);
  // In UTF-16 only a four-byte sequence takes two units, a surrogate pair.
  return n == 4 ? 2 : 1;
}

}  // namespace

size_t byte_del_carattere(std::string_view riga, int64_t carattere, codifica_posizioni c) {
  size_t i = 0;
  int64_t contati = 0;
  // A target inside a character lands after it: in "a😀b", UTF-16 character 2 falls inside the
  // pair, and the walk stops at byte 5, the start of b.
  while (i < riga.size() && contati < carattere) {
    const size_t n = lunghezza(riga, i);
    contati += unita(n, c);
    i += n;
  }
  return i;
}

int64_t carattere_del_byte(std::string_view riga, size_t byte, codifica_posizioni c) {
  size_t i = 0;
  int64_t contati = 0;
  byte = std::min(byte, riga.size());
  while (i < byte) {
    const size_t n = lunghezza(riga, i);
    contati += unita(n, c);
    i += n;
  }
  return contati;
}

size_t byte_della_colonna(std::string_view riga, int64_t colonna) {
  size_t i = 0;
  for (int64_t k = 1; k < colonna && i < riga.size(); ++k) i += lunghezza(riga, i);
  return i;
}

void testo_documento::conta_righe() {
  inizi_.assign(1, 0);
  for (size_t i = 0; i < testo_.size(); ++i) {
    const char ch = testo_[i];
    // CR LF is one break: the index skips the LF so the next line starts after it; a text ending
    // in a break gets an empty last line.
    if (ch == '\r' && i + 1 < testo_.size() && testo_[i + 1] == '\n') ++i;
    if (ch == '\r' || ch == '\n') inizi_.push_back(i + 1);
  }
}

std::string_view testo_documento::riga(size_t i) const {
  if (i >= inizi_.size()) return {};
  const size_t inizio = inizi_[i];
  size_t fine = i + 1 < inizi_.size() ? inizi_[i + 1] : testo_.size();
  // Without its line end.
  if (fine > inizio && testo_[fine - 1] == '\n') --fine;
  if (fine > inizio && testo_[fine - 1] == '\r') --fine;
  return std::string_view(testo_).substr(inizio, fine - inizio);
}

size_t testo_documento::offset(posizione_lsp p, codifica_posizioni c) const {
  if (p.riga < 0) return 0;
  if (static_cast<uint64_t>(p.riga) >= inizi_.size()) return testo_.size();
  const auto r = static_cast<size_t>(p.riga);
  return inizi_[r] + byte_del_carattere(riga(r), std::max<int64_t>(p.carattere, 0), c);
}

posizione_lsp testo_documento::posizione(size_t offset, codifica_posizioni c) const {
  offset = std::min(offset, testo_.size());
  const auto dopo = std::upper_bound(inizi_.begin(), inizi_.end(), offset);
  const auto r = static_cast<size_t>(dopo - inizi_.begin()) - 1;
  return {static_cast<int64_t>(r), carattere_del_byte(riga(r), offset - inizi_[r], c)};
}

void testo_documento::sostituisci(posizione_lsp da, posizione_lsp a, std::string_view nuovo, codifica_posizioni c) {
  size_t i = offset(da, c), j = offset(a, c);
  if (i > j) std::swap(i, j);
  testo_.replace(i, j - i, nuovo);
  conta_righe();
}
