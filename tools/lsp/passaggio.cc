// The hover: a key's paragraph of the reference, a value's place, unit,
// reading and destination.
#include <string>

#include "editor_sorgente.h"
#include "json_lsp.h"
#include "riferimento.h"
#include "riga_sorgente.h"

namespace {

// Wraps text as the protocol's markup content, of kind "markdown".
nlohmann::json markdown(const std::string& testo) { return {{"kind", "markdown"}, {"value", testo}}; }

// Turns the byte bounds of a field on line `riga` into a one-line range, mapping each end from a
// byte to a character in the document's position encoding.
intervallo_lsp del_campo(const documento_sorgente& d, size_t riga, const campo_riga& c) {
  const std::string_view r = d.testo.riga(riga);
  const auto n = static_cast<int64_t>(riga);
  return {{n, carattere_del_byte(r, c.inizio, d.codifica)}, {n, carattere_del_byte(r, c.fine, d.codifica)}};
}

}  // namespace

// Answers null off the text, on a line with no key field, on the blanks before the key, and on a
// field that names no known key.
nlohmann::json passaggio(const documento_sorgente& d, posizione_lsp p) {
  const auto qui = riga_alla_posizione(d, p);
  if (!qui) return nullptr;
  const size_t n = qui->numero;
  const std::string_view riga = qui->testo;
  const size_t byte = qui->byte;
  const riga_analizzata& a = qui->analisi;
  if (!a.chiave) return nullptr;
  const std::optional<size_t> i = campo_al_byte(a, riga, byte);

  if (!i) {
    // On the key or the blanks before its comma: each named key's reference paragraph, separated
    // by a markdown rule, over the key field's range.
    if (a.chiavi.empty() || byte < a.chiave->inizio) return nullptr;
    std::string t;
    for (const chiave_sorgente* k : a.chiavi) {
      if (!t.empty()) t += "\n\n---\n\n";
      t += paragrafo(riferimento_md, k->paragrafo);
    }
    return {{"contents", markdown(t)}, {"range", json_intervallo(del_campo(d, n, *a.chiave))}};
  }
  // A field that campo_al_byte counts but the line analysis holds no bounds for gets no hover.
  if (a.chiavi.empty() || *i >= a.campi.size()) return nullptr;
  const campo_riga& c = a.campi[*i];
  std::string chiave;
  for (const chiave_sorgente* k : a.chiavi) chiave += (chiave.empty() ? "" : " e ") + std::string(k->nome);
  std::string t;
  // Fields past the values the keys read are explained as extras, for example the fourth field of
  // a key that reads three values.
  if (*i >= a.attesi.size()) {
    t = "campo in più: `" + chiave + "` legge " + std::to_string(a.attesi.size()) +
        (a.attesi.size() == 1 ? " valore" : " valori") +
        "; questo è letto come una chiave a sé e scartato (avviso `valori_in_piu`)";
  } else {
    const campo_chiave& k = *a.attesi[*i];
    // Records are counted along the whole text, so every line is read here; voci[n] is this line's
    // record, empty when its keys have none.
    const auto voci = voci_delle_righe(d.testo, qui->parti);
    t = "valore " + std::to_string(*i + 1) + " di " + std::to_string(a.attesi.size()) + " di `" + chiave +
        "`: " + std::string(k.nome);
    if (!k.unita.empty()) t += " (" + std::string(k.unita) + ")";
    t += "\n\nletto: " + valore_letto(k, riga.substr(c.inizio, c.fine - c.inizio));
    t += "\n\nva in: " + destinazione_di(k, voci[n]);
  }
  return {{"contents", markdown(t)}, {"range", json_intervallo(del_campo(d, n, c))}};
}
