// A session of the language server in memory, as an editor holds one: files
// on a disk in memory, the server's messages collected, requests answered
// at once and builds waited for.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "disco_lsp.h"
#include "platform/piattaforma_in_memoria.h"
#include "platform/testo_percorso.h"
#include "servitore_lsp.h"
#include "sources/cartella_scenario.h"
#include "uri.h"

// Files in memory, by path; `letture` counts what the server read.
class disco_finto : public disco_lsp {
 public:
  std::map<std::filesystem::path, std::string> file;
  std::vector<std::filesystem::path> letture;

  esito leggi(const std::filesystem::path& p, std::string& c) override {
    std::lock_guard l(m_);
    letture.push_back(p);
    auto f = file.find(p);
    if (f == file.end()) return esito::fallito("il file non c'è");
    c = f->second;
    return {};
  }
  bool e_file(const std::filesystem::path& p) override {
    std::lock_guard l(m_);
    return file.contains(p);
  }
  std::vector<std::string> elenca(const std::filesystem::path& cartella) override {
    std::lock_guard l(m_);
    std::vector<std::string> n;
    for (const auto& [p, c] : file)
      if (p.parent_path() == cartella) n.push_back(testo_percorso(p.filename()));
    return n;
  }

 private:
  std::mutex m_;
};

// The root of the disk in memory; absolute on every platform.
inline std::filesystem::path radice_finta() { return std::filesystem::current_path().root_path() / "progetto"; }

inline std::string leggi_file_vero(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class sessione_lsp {
 public:
  using json = nlohmann::json;

  // Before the server, which is stopped first and sends into them.
  std::mutex m_;
  std::vector<json> ricevuti;
  piattaforma_in_memoria base;
  disco_finto disco;
  servitore_lsp servitore{base, disco, [this](const json& j) {
                            std::lock_guard l(m_);
                            ricevuti.push_back(j);
                          }};

  // A scenario folder of scenarios/ onto the disk, as `cartella` under the root.
  std::filesystem::path copia_cartella(const std::filesystem::path& da, const std::string& cartella) {
    const std::filesystem::path a = radice_finta() / cartella;
    for (std::string_view f : file_cartella_scenario) disco.file[a / f] = leggi_file_vero(da / f);
    return a;
  }

  json inizializza(json capacita = json::object(), std::optional<std::filesystem::path> cartella = radice_finta()) {
    json p = {{"capabilities", capacita}};
    if (cartella) p["workspaceFolders"] = {{{"uri", uri_da_percorso(*cartella)}, {"name", "progetto"}}};
    json r = chiedi("initialize", p);
    notifica("initialized", json::object());
    return r;
  }

  // The whole answer (result or error) to a request.
  json chiedi(const std::string& metodo, const json& parametri) {
    const int id = ++id_;
    servitore.ricevi({{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", parametri}});
    std::lock_guard l(m_);
    for (auto i = ricevuti.rbegin(); i != ricevuti.rend(); ++i)
      if (i->contains("id") && (*i)["id"] == id) return *i;
    return nullptr;
  }
  void notifica(const std::string& metodo, const json& parametri) {
    servitore.ricevi({{"jsonrpc", "2.0"}, {"method", metodo}, {"params", parametri}});
  }

  std::string apri(const std::filesystem::path& p, const std::string& testo, int versione = 1) {
    const std::string uri = uri_da_percorso(p);
    notifica("textDocument/didOpen",
             {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", versione}, {"text", testo}}}});
    return uri;
  }
  void cambia(const std::string& uri, int versione, const json& modifiche) {
    notifica("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", versione}}}, {"contentChanges", modifiche}});
  }
  void sostituisci_tutto(const std::string& uri, int versione, const std::string& testo) {
    cambia(uri, versione, {{{"text", testo}}});
  }

  // The last diagnostics published for `uri` once the builds are done, with
  // their version; null when none were published.
  json pubblicate(const std::string& uri) {
    servitore.attendi_costruzioni();
    std::lock_guard l(m_);
    for (auto i = ricevuti.rbegin(); i != ricevuti.rend(); ++i)
      if (i->value("method", "") == "textDocument/publishDiagnostics" && (*i)["params"]["uri"] == uri)
        return (*i)["params"];
    return nullptr;
  }
  std::vector<json> con_metodo(const std::string& metodo) {
    std::lock_guard l(m_);
    std::vector<json> v;
    for (const json& j : ricevuti)
      if (j.value("method", "") == metodo) v.push_back(j);
    return v;
  }

 private:
  int id_ = 0;
};
