// The editor's questions about an open text: each answered from the text
// alone, or, for the quick fixes, from the diagnostics last published for
// that very version.
#include "editor_sorgente.h"
#include "formattazione.h"
#include "json_lsp.h"
#include "servitore_lsp.h"

using json = nlohmann::json;

namespace {

// Strict order by row, then by character.
bool prima(const posizione_lsp& a, const posizione_lsp& b) {
  return a.riga < b.riga || (a.riga == b.riga && a.carattere < b.carattere);
}
// The ranges touch when neither ends before the other starts; ends count, so [(1,2),(1,5)] and the
// empty range at (1,5) touch.
bool si_toccano(const intervallo_lsp& a, const intervallo_lsp& b) {
  return !prima(a.fine, b.inizio) && !prima(b.fine, a.inizio);
}

}  // namespace

// --- the editor's questions --------------------------------------------------------

void servitore_lsp::passaggio_su(const json& id, const json& p) {
  // documento_di throws for a document that is not open, and ricevi answers that as invalid
  // params; a file that is neither a line nor a train source gets an empty answer.
  const documento& d = documento_di(p);
  const sorgente_build s = sorgente_di(d);
  if (s == sorgente_build::nessuna) return rispondi(id, nullptr);
  rispondi(id, passaggio({d.testo, s, codifica_}, posizione_json(p.at("position"))));
}

void servitore_lsp::completa(const json& id, const json& p) {
  const documento& d = documento_di(p);
  const sorgente_build s = sorgente_di(d);
  // Questions whose answer is a list get an empty array rather than null.
  if (s == sorgente_build::nessuna) return rispondi(id, json::array());
  rispondi(id, completamento({d.testo, s, codifica_}, posizione_json(p.at("position")), snippet_));
}

void servitore_lsp::firma(const json& id, const json& p) {
  const documento& d = documento_di(p);
  const sorgente_build s = sorgente_di(d);
  if (s == sorgente_build::nessuna) return rispondi(id, nullptr);
  rispondi(id, aiuto_firma({d.testo, s, codifica_}, posizione_json(p.at("position"))));
}

void servitore_lsp::simboli_di(const json& id, const json& p) {
  const documento& d = documento_di(p);
  const sorgente_build s = sorgente_di(d);
  if (s == sorgente_build::nessuna) return rispondi(id, json::array());
  rispondi(id, simboli({d.testo, s, codifica_}));
}

void servitore_lsp::suggerimenti_di(const json& id, const json& p) {
  const documento& d = documento_di(p);
  const sorgente_build s = sorgente_di(d);
  if (s == sorgente_build::nessuna) return rispondi(id, json::array());
  rispondi(id, suggerimenti({d.testo, s, codifica_}, intervallo_json(p.at("range"))));
}

void servitore_lsp::formatta_documento(const json& id, const json& p) {
  const documento& d = documento_di(p);
  if (sorgente_di(d) == sorgente_build::nessuna) return rispondi(id, json::array());
  // Formats the whole text and answers with the lines that differ.
  const testo_documento nuovo(formatta(d.testo.testo()));
  json modifiche = json::array();
  // A formatting that changed the number of lines is answered with one edit over the whole text,
  // from its start to its end position.
  if (nuovo.righe() != d.testo.righe()) {
    // Never so: the formatting keeps the lines. The whole text, then.
    modifiche.push_back({{"range", json_intervallo({{0, 0}, d.testo.posizione(d.testo.testo().size(), codifica_)})},
                         {"newText", nuovo.testo()}});
    return rispondi(id, modifiche);
  }
  for (size_t i = 0; i < d.testo.righe(); ++i) {
    const std::string_view prima = d.testo.riga(i), dopo = nuovo.riga(i);
    if (prima == dopo) continue;
    const auto n = static_cast<int64_t>(i);
    // Each changed line is replaced whole, from character 0 to its end in characters; a text that
    // is already formatted gives an empty array.
    modifiche.push_back({{"range", json_intervallo({{n, 0}, {n, carattere_del_byte(prima, prima.size(), codifica_)}})},
                         {"newText", std::string(dopo)}});
  }
  rispondi(id, modifiche);
}

void servitore_lsp::azioni(const json& id, const json& p) {
  const documento& d = documento_di(p);
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  const intervallo_lsp richiesto = intervallo_json(p.at("range"));
  json a = json::array();
  // pubblicati_ is written by the worker's builds, hence the lock.
  std::lock_guard l(m_);
  auto q = pubblicati_.find(uri);
  // Fixes of another version of the text would land on the wrong characters.
  if (q == pubblicati_.end() || q->second.versione != d.versione) return rispondi(id, a);
  for (const diagnostica_pubblicata& x : q->second.diagnostiche) {
    // Only diagnostics that have a title (the ones that carry a fix) and whose range touches the
    // requested one are offered.
    if (!x.titolo || !si_toccano(x.intervallo, richiesto)) continue;
    // Each becomes a preferred quickfix that applies its single edit to this document.
    a.push_back({{"title", *x.titolo},
                 {"kind", "quickfix"},
                 {"diagnostics", {x.diagnostica}},
                 {"isPreferred", true},
                 {"edit", {{"changes", {{uri, {x.modifica}}}}}}});
  }
  rispondi(id, a);
}
