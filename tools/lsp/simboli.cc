// The outline: each section with the stations, signals, slowdowns and signs
// under it, for the editor's outline and breadcrumbs.
#include <string>

#include "editor_sorgente.h"
#include "json_lsp.h"
#include "riga_sorgente.h"

namespace {

// The symbol kinds of the protocol used here.
constexpr int tipo_sezione = 3;      // Namespace
constexpr int tipo_stazione = 23;    // Struct
constexpr int tipo_segnale = 24;     // Event
constexpr int tipo_rallentamento = 8;  // Field
constexpr int tipo_cartello = 15;    // String

// Field `i` of the line as written, with one pair of enclosing double quotes removed; empty when
// the line has fewer fields, so a short line gives empty names and details rather than failing.
std::string_view campo(std::string_view riga, const riga_analizzata& a, size_t i) {
  if (i >= a.campi.size()) return {};
  std::string_view c = riga.substr(a.campi[i].inizio, a.campi[i].fine - a.campi[i].inizio);
  if (c.size() >= 2 && c.front() == '"' && c.back() == '"') c = c.substr(1, c.size() - 2);
  return c;
}

}  // namespace

// Walks every line once: a header opens a section at the root, and each recognised key after it
// becomes a child of that section; key lines before the first header go straight to the root.
nlohmann::json simboli(const documento_sorgente& d) {
  nlohmann::json radice = nlohmann::json::array();
  // Points into `radice`; it stays valid because, while a section is open, `radice` grows only at
  // a header, which resets the pointer at once.
  nlohmann::json* sezione = nullptr;
  const auto parti = parti_delle_righe(d.testo, d.sorgente);
  // The whole of line `n`, from its first unit to its end counted in the editor's encoding.
  const auto ultima = [&](size_t n) {
    const std::string_view r = d.testo.riga(n);
    return intervallo_lsp{{static_cast<int64_t>(n), 0},
                          {static_cast<int64_t>(n), carattere_del_byte(r, r.size(), d.codifica)}};
  };
  for (size_t n = 0; n < d.testo.righe(); ++n) {
    const std::string_view riga = d.testo.riga(n);
    const riga_analizzata a = analizza_riga(riga, parti[n]);
    if (!a.chiave || a.spenta) continue;
    const intervallo_lsp tutta = ultima(n);
    const intervallo_lsp chiave{{tutta.inizio.riga, carattere_del_byte(riga, a.chiave->inizio, d.codifica)},
                                {tutta.inizio.riga, carattere_del_byte(riga, a.chiave->fine, d.codifica)}};
    if (a.intestazione) {
      radice.push_back({{"name", std::string(riga.substr(a.chiave->inizio, a.chiave->fine - a.chiave->inizio))},
                        {"kind", tipo_sezione},
                        {"range", json_intervallo(tutta)},
                        {"selectionRange", json_intervallo(chiave)},
                        {"children", nlohmann::json::array()}});
      sezione = &radice.back();
      continue;
    }
    // A line may carry several keys; only the four below give symbols, and any other is skipped.
    for (const chiave_sorgente* k : a.chiavi) {
      std::string nome, dettaglio;
      int tipo = 0;
      const std::string posizione(campo(riga, a, 0));
      if (k->nome == "stazione") {
        // The name is the 17th value: for `stazione, 2600, ..., LAGO VERDE` the symbol is LAGO
        // VERDE, with detail "stazione a 2600 m".
        nome = campo(riga, a, 16);
        dettaglio = "stazione a " + posizione + " m";
        tipo = tipo_stazione;
      } else if (k->nome == "segnale") {
        nome = "segnale a " + posizione + " m";
        tipo = tipo_segnale;
      } else if (k->nome == "rallentamento") {
        nome = "rallentamento a " + posizione + " m";
        // For `rallentamento, 3600, 30, 300, ...` this gives "rallentamento a 3600 m" with detail
        // "30 km/h per 300 m".
        dettaglio = std::string(campo(riga, a, 1)) + " km/h per " + std::string(campo(riga, a, 2)) + " m";
        tipo = tipo_rallentamento;
      } else if (k->nome == "cartello indicatore") {
        nome = campo(riga, a, 1);
        dettaglio = "cartello a " + posizione + " m";
        tipo = tipo_cartello;
      } else {
        continue;
      }
      // An empty name, such as a station line without its 17th value, falls back to the key's own
      // name.
      if (nome.empty()) nome = k->nome;
      nlohmann::json s = {{"name", nome},
                          {"kind", tipo},
                          {"range", json_intervallo(tutta)},
                          {"selectionRange", json_intervallo(chiave)}};
      if (!dettaglio.empty()) s["detail"] = dettaglio;
      if (sezione) {
        (*sezione)["children"].push_back(s);
        // The section runs to its last line.
        (*sezione)["range"]["end"] = json_posizione(tutta.fine);
      } else {
        radice.push_back(s);
      }
    }
  }
  return radice;
}
