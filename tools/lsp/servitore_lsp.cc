#include "servitore_lsp.h"

#include <algorithm>

#include "editor_sorgente.h"
#include "formattazione.h"
#include "json_lsp.h"
#include "platform/testo_percorso.h"
#include "uri.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The protocol's error codes.
constexpr int errore_analisi = -32700;
constexpr int richiesta_non_valida = -32600;
constexpr int metodo_sconosciuto = -32601;
constexpr int parametri_non_validi = -32602;
constexpr int errore_interno = -32603;
constexpr int non_inizializzato = -32002;

// Parameters the request cannot do with.
struct parametri_errati {
  std::string motivo;
};

bool prima(const posizione_lsp& a, const posizione_lsp& b) {
  return a.riga < b.riga || (a.riga == b.riga && a.carattere < b.carattere);
}
bool si_toccano(const intervallo_lsp& a, const intervallo_lsp& b) {
  return !prima(a.fine, b.inizio) && !prima(b.fine, a.inizio);
}

bool offre(const json& elenco, std::string_view codifica) {
  if (!elenco.is_array()) return false;
  return std::any_of(elenco.begin(), elenco.end(), [&](const json& e) { return e.is_string() && e == codifica; });
}

const json* in(const json& j, std::initializer_list<const char*> chiavi) {
  const json* p = &j;
  for (const char* k : chiavi) {
    if (!p->is_object() || !p->contains(k)) return nullptr;
    p = &(*p)[k];
  }
  return p;
}

}  // namespace

servitore_lsp::servitore_lsp(piattaforma& base, disco_lsp& disco, std::function<void(const json&)> invia)
    : base_(base), disco_(disco), invia_(std::move(invia)) {
  lavoratore_ = std::thread([this] { lavora(); });
}

servitore_lsp::~servitore_lsp() {
  {
    std::lock_guard l(m_);
    ferma_ = true;
  }
  cv_.notify_all();
  lavoratore_.join();
}

const std::map<std::string, servitore_lsp::gestore, std::less<>>& servitore_lsp::richieste() {
  static const std::map<std::string, gestore, std::less<>> t = {
      {"initialize", &servitore_lsp::inizializza},
      {"shutdown", &servitore_lsp::arresta},
      {"textDocument/hover", &servitore_lsp::passaggio_su},
      {"textDocument/completion", &servitore_lsp::completa},
      {"textDocument/signatureHelp", &servitore_lsp::firma},
      {"textDocument/documentSymbol", &servitore_lsp::simboli_di},
      {"textDocument/formatting", &servitore_lsp::formatta_documento},
      {"textDocument/codeAction", &servitore_lsp::azioni},
      {"textDocument/inlayHint", &servitore_lsp::suggerimenti_di},
  };
  return t;
}

const std::map<std::string, servitore_lsp::gestore, std::less<>>& servitore_lsp::notifiche() {
  static const std::map<std::string, gestore, std::less<>> t = {
      {"initialized", &servitore_lsp::inizializzato},
      {"exit", &servitore_lsp::esci},
      {"textDocument/didOpen", &servitore_lsp::aperto},
      {"textDocument/didChange", &servitore_lsp::cambiato},
      {"textDocument/didSave", &servitore_lsp::salvato},
      {"textDocument/didClose", &servitore_lsp::chiuso},
      {"workspace/didChangeWorkspaceFolders", &servitore_lsp::cartelle_cambiate},
  };
  return t;
}

// --- messages ------------------------------------------------------------------

