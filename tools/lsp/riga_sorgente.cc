/*
 * Reads one source line the way the reader splits it, with the part of the text and the key
 * deciding whether each field is read as text or as a number, and maps an editor position onto
 * such a line. lettore_riga is a forward-only cursor over one line that cuts fields out of it;
 * analizza_riga uses it on the key, then looks up the keys for the line's part and reads the rest
 * with the right reader. parti_delle_righe and voci_delle_righe walk the whole text, because a
 * line's part and record number depend on every line above it. riga_alla_posizione puts these
 * steps together for one editor position, and campo_al_byte then finds the field under the cursor.
 */
#include "riga_sorgente.h"

#include <algorithm>

#include "model/windows1252.h"
#include "reader/chiavi.h"
#include "editor_sorgente.h"
#include "testo_documento.h"

namespace {

bool spazio(char c) { return c == ' ' || c == '\t'; }

// `pos` only moves forward and never passes `s.size()`.
struct lettore_riga {
  std::string_view s;
  size_t pos = 0;

  void salta_spazi() {
    while (pos < s.size() && spazio(s[pos])) ++pos;
  }
  // After a quote at `pos`: to the closing quote on the line, which it
  // passes; returns whether there was one.
  bool tra_virgolette() {
    // Skips the opening quote.
    ++pos;
    while (pos < s.size() && s[pos] != '"') ++pos;
    // An unclosed quote leaves `pos` at the line's end.
    if (pos == s.size()) return false;
    ++pos;
    return true;
  }
  // A text field; returns whether another field follows on the line.
  bool testo(campo_riga& c) {
    salta_spazi();
    c.inizio = pos;
    if (pos < s.size() && s[pos] == '"') {
      // A quoted text field ends at its closing quote, or at the line's end if it has none;
      // anything after it up to the comma is passed over and left out, so `"ab" x,` gives `"ab"`.
      const bool chiuso = tra_virgolette();
      c.fine = pos;
      if (chiuso)
        while (pos < s.size() && s[pos] != ',') ++pos;
    } else {
      while (pos < s.size() && s[pos] != ',') ++pos;
      // Blanks inside an unquoted text stay, and those before the comma are trimmed: `a b  ,`
      // gives `a b`.
      size_t fine = pos;
      while (fine > c.inizio && spazio(s[fine - 1])) --fine;
      c.fine = fine;
    }
    // A consumed comma always opens another field, even an empty one, so `k,` yields one empty
    // field after the key.
    if (pos < s.size()) {
      ++pos;
      return true;
    }
    return false;
  }
  // A numeric field; returns whether another field follows on the line.
  bool numero(campo_riga& c) {
    salta_spazi();
    c.inizio = pos;
    // The result of tra_virgolette is not needed here: an unclosed quote just leaves `pos` at the
    // line's end.
    if (pos < s.size() && s[pos] == '"') {
      tra_virgolette();
    } else {
      while (pos < s.size() && s[pos] != ',' && !spazio(s[pos])) ++pos;
    }
    c.fine = pos;
    // After a number come blanks, then the end, a comma or another character; in the last case no
    // comma is consumed but a field still follows, so `1 2` reads as two fields.
    salta_spazi();
    if (pos == s.size()) return false;
    if (s[pos] == ',') ++pos;
    return true;
  }
};

// A header field holds both brackets and, after its leading blanks, does not start with '-'; an
// all-blank field is not one.
bool contiene_intestazione(std::string_view campo) {
  const size_t i = campo.find_first_not_of(" \t");
  return contiene(campo, "[") && contiene(campo, "]") && i != campo.npos && campo[i] != '-';
}

}  // namespace

riga_analizzata analizza_riga(std::string_view riga, std::optional<parte_testo> parte) {
  riga_analizzata r;
  // A blank line has no key field, no keys and no fields.
  if (riga.find_first_not_of(" \t") == riga.npos) return r;
  lettore_riga l{riga};
  campo_riga chiave;
  bool altro = l.testo(chiave);
  r.chiave = chiave;
  const std::string_view campo = riga.substr(chiave.inizio, chiave.fine - chiave.inizio);
  // A "-" anywhere in the key field switches the line off; such a line gets no keys, so all its
  // fields are read as text.
  r.spenta = contiene(campo, "-");
  r.intestazione = intestazione(campo);
  // A line with no part (before "[generale]") gets no keys either.
  if (!r.spenta && parte) {
    r.chiavi = chiavi_del_campo(campo, *parte);
    r.attesi = campi_delle_chiavi(r.chiavi);
  }
  while (altro) {
    campo_riga c;
    const size_t i = r.campi.size();
    // The i-th field is read as a number when the i-th expected value is not text; fields beyond
    // the expected ones are read as text.
    if (i < r.attesi.size() && r.attesi[i]->tipo != tipo_campo::testo)
      altro = l.numero(c);
    else
      altro = l.testo(c);
    r.campi.push_back(c);
  }
  return r;
}

