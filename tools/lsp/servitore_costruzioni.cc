// The server's builds: which scenario a file belongs to, reading only inside
// the opened folders, the queue of builds and the worker that runs them, and
// the diagnostics it publishes.
#include <algorithm>

#include "servitore_lsp.h"
#include "uri.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

// --- files and scenarios ----------------------------------------------------------

bool servitore_lsp::dentro_cartelle(const fs::path& p) const {
  // A path that cannot be made canonical counts as outside; a folder that cannot be made canonical
  // is skipped.
  std::error_code e;
  const fs::path file = fs::weakly_canonical(p, e);
  if (e) return false;
  for (const fs::path& c : cartelle_) {
    const fs::path cartella = fs::weakly_canonical(c, e);
    if (e) continue;
    // Compares path components, not characters, so "/a/bc" is not inside "/a/b"; the file is
    // inside when every component of the folder matched.
    auto [fc, ff] = std::mismatch(cartella.begin(), cartella.end(), file.begin(), file.end());
    // A trailing empty component ("dir/") matches anything.
    if (fc == cartella.end() || (std::next(fc) == cartella.end() && fc->empty())) return true;
  }
  return false;
}

// An open document keeps the URI the client gave; any other file gets one built from its path.
std::string servitore_lsp::uri_di(const fs::path& p) const {
  auto u = uri_aperti_.find(p);
  return u != uri_aperti_.end() ? u->second : uri_da_percorso(p);
}

// Reads, file checks and listings outside the opened folders fail or come back empty; each check
// takes m_ itself, so callers call this with m_ released.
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
  // The open paths are copied under the lock so that scenario_di runs without it.
  std::vector<fs::path> aperti;
  {
    std::lock_guard l(m_);
    for (const auto& [f, u] : uri_aperti_) aperti.push_back(f);
  }
  // An open document counts as existing even when it is not on disk.
  const auto esiste = [&](const fs::path& f) {
    return std::find(aperti.begin(), aperti.end(), f) != aperti.end() || disco.e_file(f);
  };
  return scenario_di(p, esiste, aperti, disco);
}

// The bumped generation makes any running build of this scenario throw away its results; the
// newest scenario replaces a pending one, and the key is queued only once however many changes
// come.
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
  // Runs one build at a time, with m_ released while it builds.
  std::unique_lock l(m_);
  for (;;) {
    // Once ferma_ is set, the worker stops even if builds are still queued.
    cv_.wait(l, [&] { return ferma_ || !coda_.empty(); });
    if (ferma_) return;
    const std::string chiave = coda_.front();
    coda_.pop_front();
    // Every queued key has its entry in in_attesa_, since both are set together under m_.
    const scenario_lsp s = in_attesa_.at(chiave);
    in_attesa_.erase(chiave);
    // The generation is read at dequeue time; any later programma or close makes this build's
    // results stale.
    const uint64_t generazione = generazioni_[chiave];
    lavorando_ = true;
    // lavorando_ keeps attendi_costruzioni waiting while a build runs and the queue is already
    // empty.
    l.unlock();
    costruisci(s, generazione);
    l.lock();
    lavorando_ = false;
    cv_.notify_all();
  }
}

// Blocks until the queue is empty and no build is running.
void servitore_lsp::attendi_costruzioni() {
  std::unique_lock l(m_);
  cv_.wait(l, [&] { return coda_.empty() && !lavorando_; });
}

void servitore_lsp::costruisci(const scenario_lsp& s, uint64_t generazione) {
  // Open documents are read from their buffer, with their version; other files are read from disk
  // only inside the opened folders, and `motivo` records why a text could not be read.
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
  // A build that throws is logged as an error and publishes nothing.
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
  // Every file of the scenario gets an entry, even with no diagnostics, so the ones published
  // before can be cleared.
  for (const fs::path& f : s.tutti()) per_file.try_emplace(f);
  for (auto& [f, q] : per_file) {
    const std::string u = uri_di(f);
    auto prima = pubblicati_.find(u);
    const bool aveva = prima != pubblicati_.end() && !prima->second.diagnostiche.empty();
    // Skipped only when the list is empty, the file had nothing published and it is not open; in
    // every other case an empty list clears the editor's old diagnostics.
    if (q.diagnostiche.empty() && !aveva && !uri_aperti_.contains(f)) continue;
    json d = json::array();
    for (const diagnostica_pubblicata& x : q.diagnostiche) d.push_back(x.diagnostica);
    json parametri = {{"uri", u}, {"diagnostics", std::move(d)}};
    // The version goes out only when the publication carries one.
    if (q.versione) parametri["version"] = *q.versione;
    invia_({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", std::move(parametri)}});
    // Recorded so that azioni can match quick fixes to the text's version and later builds know
    // what they must clear.
    pubblicati_[u] = {q.versione, std::move(q.diagnostiche)};
  }
}