void servitore_lsp::ricevi(const json& m) {
  if (!m.is_object()) return errore(nullptr, richiesta_non_valida, "un messaggio è un oggetto JSON");
  const json* metodo = in(m, {"method"});
  const json* id = in(m, {"id"});
  if (!metodo) {
    // A response to a request of the server's (it sends none), or nothing.
    if (!id) errore(nullptr, richiesta_non_valida, "messaggio senza \"method\"");
    return;
  }
  if (!metodo->is_string()) return errore(id ? *id : json(nullptr), richiesta_non_valida, "\"method\" non è un testo");
  if (id && !id->is_string() && !id->is_number_integer())
    return errore(nullptr, richiesta_non_valida, "\"id\" non è un numero né un testo");
  const std::string nome = *metodo;
  const json parametri = m.contains("params") ? m["params"] : json::object();

  if (!id) {
    // Notifications: before initialize only exit counts; unknown ones are
    // passed over, as the protocol says.
    if (!inizializzato_ && nome != "exit") return;
    auto g = notifiche().find(nome);
    if (g == notifiche().end()) return;
    try {
      (this->*(g->second))(nullptr, parametri);
    } catch (const parametri_errati& e) {
      registro(1, nome + ": " + e.motivo);
    } catch (const json::exception& e) {
      registro(1, nome + ": parametri non validi (" + e.what() + ")");
    }
    return;
  }
  if (!inizializzato_ && nome != "initialize") return errore(*id, non_inizializzato, "il servitore non è inizializzato");
  if (arresto_) return errore(*id, richiesta_non_valida, "il servitore è stato arrestato (shutdown)");
  auto g = richieste().find(nome);
  if (g == richieste().end()) return errore(*id, metodo_sconosciuto, "metodo sconosciuto: " + nome);
  try {
    (this->*(g->second))(*id, parametri);
  } catch (const parametri_errati& e) {
    errore(*id, parametri_non_validi, e.motivo);
  } catch (const json::exception& e) {
    errore(*id, parametri_non_validi, std::string("parametri non validi: ") + e.what());
  } catch (const std::exception& e) {
    errore(*id, errore_interno, e.what());
  }
}

void servitore_lsp::malformato(const std::string& motivo) { errore(nullptr, errore_analisi, motivo); }

void servitore_lsp::rispondi(const json& id, json risultato) {
  invia_({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(risultato)}});
}

