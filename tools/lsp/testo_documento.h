// A text as the editor holds it (UTF-8, the protocol's form), with its lines
// found once, and the two ways of counting a place in a line: the build's
// (characters as written, 1-based) and the editor's (the negotiated position
// encoding, UTF-8 bytes or UTF-16 units, 0-based). Lines end at CR LF, LF or
// CR, for the editor as for the field reader. A byte that is not UTF-8 counts
// as one character and one unit, so a place is always found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class codifica_posizioni { utf8, utf16 };

// 0-based line and character, as the protocol counts them.
struct posizione_lsp {
  int64_t riga = 0;
  int64_t carattere = 0;
  bool operator==(const posizione_lsp&) const = default;
};

struct intervallo_lsp {
  posizione_lsp inizio, fine;
  bool operator==(const intervallo_lsp&) const = default;
};

// The editor's character `carattere` of line `riga` as a byte of it; past
// the line's end, its end.
size_t byte_del_carattere(std::string_view riga, int64_t carattere, codifica_posizioni c);
// The byte `byte` of line `riga` in the editor's units.
int64_t carattere_del_byte(std::string_view riga, size_t byte, codifica_posizioni c);
// The 1-based column `colonna` (characters as written) as the byte of the
// line it starts at; past the line's end, its end.
size_t byte_della_colonna(std::string_view riga, int64_t colonna);

class testo_documento {
 public:
  testo_documento() { conta_righe(); }
  explicit testo_documento(std::string testo) : testo_(std::move(testo)) { conta_righe(); }

  const std::string& testo() const { return testo_; }
  size_t righe() const { return inizi_.size(); }
  // Line `i` (0-based) without its line end; empty past the last.
  std::string_view riga(size_t i) const;
  // The offset in the text of line `i`'s first byte.
  size_t inizio_riga(size_t i) const { return i < inizi_.size() ? inizi_[i] : testo_.size(); }

  // A place of the editor as an offset of the text; a place past a line's end
  // is its end, a line past the last is the text's end.
  size_t offset(posizione_lsp p, codifica_posizioni c) const;
  posizione_lsp posizione(size_t offset, codifica_posizioni c) const;

  // The range from `da` to `a` replaced with `nuovo` (a change of the
  // editor); `da` after `a` is taken as the same range the other way round.
  void sostituisci(posizione_lsp da, posizione_lsp a, std::string_view nuovo, codifica_posizioni c);

 private:
  void conta_righe();

  std::string testo_;
  std::vector<size_t> inizi_;
};
