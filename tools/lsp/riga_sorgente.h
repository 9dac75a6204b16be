// One line of a source text read as the reader would read it, for the
// editor's features: where its key field and each value stand, which key it
// is and which value each field is; and which part of the text (the line's
// general section, its profile, the train source) a line is in.
//
// The reader itself reads fields, not lines: a key whose line ends early
// takes its values from the next one. The editor looks at one line at a
// time, as authors write them, and stops at the line's end.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "campi_chiavi.h"
#include "diagnosi/diagnostica.h"

class testo_documento;
struct documento_sorgente;
struct posizione_lsp;

// A field as written: its bytes [inizio, fine) in the line, without the
// blanks around it (a quoted field with its quotes).
struct campo_riga {
  size_t inizio = 0;
  size_t fine = 0;
};

struct riga_analizzata {
  // The key field holds a "-": the line is switched off.
  bool spenta = false;
  // The key field is a bracketed header.
  bool intestazione = false;
  std::optional<campo_riga> chiave;  // none on an empty line
  std::vector<const chiave_sorgente*> chiavi;
  // The values the keys read, in order, and the fields after the key as the
  // reader splits them: the first `attesi.size()` are those values, the rest
  // left over.
  std::vector<const campo_chiave*> attesi;
  std::vector<campo_riga> campi;
};

riga_analizzata analizza_riga(std::string_view riga, std::optional<parte_testo> parte);

// The part of the text each line is in; none before "[generale]", whose
// lines the reader skips.
std::vector<std::optional<parte_testo>> parti_delle_righe(const testo_documento& t, sorgente_build s);

// The record each line's values go to, for keys whose record is counted
// along the text (the n-th station is record n, the n-th sign record 81 - n).
std::vector<std::optional<int32_t>> voci_delle_righe(const testo_documento& t,
                                                    const std::vector<std::optional<parte_testo>>& parti);

// The index in `r.campi` of the field at byte `byte` of the line, or of the
// field being written there; none on the key.
std::optional<size_t> campo_al_byte(const riga_analizzata& r, std::string_view riga, size_t byte);

// The line at the editor's position `p`, read as above: its number and text,
// the parts of the text's lines, the byte at `p`, the line analysed; none
// past the text's last line.
struct riga_al_cursore {
  size_t numero = 0;
  std::string_view testo;
  std::vector<std::optional<parte_testo>> parti;  // of every line (parti_delle_righe)
  size_t byte = 0;
  riga_analizzata analisi;
};
std::optional<riga_al_cursore> riga_alla_posizione(const documento_sorgente& d, const posizione_lsp& p);
