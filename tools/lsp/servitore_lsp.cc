/*
 * Receives the protocol's JSON-RPC messages, checks their shape and routes them by method name to
 * member handlers, answering through invia_ with results or JSON-RPC errors. Requests and
 * notifications go through two separate static name tables. Handlers report bad parameters by
 * throwing; for a request, ricevi turns the throw into an error reply, and for a notification into
 * a log message. inizializzato_ and arresto_ decide which messages are accepted. The document
 * notifications update documenti_ and uri_aperti_ under m_ and then hand the path to programma,
 * which queues a build for the worker thread that the constructor starts and the destructor stops.
 */
#include "servitore_lsp.h"

#include <algorithm>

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
// -32002 is the protocol's code for a request sent before initialize.
constexpr int non_inizializzato = -32002;

// Parameters the request cannot do with.
struct parametri_errati {
  // Thrown by handlers; `motivo` becomes the error message of a request or the log line of a
  // notification.
  std::string motivo;
};

// True only when `elenco` is an array holding the exact string `codifica`.
bool offre(const json& elenco, std::string_view codifica) {
  if (!elenco.is_array()) return false;
  return std::any_of(elenco.begin(), elenco.end(), [&](const json& e) { return e.is_string() && e == codifica; });
}

// Follows `chiavi` down through nested objects and gives nullptr as soon as a level is not an
// object or lacks the key: on {"a":1}, {"a","b"} gives nullptr.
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
  // The worker runs lavora from construction until the destructor.
  lavoratore_ = std::thread([this] { lavora(); });
}

servitore_lsp::~servitore_lsp() {
  {
    std::lock_guard l(m_);
    // ferma_ is set under the lock and then notified, so a waiting worker wakes; join waits for a
    // running build to finish, and queued builds are dropped.
    ferma_ = true;
  }
  cv_.notify_all();
  lavoratore_.join();
}

const std::map<std::string, servitore_lsp::gestore, std::less<>>& servitore_lsp::richieste() {
  // Built once on first use and shared by every server.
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
  // A message that is not an object is answered with a null id.
  if (!m.is_object()) return errore(nullptr, richiesta_non_valida, "un messaggio è un oggetto JSON");
  const json* metodo = in(m, {"method"});
  const json* id = in(m, {"id"});
  if (!metodo) {
    // A response to a request of the server's (it sends none), or nothing.
    if (!id) errore(nullptr, richiesta_non_valida, "messaggio senza \"method\"");
    return;
  }
  if (!metodo->is_string()) return errore(id ? *id : json(nullptr), richiesta_non_valida, "\"method\" non è un testo");
  // An id of the wrong type is answered with a null id, because the id itself cannot be echoed
  // back.
  if (id && !id->is_string() && !id->is_number_integer())
    return errore(nullptr, richiesta_non_valida, "\"id\" non è un numero né un testo");
  const std::string nome = *metodo;
  // Missing params become an empty object; a handler reading a member that is not there throws a
  // JSON error, which is answered as invalid params.
  const json parametri = m.contains("params") ? m["params"] : json::object();

  if (!id) {
    // Notifications: before initialize only exit counts; unknown ones are
    // passed over, as the protocol says.
    if (!inizializzato_ && nome != "exit") return;
    // Unknown notifications are dropped with no reply.
    auto g = notifiche().find(nome);
    if (g == notifiche().end()) return;
    // Handlers get a null id; their failures are only logged as errors, since a notification takes
    // no reply.
    try {
      (this->*(g->second))(nullptr, parametri);
    } catch (const parametri_errati& e) {
      registro(1, nome + ": " + e.motivo);
    } catch (const json::exception& e) {
      registro(1, nome + ": parametri non validi (" + e.what() + ")");
    }
    return;
  }
  // Before initialize, every request except initialize is refused with -32002; after shutdown,
  // every request is refused, a second shutdown included.
  if (!inizializzato_ && nome != "initialize") return errore(*id, non_inizializzato, "il servitore non è inizializzato");
  if (arresto_) return errore(*id, richiesta_non_valida, "il servitore è stato arrestato (shutdown)");
  auto g = richieste().find(nome);
  if (g == richieste().end()) return errore(*id, metodo_sconosciuto, "metodo sconosciuto: " + nome);
  // Bad parameters and JSON errors become invalid params; any other std::exception becomes an
  // internal error.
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

// Input the transport could not parse is answered as a parse error with a null id.
void servitore_lsp::malformato(const std::string& motivo) { errore(nullptr, errore_analisi, motivo); }

void servitore_lsp::rispondi(const json& id, json risultato) {
  invia_({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(risultato)}});
}

