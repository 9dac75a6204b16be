// Completion of the keys and section heads valid where the cursor is, with a
// key's values as a snippet; and signature help while a line's values are
// written.
#include <string>

#include "editor_sorgente.h"
#include "json_lsp.h"
#include "riferimento.h"
#include "riga_sorgente.h"

namespace {

// "stazione, pos, tipo, ..." and where each value's name stands in it.
struct firma {
  // The signature's label: the key, then each value's short name, each preceded by ", ".
  std::string testo;
  // For each value, its [start, end) byte offsets in `testo`, used as the protocol's parameter
  // labels.
  std::vector<std::pair<size_t, size_t>> valori;
};

// Offsets are taken before each name is appended. For key "a" with short names "x" and "yy", testo
// is "a, x, yy" and valori is (3,4),(6,8).
firma firma_di(std::string_view chiave, const std::vector<const campo_chiave*>& campi) {
  firma f{std::string(chiave), {}};
  for (const campo_chiave* c : campi) {
    f.testo += ", ";
    f.valori.emplace_back(f.testo.size(), f.testo.size() + c->breve.size());
    f.testo += c->breve;
  }
  return f;
}

// `s` with the characters a snippet gives a meaning escaped.
std::string letterale(std::string_view s) {
  // Each '$', '}' or '\\' gets a backslash before it, so a key or a name is inserted literally
  // rather than read as snippet syntax.
  std::string e;
  for (char c : s) {
    if (c == '$' || c == '}' || c == '\\') e += '\\';
    e += c;
  }
  return e;
}

}  // namespace

// Returns an empty array when no line is at `p` or the cursor is among the values. Otherwise it
// offers every key valid in the current part, then every section head of this source, each
// replacing the key written so far up to the cursor. Kind 14 and 9 are the protocol's Keyword and
// Module, and insertTextFormat 2 is Snippet, 1 plain text.
nlohmann::json completamento(const documento_sorgente& d, posizione_lsp p, bool snippet) {
  nlohmann::json voci = nlohmann::json::array();
  const auto qui = riga_alla_posizione(d, p);
  if (!qui) return voci;
  const std::string_view riga = qui->testo;
  const size_t byte = qui->byte;
  const riga_analizzata& a = qui->analisi;
  const std::optional<parte_testo> parte = qui->parti[qui->numero];
  if (campo_al_byte(a, riga, byte)) return voci;  // among the values

  // What is replaced: the key field written so far.
  const size_t inizio = a.chiave ? std::min(a.chiave->inizio, byte) : byte;
  const intervallo_lsp r{{p.riga, carattere_del_byte(riga, inizio, d.codifica)}, p};

  if (parte) {
    for (std::string_view k : chiavi_della_parte(*parte)) {
      const auto chiavi = chiavi_del_campo(k, *parte);
      const auto campi = campi_delle_chiavi(chiavi);
      std::string testo(k), modello = letterale(k);
      for (size_t i = 0; i < campi.size(); ++i) {
        testo += ", ";
        // Placeholders are numbered from 1. For key "k" with values "a" and "b", the snippet is
        // "k, ${1:a}, ${2:b}" and the plain text "k, , ".
        modello += ", ${" + std::to_string(i + 1) + ":" + letterale(campi[i]->breve) + "}";
      }
      nlohmann::json v = {{"label", std::string(k)},
                          {"kind", 14},
                          {"detail", firma_di(k, campi).testo},
                          {"textEdit", {{"range", json_intervallo(r)}, {"newText", snippet ? modello : testo}}},
                          {"insertTextFormat", snippet ? 2 : 1}};
      // Documentation comes from the first matching key's paragraph only, and only when there is
      // one.
      if (!chiavi.empty())
        v["documentation"] = {{"kind", "markdown"}, {"value", paragrafo(riferimento_md, chiavi[0]->paragrafo)}};
      voci.push_back(v);
    }
  }
  for (std::string_view s : sezioni_del_sorgente(d.sorgente))
    voci.push_back({{"label", std::string(s)},
                    {"kind", 9},
                    {"detail", "sezione"},
                    {"textEdit", {{"range", json_intervallo(r)}, {"newText", std::string(s)}}}});
  return voci;
}

// Null when no line is at `p`, the cursor is not in a value field, or the line expects no values.
// The label starts with the line's key names joined by single spaces.
nlohmann::json aiuto_firma(const documento_sorgente& d, posizione_lsp p) {
  const auto qui = riga_alla_posizione(d, p);
  if (!qui) return nullptr;
  const riga_analizzata& a = qui->analisi;
  const std::optional<size_t> i = campo_al_byte(a, qui->testo, qui->byte);
  if (!i || a.attesi.empty()) return nullptr;
  std::string chiave;
  for (const chiave_sorgente* k : a.chiavi) chiave += (chiave.empty() ? "" : " ") + std::string(k->nome);
  const firma f = firma_di(chiave, a.attesi);
  nlohmann::json valori = nlohmann::json::array();
  for (size_t k = 0; k < a.attesi.size(); ++k) {
    const campo_chiave& c = *a.attesi[k];
    std::string doc(c.nome);
    if (!c.unita.empty()) doc += " (" + std::string(c.unita) + ")";
    doc += ": " + destinazione_di(c, std::nullopt);
    // Each parameter label is the offset pair into the signature's text rather than a string.
    valori.push_back({{"label", {f.valori[k].first, f.valori[k].second}}, {"documentation", doc}});
  }
  // Past the last value: none is active.
  const size_t attivo = std::min(*i, a.attesi.size());
  return {{"signatures", {{{"label", f.testo}, {"parameters", valori}, {"activeParameter", attivo}}}},
          {"activeSignature", 0},
          {"activeParameter", attivo}};
}
