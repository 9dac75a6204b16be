// The language server of `scenario lsp`: the protocol's requests and
// notifications dispatched from one table, the editor's open documents, and
// the builds. Every build is the compile in memory of the scenario a
// document belongs to, on the editor's unsaved buffers (the other texts from
// disk), on a worker thread: a change while a build runs makes that build's
// results stale, and they are dropped; the next build takes the newest text.
// Diagnostics go out for every file of the scenario, with the version of the
// buffer they were built from.
//
// The server reads nothing outside the folders the editor opened (its
// workspace folders; without any, the folders of the documents it opens) and
// writes nothing. Bad input gets the protocol's error answers and never ends
// it.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "diagnostiche_lsp.h"
#include "disco_lsp.h"
#include "platform/piattaforma.h"
#include "scenario_lsp.h"
#include "testo_documento.h"

class servitore_lsp {
 public:
  // `invia` takes each message for the editor, from any thread, one at a
  // time; `base` serves the builds (large buffers, file names).
  servitore_lsp(piattaforma& base, disco_lsp& disco, std::function<void(const nlohmann::json&)> invia);
  ~servitore_lsp();
  servitore_lsp(const servitore_lsp&) = delete;
  servitore_lsp& operator=(const servitore_lsp&) = delete;

  // One message of the editor, parsed.
  void ricevi(const nlohmann::json& messaggio);
  // A message that could not be parsed (its framing or its JSON).
  void malformato(const std::string& motivo);

  // The editor said exit; with the exit status the protocol gives it.
  bool finito() const { return finito_; }
  int stato_uscita() const { return arresto_ ? 0 : 1; }

  // Waits until no build is pending or running (for tests and the
  // benchmark; the editor never needs it).
  void attendi_costruzioni();

 private:
  struct documento {
    std::filesystem::path percorso;
    testo_documento testo;
    int64_t versione = 0;
  };
  // The published diagnostics of a file, for the quick fixes.
  struct pubblicati {
    std::optional<int64_t> versione;
    std::vector<diagnostica_pubblicata> diagnostiche;
  };

  using gestore = void (servitore_lsp::*)(const nlohmann::json& id, const nlohmann::json& parametri);
  static const std::map<std::string, gestore, std::less<>>& richieste();
  static const std::map<std::string, gestore, std::less<>>& notifiche();

  // Requests.
  void inizializza(const nlohmann::json& id, const nlohmann::json& p);
  void arresta(const nlohmann::json& id, const nlohmann::json& p);
  void passaggio_su(const nlohmann::json& id, const nlohmann::json& p);
  void completa(const nlohmann::json& id, const nlohmann::json& p);
  void firma(const nlohmann::json& id, const nlohmann::json& p);
  void simboli_di(const nlohmann::json& id, const nlohmann::json& p);
  void formatta_documento(const nlohmann::json& id, const nlohmann::json& p);
  void azioni(const nlohmann::json& id, const nlohmann::json& p);
  void suggerimenti_di(const nlohmann::json& id, const nlohmann::json& p);
  // Notifications.
  void inizializzato(const nlohmann::json& id, const nlohmann::json& p);
  void esci(const nlohmann::json& id, const nlohmann::json& p);
  void aperto(const nlohmann::json& id, const nlohmann::json& p);
  void cambiato(const nlohmann::json& id, const nlohmann::json& p);
  void salvato(const nlohmann::json& id, const nlohmann::json& p);
  void chiuso(const nlohmann::json& id, const nlohmann::json& p);
  void cartelle_cambiate(const nlohmann::json& id, const nlohmann::json& p);

  void rispondi(const nlohmann::json& id, nlohmann::json risultato);
  void errore(const nlohmann::json& id, int codice, const std::string& messaggio);
  void registro(int tipo, const std::string& messaggio);

  // The open document of params' textDocument.uri; throws for one not open.
  const documento& documento_di(const nlohmann::json& p) const;
  // Its source, linea or treno, from its scenario; nessuna for other files.
  sorgente_build sorgente_di(const documento& d) const;

  std::optional<scenario_lsp> scenario_del(const std::filesystem::path& p);
  void programma(const std::filesystem::path& p);
  bool dentro_cartelle(const std::filesystem::path& p) const;
  std::string uri_di(const std::filesystem::path& p) const;

  void lavora();
  void costruisci(const scenario_lsp& s, uint64_t generazione);

  piattaforma& base_;
  disco_lsp& disco_;
  std::function<void(const nlohmann::json&)> invia_;

  // Set by initialize.
  bool inizializzato_ = false;
  bool arresto_ = false;
  bool finito_ = false;
  codifica_posizioni codifica_ = codifica_posizioni::utf16;
  bool snippet_ = false;
  bool cartelle_date_ = false;

  // Guards what the worker shares: the documents, the folders, the builds'
  // queue and the published diagnostics.
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::map<std::string, documento> documenti_;  // by URI
  std::map<std::filesystem::path, std::string> uri_aperti_;
  std::vector<std::filesystem::path> cartelle_;
  std::map<std::string, scenario_lsp> in_attesa_;  // by key
  std::deque<std::string> coda_;
  std::map<std::string, uint64_t> generazioni_;
  std::map<std::string, pubblicati> pubblicati_;  // by URI
  bool lavorando_ = false;
  bool ferma_ = false;
  std::thread lavoratore_;
};