void servitore_lsp::errore(const json& id, int codice, const std::string& messaggio) {
  invia_({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", codice}, {"message", messaggio}}}});
}

// `tipo` is the protocol's message type; this code uses 1 (error) and 3 (info).
void servitore_lsp::registro(int tipo, const std::string& messaggio) {
  invia_({{"jsonrpc", "2.0"}, {"method", "window/logMessage"}, {"params", {{"type", tipo}, {"message", messaggio}}}});
}

// --- life ------------------------------------------------------------------------

void servitore_lsp::inizializza(const json& id, const json& p) {
  // A second initialize is refused and changes nothing.
  if (inizializzato_) return errore(id, richiesta_non_valida, "initialize è già stato chiesto");
  const json* codifiche = in(p, {"capabilities", "general", "positionEncodings"});
  const json* offset = in(p, {"capabilities", "offsetEncoding"});
  // UTF-8 is chosen only when the client offers it in the standard list or in the older
  // offsetEncoding; otherwise positions count in UTF-16, the protocol's default.
  const bool utf8 = (codifiche && offre(*codifiche, "utf-8")) || (offset && offre(*offset, "utf-8"));
  codifica_ = utf8 ? codifica_posizioni::utf8 : codifica_posizioni::utf16;
  const json* snippet = in(p, {"capabilities", "textDocument", "completion", "completionItem", "snippetSupport"});
  // Snippets only when the client sends an explicit true.
  snippet_ = snippet && snippet->is_boolean() && snippet->get<bool>();

  std::vector<fs::path> cartelle;
  // Folders come from workspaceFolders when it is an array (even an empty one), else from rootUri,
  // else from rootPath; URIs that give no path are dropped.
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
    // When no folder was given, aperto adds each opened document's folder instead.
    cartelle_date_ = !cartelle.empty();
  }
  inizializzato_ = true;

  const char* nome_codifica = codifica_ == codifica_posizioni::utf8 ? "utf-8" : "utf-16";
  // "change" 2 asks the client for incremental changes, which cambiato applies range by range.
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

// Nothing to do on initialized.
void servitore_lsp::inizializzato(const json&, const json&) {}

void servitore_lsp::arresta(const json& id, const json&) {
  // From here on every request is refused, while notifications are still handled.
  arresto_ = true;
  rispondi(id, nullptr);
}

// finito_ is set only here.
void servitore_lsp::esci(const json&, const json&) { finito_ = true; }

// --- documents -------------------------------------------------------------------

const servitore_lsp::documento& servitore_lsp::documento_di(const json& p) const {
  // Throws a JSON error when textDocument.uri is missing and parametri_errati when the URI is not
  // open.
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  auto d = documenti_.find(uri);
  if (d == documenti_.end()) throw parametri_errati{"documento non aperto: " + uri};
  return d->second;
}

// By file name alone: "linea.txt" or a name ending "_linea.txt" is a line source, "treno.txt" or a
// name ending "-.txt" a train source, and any other name is none.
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
  // Normalised so that it compares equal to the paths scenario_di builds; a URI with no path is
  // kept by URI only and never gets builds.
  if (percorso) d.percorso = percorso->lexically_normal();
  d.testo = testo_documento(t.at("text").get<std::string>());
  // The version is 0 when it is absent or not an integer.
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
  // scenario_del takes m_ itself, so it runs after the lock is released; a file of no scenario is
  // logged as info and never built.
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
    // Changes apply in the order given: one with a range edits the text in place in the negotiated
    // encoding, and one without replaces the whole text.
    for (const json& c : p.at("contentChanges")) {
      const std::string nuovo = c.at("text").get<std::string>();
      if (c.contains("range")) {
        const intervallo_lsp r = intervallo_json(c["range"]);
        d->second.testo.sostituisci(r.inizio, r.fine, nuovo, codifica_);
      } else {
        d->second.testo = testo_documento(nuovo);
      }
    }
    // The version changes only when the client sends an integer.
    const json* v = in(p, {"textDocument", "version"});
    if (v && v->is_number_integer()) d->second.versione = v->get<int64_t>();
    percorso = d->second.percorso;
  }
  // A document opened without a path has an empty one and queues no build.
  if (!percorso.empty()) programma(percorso);
}

void servitore_lsp::salvato(const json&, const json& p) {
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  // The text is not sent on save; the build reads open buffers, and the disk for the rest.
  if (auto percorso = percorso_da_uri(uri)) programma(percorso->lexically_normal());
}

void servitore_lsp::chiuso(const json&, const json& p) {
  const std::string uri = p.at("textDocument").at("uri").get<std::string>();
  fs::path percorso;
  {
    std::lock_guard l(m_);
    auto d = documenti_.find(uri);
    // Closing a URI that is not open is ignored.
    if (d == documenti_.end()) return;
    percorso = d->second.percorso;
    documenti_.erase(d);
    uri_aperti_.erase(percorso);
  }
  if (percorso.empty()) return;
  // The scenario is looked up after the closed file has left uri_aperti_, so it now counts as
  // existing only on disk.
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
  // An empty list goes only to files that had diagnostics, and each file's record is dropped
  // either way.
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
  // Removals are applied before additions, and a folder is removed only when its path is exactly
  // equal.
  for (const json& f : e.at("removed"))
    if (auto c = percorso_da_uri(f.at("uri").get<std::string>()))
      std::erase(cartelle_, *c);
  for (const json& f : e.at("added"))
    if (auto c = percorso_da_uri(f.at("uri").get<std::string>())) cartelle_.push_back(*c);
  // After any change event the folders count as given, so documents opened later no longer add
  // their own folders, even when every folder has been removed.
  cartelle_date_ = true;
}