void servitore_lsp::errore(const json& id, int codice, const std::string& messaggio) {
  invia_({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", codice}, {"message", messaggio}}}});
}

void servitore_lsp::registro(int tipo, const std::string& messaggio) {
  invia_({{"jsonrpc", "2.0"}, {"method", "window/logMessage"}, {"params", {{"type", tipo}, {"message", messaggio}}}});
}

// --- life ------------------------------------------------------------------------

void servitore_lsp::inizializza(const json& id, const json& p) {
  if (inizializzato_) return errore(id, richiesta_non_valida, "initialize è già stato chiesto");
  const json* codifiche = in(p, {"capabilities", "general", "positionEncodings"});
  const json* offset = in(p, {"capabilities", "offsetEncoding"});
  const bool utf8 = (codifiche && offre(*codifiche, "utf-8")) || (offset && offre(*offset, "utf-8"));
  codifica_ = utf8 ? codifica_posizioni::utf8 : codifica_posizioni::utf16;
  const json* snippet = in(p, {"capabilities", "textDocument", "completion", "completionItem", "snippetSupport"});
  snippet_ = snippet && snippet->is_boolean() && snippet->get<bool>();

  std::vector<fs::path> cartelle;
  if (const json* w = in(p, {"workspaceFolders"}); w && w->is_array()) {
    for (const json& f : *w)
      if (const json* u = in(f, {"uri"}); u && u->is_string())
        if (auto c = percorso_da_uri(u->get<std::string>())) cartelle.push_back(*c);
  } else if (const json* r = in(p, {"rootUri"}); r && r->is_string()) {
    if (auto c = percorso_da_uri(r->get<std::string>())) cartelle.push_back(*c);
  } else if (const json* r = in(p, {"rootPath"}); r && r->is_string()) {
    cartelle.push_back(percorso_da_testo(r->get<std::string>()));
  }
  {
    std::lock_guard l(m_);
    cartelle_ = cartelle;
    cartelle_date_ = !cartelle.empty();
  }
  inizializzato_ = true;

  const char* nome_codifica = codifica_ == codifica_posizioni::utf8 ? "utf-8" : "utf-16";
  json r = {
      {"capabilities",
       {{"positionEncoding", nome_codifica},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
        {"hoverProvider", true},
        {"completionProvider", {{"triggerCharacters", {"["}}}},
        {"signatureHelpProvider", {{"triggerCharacters", {","}}, {"retriggerCharacters", {" "}}}},
        {"documentSymbolProvider", true},
        {"documentFormattingProvider", true},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        {"inlayHintProvider", true},
        {"workspace", {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}}}},
      {"serverInfo", {{"name", "scenario lsp"}}}};
  // The older form of the same choice, for clients that offered it so.
  if (offset) r["offsetEncoding"] = nome_codifica;
  rispondi(id, r);
}

void servitore_lsp::inizializzato(const json&, const json&) {}

void servitore_lsp::arresta(const json& id, const json&) {
  arresto_ = true;
  rispondi(id, nullptr);
}

void servitore_lsp::esci(const json&, const json&) { finito_ = true; }

// --- documents -------------------------------------------------------------------

const servitore_lsp::documento& servitore_lsp::documento_di(const json& p) const {
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  auto d = documenti_.find(uri);
  if (d == documenti_.end()) throw parametri_errati{"documento non aperto: " + uri};
  return d->second;
}

sorgente_build servitore_lsp::sorgente_di(const documento& d) const {
  const std::string nome = testo_percorso(d.percorso.filename());
  if (nome == "linea.txt" || nome.ends_with("_linea.txt")) return sorgente_build::linea;
  if (nome == "treno.txt" || nome.ends_with("-.txt")) return sorgente_build::treno;
  return sorgente_build::nessuna;
}

void servitore_lsp::aperto(const json&, const json& p) {
  const json& t = p.at("textDocument");
  const std::string uri = t.at("uri").get<std::string>();
  documento d;
  const std::optional<fs::path> percorso = percorso_da_uri(uri);
  if (percorso) d.percorso = percorso->lexically_normal();
  d.testo = testo_documento(t.at("text").get<std::string>());
  d.versione = t.contains("version") && t["version"].is_number_integer() ? t["version"].get<int64_t>() : 0;
  {
    std::lock_guard l(m_);
    if (percorso) {
      uri_aperti_[d.percorso] = uri;
      // Without workspace folders, a document's folder counts as opened.
      if (!cartelle_date_ && std::find(cartelle_.begin(), cartelle_.end(), d.percorso.parent_path()) == cartelle_.end())
        cartelle_.push_back(d.percorso.parent_path());
    }
    documenti_[uri] = std::move(d);
  }
  if (!percorso || !scenario_del(*percorso)) {
    registro(3, uri + ": non è un testo di uno scenario (una cartella di scenario o NOME_linea.txt e "
                      "NOME_NUMERO-.txt): nessuna diagnostica");
    return;
  }
  programma(*percorso);
}

void servitore_lsp::cambiato(const json&, const json& p) {
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  fs::path percorso;
  {
    std::lock_guard l(m_);
    auto d = documenti_.find(uri);
    if (d == documenti_.end()) throw parametri_errati{"documento non aperto: " + uri};
    for (const json& c : p.at("contentChanges")) {
      const std::string nuovo = c.at("text").get<std::string>();
      if (c.contains("range")) {
        const intervallo_lsp r = intervallo_json(c["range"]);
        d->second.testo.sostituisci(r.inizio, r.fine, nuovo, codifica_);
      } else {
        d->second.testo = testo_documento(nuovo);
      }
    }
    const json* v = in(p, {"textDocument", "version"});
    if (v && v->is_number_integer()) d->second.versione = v->get<int64_t>();
    percorso = d->second.percorso;
  }
  if (!percorso.empty()) programma(percorso);
}

void servitore_lsp::salvato(const json&, const json& p) {
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  if (auto percorso = percorso_da_uri(uri)) programma(percorso->lexically_normal());
}

void servitore_lsp::chiuso(const json&, const json& p) {
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  fs::path percorso;
  {
    std::lock_guard l(m_);
    auto d = documenti_.find(uri);
    if (d == documenti_.end()) return;
    percorso = d->second.percorso;
    documenti_.erase(d);
    uri_aperti_.erase(percorso);
  }
  if (percorso.empty()) return;
  const std::optional<scenario_lsp> s = scenario_del(percorso);
  if (!s) return;
  std::lock_guard l(m_);
  const std::vector<fs::path> file = s->tutti();
  const bool altri = std::any_of(file.begin(), file.end(), [&](const fs::path& f) { return uri_aperti_.contains(f); });
  if (altri) {
    // The closed buffer's text is now the one on disk.
    ++generazioni_[s->chiave];
    in_attesa_[s->chiave] = *s;
    if (std::find(coda_.begin(), coda_.end(), s->chiave) == coda_.end()) coda_.push_back(s->chiave);
    cv_.notify_all();
    return;
  }
  // No text of the scenario open: its diagnostics go, and no pending build
  // brings them back.
  ++generazioni_[s->chiave];
  for (const fs::path& f : file) {
    const std::string u = uri_di(f);
    auto q = pubblicati_.find(u);
    if (q == pubblicati_.end()) continue;
    if (!q->second.diagnostiche.empty())
      invia_({{"jsonrpc", "2.0"},
              {"method", "textDocument/publishDiagnostics"},
              {"params", {{"uri", u}, {"diagnostics", json::array()}}}});
    pubblicati_.erase(q);
  }
}

void servitore_lsp::cartelle_cambiate(const json&, const json& p) {
  const json& e = p.at("event");
  std::lock_guard l(m_);
  for (const json& f : e.at("removed"))
    if (auto c = percorso_da_uri(f.at("uri").get<std::string>()))
      std::erase(cartelle_, *c);
  for (const json& f : e.at("added"))
    if (auto c = percorso_da_uri(f.at("uri").get<std::string>())) cartelle_.push_back(*c);
  cartelle_date_ = true;
}

// --- files and scenarios ----------------------------------------------------------

bool servitore_lsp::dentro_cartelle(const fs::path& p) const {
  std::error_code e;
  const fs::path file = fs::weakly_canonical(p, e);
  if (e) return false;
  for (const fs::path& c : cartelle_) {
    const fs::path cartella = fs::weakly_canonical(c, e);
    if (e) continue;
    auto [fc, ff] = std::mismatch(cartella.begin(), cartella.end(), file.begin(), file.end());
    // A trailing empty component ("dir/") matches anything.
    if (fc == cartella.end() || (std::next(fc) == cartella.end() && fc->empty())) return true;
  }
  return false;
}

std::string servitore_lsp::uri_di(const fs::path& p) const {
  auto u = uri_aperti_.find(p);
  return u != uri_aperti_.end() ? u->second : uri_da_percorso(p);
}

std::optional<scenario_lsp> servitore_lsp::scenario_del(const fs::path& p) {
  // The disk only inside the opened folders.
  class recintato : public disco_lsp {
   public:
    recintato(const servitore_lsp& s) : s_(s) {}
    esito leggi(const fs::path& p, std::string& c) override {
      if (!dentro(p)) return esito::fallito("fuori dalle cartelle aperte nell'editor");
      return s_.disco_.leggi(p, c);
    }
    bool e_file(const fs::path& p) override { return dentro(p) && s_.disco_.e_file(p); }
    std::vector<std::string> elenca(const fs::path& c) override {
      return dentro(c) ? s_.disco_.elenca(c) : std::vector<std::string>{};
    }

   private:
    bool dentro(const fs::path& p) {
      std::lock_guard l(s_.m_);
      return s_.dentro_cartelle(p);
    }
    const servitore_lsp& s_;
  } disco(*this);
  std::vector<fs::path> aperti;
  {
    std::lock_guard l(m_);
    for (const auto& [f, u] : uri_aperti_) aperti.push_back(f);
  }
  const auto esiste = [&](const fs::path& f) {
    return std::find(aperti.begin(), aperti.end(), f) != aperti.end() || disco.e_file(f);
  };
  return scenario_di(p, esiste, aperti, disco);
}

void servitore_lsp::programma(const fs::path& p) {
  const std::optional<scenario_lsp> s = scenario_del(p);
  if (!s) return;
  {
    std::lock_guard l(m_);
    ++generazioni_[s->chiave];
    in_attesa_[s->chiave] = *s;
    if (std::find(coda_.begin(), coda_.end(), s->chiave) == coda_.end()) coda_.push_back(s->chiave);
  }
  cv_.notify_all();
}

// --- builds -----------------------------------------------------------------------

void servitore_lsp::lavora() {
  std::unique_lock l(m_);
  for (;;) {
    cv_.wait(l, [&] { return ferma_ || !coda_.empty(); });
    if (ferma_) return;
    const std::string chiave = coda_.front();
    coda_.pop_front();
    const scenario_lsp s = in_attesa_.at(chiave);
    in_attesa_.erase(chiave);
    const uint64_t generazione = generazioni_[chiave];
    lavorando_ = true;
    l.unlock();
    costruisci(s, generazione);
    l.lock();
    lavorando_ = false;
    cv_.notify_all();
  }
}

void servitore_lsp::attendi_costruzioni() {
  std::unique_lock l(m_);
  cv_.wait(l, [&] { return coda_.empty() && !lavorando_; });
}

void servitore_lsp::costruisci(const scenario_lsp& s, uint64_t generazione) {
  const lettore_testi leggi = [&](const fs::path& p) {
    fonte_testo f;
    {
      std::lock_guard l(m_);
      if (auto u = uri_aperti_.find(p); u != uri_aperti_.end()) {
        const documento& d = documenti_.at(u->second);
        f.letto = f.aperto = true;
        f.byte = d.testo.testo();
        f.versione = d.versione;
        return f;
      }
      if (!dentro_cartelle(p)) {
        f.motivo = "è fuori dalle cartelle aperte nell'editor";
        return f;
      }
    }
    if (esito e = disco_.leggi(p, f.byte); !e)
      f.motivo = e.motivo;
    else
      f.letto = true;
    return f;
  };
  costruzione_lsp b;
  try {
    b = costruisci_scenario(s, leggi, base_);
  } catch (const std::exception& e) {
    registro(1, "costruzione di " + s.chiave + " fallita: " + e.what());
    return;
  }

  std::lock_guard l(m_);
  // A newer change has come: these results are stale.
  if (generazioni_[s.chiave] != generazione) return;
  std::map<fs::path, pubblicazione> per_file =
      diagnostiche_per_file(b, s, codifica_, [&](const fs::path& f) { return uri_di(f); });
  for (const fs::path& f : s.tutti()) per_file.try_emplace(f);
  for (auto& [f, q] : per_file) {
    const std::string u = uri_di(f);
    auto prima = pubblicati_.find(u);
    const bool aveva = prima != pubblicati_.end() && !prima->second.diagnostiche.empty();
    if (q.diagnostiche.empty() && !aveva && !uri_aperti_.contains(f)) continue;
    json d = json::array();
    for (const diagnostica_pubblicata& x : q.diagnostiche) d.push_back(x.diagnostica);
    json parametri = {{"uri", u}, {"diagnostics", std::move(d)}};
    if (q.versione) parametri["version"] = *q.versione;
    invia_({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", std::move(parametri)}});
    pubblicati_[u] = {q.versione, std::move(q.diagnostiche)};
  }
}

// --- the editor's questions --------------------------------------------------------

void servitore_lsp::passaggio_su(const json& id, const json& p) {
  const documento& d = documento_di(p);
  const sorgente_build s = sorgente_di(d);
  if (s == sorgente_build::nessuna) return rispondi(id, nullptr);
  rispondi(id, passaggio({d.testo, s, codifica_}, posizione_json(p.at("position"))));
}

void servitore_lsp::completa(const json& id, const json& p) {
  const documento& d = documento_di(p);
  const sorgente_build s = sorgente_di(d);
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
  const testo_documento nuovo(formatta(d.testo.testo()));
  json modifiche = json::array();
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
  std::lock_guard l(m_);
  auto q = pubblicati_.find(uri);
  // Fixes of another version of the text would land on the wrong characters.
  if (q == pubblicati_.end() || q->second.versione != d.versione) return rispondi(id, a);
  for (const diagnostica_pubblicata& x : q->second.diagnostiche) {
    if (!x.titolo || !si_toccano(x.intervallo, richiesto)) continue;
    a.push_back({{"title", *x.titolo},
                 {"kind", "quickfix"},
                 {"diagnostics", {x.diagnostica}},
                 {"isPreferred", true},
                 {"edit", {{"changes", {{uri, {x.modifica}}}}}}});
  }
  rispondi(id, a);
}