// Lines before the "[generale]" line have no part, and neither has that line itself; a train
// source's later lines are all treno; a line source's lines are general up to and including the
// first one whose key field (the text before the first comma) is a header, and profile after it.
std::vector<std::optional<parte_testo>> parti_delle_righe(const testo_documento& t, sorgente_build s) {
  std::vector<std::optional<parte_testo>> parti(t.righe());
  enum { prima, generale, dopo } stato = prima;
  for (size_t i = 0; i < t.righe(); ++i) {
    const std::string_view riga = t.riga(i);
    if (stato == prima) {
      // The reading starts after the first field that holds "[generale]".
      if (contiene(minuscole_cp1252(riga), "[generale]")) stato = s == sorgente_build::treno ? dopo : generale;
      continue;
    }
    if (s == sorgente_build::treno) {
      parti[i] = parte_testo::treno;
      continue;
    }
    if (stato == generale) {
      parti[i] = parte_testo::generale_linea;
      const std::string_view chiave = riga.substr(0, riga.find(','));
      if (contiene_intestazione(chiave)) stato = dopo;
      continue;
    }
    parti[i] = parte_testo::profilo_linea;
  }
  return parti;
}

// Counters run from the text's first line, so inserting a station above moves every later
// station's record by one.
std::vector<std::optional<int32_t>> voci_delle_righe(const testo_documento& t,
                                                    const std::vector<std::optional<parte_testo>>& parti) {
  std::vector<std::optional<int32_t>> voci(t.righe());
  int32_t stazioni = 0, cartelli = 0;
  for (size_t i = 0; i < t.righe() && i < parti.size(); ++i) {
    if (!parti[i]) continue;
    for (const chiave_sorgente* k : analizza_riga(t.riga(i), parti[i]).chiavi) {
      if (k->voce == voce_riga::stazione) voci[i] = ++stazioni;
      // Signs count down from 80: the first is record 80, the second 79; when one line holds
      // several counted keys, each advances its counter and the last one sets the line's record.
      if (k->voce == voce_riga::cartello) voci[i] = 81 - ++cartelli;
    }
  }
  return voci;
}

// None while the byte is inside or before the key field.
std::optional<size_t> campo_al_byte(const riga_analizzata& r, std::string_view riga, size_t byte) {
  if (!r.chiave || byte <= r.chiave->fine) return std::nullopt;
  const auto virgole = [&](size_t da) {
    // Counts the commas in [da, byte), clamped to the line; nothing when the byte is not past
    // `da`.
    const std::string_view t = riga.substr(std::min(da, riga.size()), byte > da ? byte - da : 0);
    return static_cast<size_t>(std::count(t.begin(), t.end(), ','));
  };
  // Still on the key until a comma after it.
  if (virgole(r.chiave->fine) == 0) return std::nullopt;
  // The field that holds the byte, or the first that starts after it: the
  // blanks before a field belong to it.
  for (size_t i = 0; i < r.campi.size(); ++i)
    if (byte <= r.campi[i].fine) return i;
  // Past the last field: each comma after it opens another.
  if (r.campi.empty()) return virgole(r.chiave->fine) - 1;
  // Past the last field's end: the last field's index, plus one for each comma between its end and
  // the byte; with three fields and no further comma that gives 2.
  return r.campi.size() - 1 + virgole(r.campi.back().fine);
}

// Negative rows and rows past the last line give none; the parts are computed over the whole text
// because each line's part depends on the lines above it.
std::optional<riga_al_cursore> riga_alla_posizione(const documento_sorgente& d, const posizione_lsp& p) {
  if (p.riga < 0 || static_cast<size_t>(p.riga) >= d.testo.righe()) return std::nullopt;
  riga_al_cursore r;
  r.numero = static_cast<size_t>(p.riga);
  r.testo = d.testo.riga(r.numero);
  r.parti = parti_delle_righe(d.testo, d.sorgente);
  r.byte = byte_del_carattere(r.testo, p.carattere, d.codifica);
  r.analisi = analizza_riga(r.testo, r.parti[r.numero]);
  return r;
}
