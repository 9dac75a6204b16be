/*
 * Turns a build's results into per-file publications for the protocol. diagnostiche_per_file wraps
 * each recorded text in a testo_documento and seeds that file's entry with its version. It then
 * converts each diagnostic's place into a range with intervallo_del_luogo and builds the
 * Diagnostic JSON. Related places are resolved to their own files' texts through file_del_luogo,
 * and a fix is carried both in the JSON's data and in the published entry's title and edit.
 */
#include "diagnostiche_lsp.h"

#include <algorithm>

#include "diagnosi/riga_gnu.h"
#include "json_lsp.h"

namespace fs = std::filesystem;

namespace {

// The protocol's DiagnosticSeverity: 1 Error, 2 Warning, 3 Information; any other value becomes 3.
int gravita_lsp(gravita g) {
  switch (g) {
    case gravita::errore: return 1;
    case gravita::avviso: return 2;
    case gravita::nota: return 3;
  }
  return 3;
}

}  // namespace

intervallo_lsp intervallo_del_luogo(const luogo_testo& l, const testo_documento& t, codifica_posizioni c) {
  // A row of 0 or less gives the default range at the start of the text.
  if (l.riga <= 0) return {};
  const auto n = static_cast<size_t>(l.riga - 1);
  const std::string_view riga = t.riga(n);
  const auto r = static_cast<int64_t>(n);
  const auto fine_riga = posizione_lsp{r, carattere_del_byte(riga, riga.size(), c)};
  // No column: the whole line, from character 0 to its end.
  if (l.colonna <= 0) return {{r, 0}, fine_riga};
  const size_t da = byte_della_colonna(riga, l.colonna);
  const posizione_lsp inizio{r, carattere_del_byte(riga, da, c)};
  // An explicit end is measured on its own line, at its own column.
  if (l.riga_fine > 0) {
    const auto m = static_cast<size_t>(l.riga_fine - 1);
    const std::string_view altra = t.riga(m);
    const posizione_lsp fine{static_cast<int64_t>(m),
                             carattere_del_byte(altra, byte_della_colonna(altra, l.colonna_fine), c)};
    return {inizio, fine};
  }
  // To the end of the field.
  size_t a = std::min(riga.find(',', da), riga.size());
  while (a > da && (riga[a - 1] == ' ' || riga[a - 1] == '\t')) --a;
  // An empty field still gets one character, or none at the line's end.
  if (a == da) a = std::min(da + 1, riga.size());
  return {inizio, {r, carattere_del_byte(riga, a, c)}};
}

std::map<fs::path, pubblicazione> diagnostiche_per_file(const costruzione_lsp& b, const scenario_lsp& s,
                                                        codifica_posizioni c,
                                                        const std::function<std::string(const fs::path&)>& uri) {
  std::map<fs::path, pubblicazione> p;
  // A file with no recorded text is measured against an empty text.
  static const testo_documento vuoto;
  std::map<fs::path, testo_documento> testi;
  for (const auto& [f, t] : b.testi) {
    testi.emplace(f, testo_documento(t.utf8));
    // Every recorded text gets an entry, even when it has no diagnostics.
    p[f].versione = t.versione;
  }
  const auto testo_di = [&](const fs::path& f) -> const testo_documento& {
    auto i = testi.find(f);
    return i == testi.end() ? vuoto : i->second;
  };
  for (const auto& [file, d] : b.diagnostiche) {
    const testo_documento& t = testo_di(file);
    diagnostica_pubblicata q;
    q.intervallo = intervallo_del_luogo(d.dove, t, c);
    nlohmann::json j = {{"range", json_intervallo(q.intervallo)},
                        {"severity", gravita_lsp(d.livello)},
                        {"code", codice_di(d)},
                        {"source", "scenario"},
                        {"message", d.testo}};
    if (!d.correlati.empty()) {
      j["relatedInformation"] = nlohmann::json::array();
      for (const luogo_correlato& k : d.correlati) {
        const fs::path altro = file_del_luogo(s, k.dove);
        j["relatedInformation"].push_back(
            {{"location", {{"uri", uri(altro)}, {"range", json_intervallo(intervallo_del_luogo(k.dove, testo_di(altro), c))}}},
             {"message", k.testo}});
      }
    }
    if (d.rimedio) {
      q.titolo = d.rimedio->titolo;
      // The fix's range is measured in the diagnostic's own file.
      q.modifica = {{"range", json_intervallo(intervallo_del_luogo(d.rimedio->dove, t, c))},
                    {"newText", d.rimedio->testo}};
      j["data"] = {{"fix", {{"title", *q.titolo}, {"edit", q.modifica}}}};
    }
    q.diagnostica = std::move(j);
    p[file].diagnostiche.push_back(std::move(q));
  }
  return p;
}
