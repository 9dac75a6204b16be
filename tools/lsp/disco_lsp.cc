/*
 * Implements disco_lsp over the operating system. Reading and the file check go through
 * piattaforma, and listing uses std::filesystem with error codes. A folder that cannot be opened
 * lists nothing; an error partway keeps the names gathered so far, sorted.
 */
#include "disco_lsp.h"

#include <algorithm>
#include <system_error>

#include "platform/testo_percorso.h"

namespace {

class disco_sistema : public disco_lsp {
 public:
  explicit disco_sistema(piattaforma& s) : sistema_(s) {}
  esito leggi(const std::filesystem::path& p, std::string& contenuto) override { return sistema_.leggi(p, contenuto); }
  // A path is a file when it exists and is not a folder.
  bool e_file(const std::filesystem::path& p) override { return sistema_.esiste(p) && !sistema_.e_cartella(p); }
  std::vector<std::string> elenca(const std::filesystem::path& cartella) override {
    std::vector<std::string> nomi;
    std::error_code e;
    for (std::filesystem::directory_iterator i(cartella, e), fine; !e && i != fine; i.increment(e))
      nomi.push_back(testo_percorso(i->path().filename()));
    std::sort(nomi.begin(), nomi.end());
    return nomi;
  }

 private:
  piattaforma& sistema_;
};

}  // namespace

std::unique_ptr<disco_lsp> disco_di_sistema(piattaforma& sistema) { return std::make_unique<disco_sistema>(sistema); }
